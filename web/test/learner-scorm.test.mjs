// The SCORM 1.2 package: its zip and manifest, and the page inside it run in Chromium under
// scorm-again, a real SCORM run-time, in the parent frame as a learning platform has it,
// which is asked what it received.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { inflateRawSync } from 'node:zlib';
import { ROOT, launchBrowser, startServer } from './helpers.mjs';
import { tempFolder, pilotPage } from './learner-helpers.mjs';

const require = createRequire(import.meta.url);
const SCORM_AGAIN = join(dirname(require.resolve('scorm-again/scorm12')), 'scorm12.min.js');

// The files of a zip: { name: bytes }, read from its central directory.
function unzip(zip) {
  const files = {};
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  for (let i = 0; i < count; i++) {
    assert.equal(zip.readUInt32LE(at), 0x02014b50);
    const method = zip.readUInt16LE(at + 10);
    const packed = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.toString('utf8', at + 46, at + 46 + nameLength);
    const data = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const bytes = zip.subarray(data, data + packed);
    files[name] = method === 8 ? inflateRawSync(bytes) : bytes;
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return files;
}

// The platform's page: scorm-again as window.API, every call to it logged with its answer,
// and the package's page in a frame.
const PLATFORM = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>platform</title>
<script src="scorm12.min.js"></script><script>
  window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
  window.calls = [];
  for (const name of ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish']) {
    const call = window.API[name].bind(window.API);
    window.API[name] = (...args) => { const result = call(...args); calls.push([name, ...args, String(result)]); return result; };
  }
</script></head><body><iframe title="lesson" src="PAGE" width="800" height="600"></iframe></body></html>`;

describe('the SCORM package', () => {
  const dir = tempFolder();
  let browser;
  let server;
  let files;
  before(async () => {
    writeFileSync(join(dir, 'capitals.pil'), readFileSync(join(ROOT, 'examples/capitals.pil')));
    const made = pilotPage(['capitals.pil', '--scorm', '--score', '#POINTS', '--out-of', '8',
      '--mastery', '4', '--learner', '$NAME', '--title', 'Capitals & <Europe>'], dir);
    assert.equal(made.status, 0, made.stderr);
    files = unzip(readFileSync(join(dir, 'capitals.zip')));
    const site = join(dir, 'platform');
    mkdirSync(site);
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(site, name), bytes);
    copyFileSync(SCORM_AGAIN, join(site, 'scorm12.min.js'));
    writeFileSync(join(site, 'index.html'), PLATFORM.replace('PAGE', 'capitals.html'));
    browser = await launchBrowser();
    server = await startServer(site);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('a zip of imsmanifest.xml and the page', () => {
    assert.deepEqual(Object.keys(files), ['imsmanifest.xml', 'capitals.html']);
    const manifest = files['imsmanifest.xml'].toString();
    assert.match(manifest, /<schemaversion>1\.2<\/schemaversion>/);
    assert.match(manifest, /<title>Capitals &amp; &lt;Europe&gt;<\/title>/);
    assert.match(manifest, /adlcp:scormtype="sco" href="capitals.html">\s*<file href="capitals.html"\/>/);
    assert.match(files['capitals.html'].toString(), /<title>Capitals &amp; &lt;Europe&gt;<\/title>/);
  });

  // The platform's page with the lesson in its frame: { page, lesson (the frame) }.
  async function openPlatform() {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(server.url);
    const lesson = page.frameLocator('iframe');
    await lesson.locator('body[data-ready="true"]').waitFor();
    return { page, lesson };
  }
  async function take(lesson, answers) {
    for (const text of answers) {
      await lesson.locator('[data-part="status"][data-state="waiting"]').waitFor();
      await lesson.locator('[data-part="answer"]').fill(text);
      await lesson.locator('[data-part="answer"]').press('Enter');
    }
  }
  const sets = (calls) => Object.fromEntries(calls.filter((c) => c[0] === 'LMSSetValue')
    .map((c) => [c[1], c[2]]));

  test('reports the run: status, score, time and every answer, then commits and finishes',
    async () => {
      const { page, lesson } = await openPlatform();
      try {
        await take(lesson, ['Ann', 'Lyon', 'Paris']);
        await lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
        await page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
        const calls = await page.evaluate(() => window.calls);
        assert.deepEqual(calls.filter((c) => c.at(-1) !== 'true' && c[0] !== 'LMSGetValue'), [],
          'every call was accepted');
        assert.deepEqual(calls[0], ['LMSInitialize', '', 'true']);
        assert.deepEqual(calls.slice(-2).map((c) => c[0]), ['LMSCommit', 'LMSFinish']);
        const values = sets(calls);
        assert.equal(calls.find((c) => c[1] === 'cmi.core.lesson_status')[2], 'incomplete');
        assert.equal(values['cmi.core.lesson_status'], 'passed');
        assert.deepEqual([values['cmi.core.score.raw'], values['cmi.core.score.min'],
          values['cmi.core.score.max']], ['4', '0', '8']);
        assert.match(values['cmi.core.session_time'], /^\d{4}:\d\d:\d\d\.\d\d$/);
        const interactions = [0, 1, 2].map((n) => ['id', 'type', 'student_response', 'result']
          .map((field) => values[`cmi.interactions.${n}.${field}`]));
        assert.deepEqual(interactions, [
          ['line_3', 'fill-in', 'Ann', undefined],
          ['line_8', 'fill-in', 'Lyon', 'wrong'],
          ['line_8', 'fill-in', 'Paris', 'correct'],
        ]);
        assert.equal(values['cmi.interactions.3.id'], undefined);
        assert.deepEqual(await page.evaluate(() => [API.cmi.core.lesson_status,
          API.cmi.core.score.raw, API.cmi.interactions.childArray.length]), ['passed', '4', 3]);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

  test('below the mastery score it is failed; leaving before the end, incomplete', async () => {
    const { page, lesson } = await openPlatform();
    try {
      await take(lesson, ['Bob', 'Rome', 'Oslo', 'Lyon']);
      await page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
      const values = sets(await page.evaluate(() => window.calls));
      assert.equal(values['cmi.core.lesson_status'], 'failed');
      assert.equal(values['cmi.core.score.raw'], '0');
    } finally {
      await page.close();
    }
    const second = await openPlatform();
    try {
      await take(second.lesson, ['Eve']);
      await second.lesson.locator('[data-part="status"][data-state="waiting"]').waitFor();
      // The learner leaves: the frame's page goes away.
      await second.page.evaluate(() => { document.querySelector('iframe').src = 'about:blank'; });
      await second.page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
      const calls = await second.page.evaluate(() => window.calls);
      const values = sets(calls);
      assert.equal(values['cmi.core.lesson_status'], 'incomplete');
      assert.equal(values['cmi.core.score.raw'], undefined);
      assert.equal(values['cmi.interactions.0.student_response'], 'Eve');
      assert.match(values['cmi.core.session_time'], /^\d{4}:\d\d:\d\d\.\d\d$/);
    } finally {
      await second.page.close();
    }
  });
});
