// The SCORM 1.2 package: its zip and manifest, and the page inside it run in Chromium under
// scorm-again, a real SCORM run-time, in the parent frame as a learning platform has it,
// which is asked what it received: a whole run, a learner who leaves after two answers and
// takes the lesson up again in a fresh browser from the platform's data alone, a drill whose
// answers are too many to travel, and platforms whose API fails.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { inflateRawSync } from 'node:zlib';
import { ROOT, STEP_MS, launchBrowser, startServer } from './helpers.mjs';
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

// The platform's page: scorm-again as window.API, loaded with what the platform keeps of the
// learner (window.PLATFORM_DATA, set before the page loads), every call to it logged with its
// answer, and the package's page in a frame. window.PLATFORM_FAULT breaks the API: an
// LMSInitialize that throws, an API without its methods, values that are no strings.
const PLATFORM = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>platform</title>
<script src="scorm12.min.js"></script><script>
  window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
  API.loadFromJSON(window.PLATFORM_DATA ?? { core: { student_id: 'ann-1', student_name: 'Smith, Ann' } });
  window.calls = [];
  for (const name of ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish']) {
    const call = window.API[name].bind(window.API);
    window.API[name] = (...args) => { const result = call(...args); calls.push([name, ...args, String(result)]); return result; };
  }
  if (window.PLATFORM_FAULT === 'throws') API.LMSInitialize = () => { throw new Error('no session'); };
  if (window.PLATFORM_FAULT === 'no methods') window.API = { LMSInitialize: () => 'true' };
  if (window.PLATFORM_FAULT === 'not strings') API.LMSGetValue = () => 42;
</script></head><body><iframe title="lesson" src="PAGE" width="800" height="600"></iframe></body></html>`;

const sets = (calls) => Object.fromEntries(calls.filter((c) => c[0] === 'LMSSetValue')
  .map((c) => [c[1], c[2]]));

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
    // A drill of forty long answers, more than cmi.suspend_data keeps even compressed.
    writeFileSync(join(dir, 'drill.pil'), 'C: #N = 0\n*Q\nC: #N = #N + 1\nT:Word #N?\nA: $W\n' +
      'J(#N < 40): *Q\nT:Done.\n');
    assert.equal(pilotPage(['drill.pil', '--scorm'], dir).status, 0);
    writeFileSync(join(site, 'drill.html'), unzip(readFileSync(join(dir, 'drill.zip')))['drill.html']);
    copyFileSync(SCORM_AGAIN, join(site, 'scorm12.min.js'));
    writeFileSync(join(site, 'index.html'), PLATFORM.replace('PAGE', 'capitals.html'));
    writeFileSync(join(site, 'drill-platform.html'), PLATFORM.replace('PAGE', 'drill.html'));
    browser = await launchBrowser();
    server = await startServer(site);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('a zip of imsmanifest.xml and the page, with the mastery score as a percentage', () => {
    assert.deepEqual(Object.keys(files), ['imsmanifest.xml', 'capitals.html']);
    const manifest = files['imsmanifest.xml'].toString();
    assert.match(manifest, /<schemaversion>1\.2<\/schemaversion>/);
    assert.match(manifest, /<title>Capitals &amp; &lt;Europe&gt;<\/title>\n {8}<adlcp:masteryscore>50<\/adlcp:masteryscore>/);
    assert.match(manifest, /adlcp:scormtype="sco" href="capitals.html">\s*<file href="capitals.html"\/>/);
    assert.match(files['capitals.html'].toString(), /<title>Capitals &amp; &lt;Europe&gt;<\/title>/);
  });

  // A fresh browser context on the platform's page, with what the platform keeps (`data`) or
  // a `fault` of its API: { context, page, lesson (the frame) }.
  async function openPlatform({ data, fault, path = '' } = {}) {
    const context = await browser.newContext();
    await context.addInitScript(([d, f]) => {
      if (window.top === window) Object.assign(window, { PLATFORM_DATA: d ?? undefined, PLATFORM_FAULT: f });
    }, [data ?? null, fault ?? null]);
    const page = await context.newPage();
    page.setDefaultTimeout(STEP_MS);
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(server.url + path);
    const lesson = page.frameLocator('iframe');
    await lesson.locator('body[data-ready="true"]').waitFor();
    return { context, page, lesson };
  }
  const waiting = (lesson) => lesson.locator('[data-part="status"][data-state="waiting"]').waitFor();
  async function take(lesson, answers) {
    for (const text of answers) {
      await waiting(lesson);
      if (text !== null) await lesson.locator('[data-part="answer"]').fill(text);
      await lesson.locator('[data-part="answer"]').press('Enter');
    }
  }
  const calls = (page) => page.evaluate(() => window.calls);
  // The learner leaves: the frame's page goes away.
  async function leave(page) {
    await page.evaluate(() => { document.querySelector('iframe').src = 'about:blank'; });
    await page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
  }

  test('a whole run: the learner\'s name filled in, each answer committed as it is given, ' +
    'the score as a percentage', async () => {
    const { context, page, lesson } = await openPlatform();
    try {
      await waiting(lesson);
      assert.equal(await lesson.locator('[data-part="answer"]').inputValue(), 'Ann Smith');
      await take(lesson, [null, 'Lyon']);
      await waiting(lesson);
      // Two answers given: both are with the platform already, committed.
      const sofar = await calls(page);
      const lastSet = sofar.findLastIndex((c) => c[1] === 'cmi.interactions.1.student_response');
      assert.ok(lastSet > 0 && sofar.slice(lastSet).some((c) => c[0] === 'LMSCommit'));
      assert.equal(sets(sofar)['cmi.interactions.0.student_response'], 'Ann Smith');
      assert.match(sets(sofar)['cmi.suspend_data'], /^pilot1 [0-9a-f]{16} \["Ann Smith","Lyon"\]$/);
      await take(lesson, ['Paris']);
      await lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
      await page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
      const all = await calls(page);
      assert.deepEqual(all.filter((c) => c.at(-1) !== 'true' && c[0] !== 'LMSGetValue'), [],
        'every call was accepted');
      assert.deepEqual(all[0], ['LMSInitialize', '', 'true']);
      assert.deepEqual(all.slice(-2).map((c) => c[0]), ['LMSCommit', 'LMSFinish']);
      const values = sets(all);
      assert.equal(all.find((c) => c[0] === 'LMSSetValue' && c[1] === 'cmi.core.lesson_status')[2],
        'incomplete');
      assert.equal(values['cmi.core.lesson_status'], 'passed');
      assert.deepEqual([values['cmi.core.score.raw'], values['cmi.core.score.min'],
        values['cmi.core.score.max']], ['50', '0', '100']);
      assert.equal(values['cmi.core.exit'], '');
      assert.equal(values['cmi.suspend_data'], '');
      assert.match(values['cmi.core.session_time'], /^\d{4}:\d\d:\d\d\.\d\d$/);
      const interactions = [0, 1, 2].map((n) => ['id', 'type', 'student_response', 'result']
        .map((field) => values[`cmi.interactions.${n}.${field}`]));
      assert.deepEqual(interactions, [
        ['line_3', 'fill-in', 'Ann Smith', undefined],
        ['line_8', 'fill-in', 'Lyon', 'wrong'],
        ['line_8', 'fill-in', 'Paris', 'correct'],
      ]);
      assert.equal(values['cmi.interactions.3.id'], undefined);
      assert.deepEqual(await page.evaluate(() => [API.cmi.core.lesson_status,
        API.cmi.core.score.raw, API.cmi.interactions.childArray.length]), ['passed', '50', 3]);
      // The session is over with the run: a run started again says it is not reported.
      assert.equal(await lesson.locator('[data-part="note"]').isVisible(), false);
      await lesson.locator('[data-part="again"]').click();
      await waiting(lesson);
      assert.match(await lesson.locator('[data-part="note"]').textContent(),
        /^Your results are not being reported to the learning platform/);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test('below the mastery score it is failed', async () => {
    const { context, page, lesson } = await openPlatform();
    try {
      await take(lesson, ['Bob', 'Rome', 'Oslo', 'Lyon']);
      await page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
      const values = sets(await calls(page));
      assert.equal(values['cmi.core.lesson_status'], 'failed');
      assert.equal(values['cmi.core.score.raw'], '0');
    } finally {
      await context.close();
    }
  });

  test('leaving after two answers suspends; a fresh browser takes it up from the platform\'s data',
    async () => {
      const first = await openPlatform();
      let kept;
      try {
        await take(first.lesson, ['Eve', 'Lyon']);
        await waiting(first.lesson);
        await leave(first.page);
        const values = sets(await calls(first.page));
        assert.equal(values['cmi.core.lesson_status'], 'incomplete');
        assert.equal(values['cmi.core.exit'], 'suspend');
        assert.equal(values['cmi.core.score.raw'], undefined);
        assert.deepEqual([values['cmi.interactions.0.student_response'],
          values['cmi.interactions.1.student_response'], values['cmi.interactions.1.result']],
        ['Eve', 'Lyon', 'wrong']);
        // What the platform keeps of the session, as it would give it at the next launch.
        kept = await first.page.evaluate(() => ({
          core: { student_id: 'ann-1', student_name: 'Smith, Ann', entry: 'resume',
            lesson_status: API.cmi.core.lesson_status },
          suspend_data: API.cmi.suspend_data,
        }));
      } finally {
        await first.context.close();
      }
      const second = await openPlatform({ data: kept });
      try {
        await waiting(second.lesson);
        const screen = await second.lesson.locator('[data-part="screen"]').textContent();
        assert.match(screen, /> Eve\n[^]*> Lyon\nNot quite\. Think of the Eiffel Tower\.\n/);
        // The platform's name is for the question that asks it, answered before: the field of
        // the question the learner goes on with is empty.
        assert.equal(await second.lesson.locator('[data-part="answer"]').inputValue(), '');
        await take(second.lesson, ['Paris']);
        await second.lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
        await second.page.waitForFunction(() => calls.some((c) => c[0] === 'LMSFinish'));
        const values = sets(await calls(second.page));
        // The answers given before are not sent again; the new one is.
        assert.equal(values['cmi.interactions.0.student_response'], 'Paris');
        assert.equal(values['cmi.interactions.1.id'], undefined);
        assert.equal(values['cmi.core.lesson_status'], 'passed');
        assert.equal(values['cmi.core.score.raw'], '50');
      } finally {
        await second.context.close();
      }
    });

  test('answers too many to travel are kept in the browser only, and it says so', async () => {
    let seed = 7;
    const letter = () => String.fromCharCode(97 + ((seed = (seed * 1103515245 + 12345) % 2147483648) >> 16) % 26);
    const words = Array.from({ length: 40 }, () => Array.from({ length: 250 }, letter).join(''));
    const { context, page, lesson } = await openPlatform({ path: 'drill-platform.html' });
    let data;
    try {
      await take(lesson, words.slice(0, 39));
      await waiting(lesson);
      await lesson.locator('[data-part="note"]').waitFor();
      assert.match(await lesson.locator('[data-part="note"]').textContent(),
        /too many for the learning platform to keep: you can go on with this lesson on this computer only/);
      await page.waitForFunction(() => /^pilot1local /.test(API.cmi.suspend_data));
      data = await page.evaluate(() => API.cmi.suspend_data);
      assert.match(data, /^pilot1local [0-9a-f]{16} 39$/);
      await leave(page);
      // Taken up on the same browser: from its storage.
      await page.evaluate((d) => {
        const api = new Scorm12API({ autocommit: false });
        api.loadFromJSON({ core: { student_id: 'ann-1', student_name: 'Smith, Ann', entry: 'resume' },
          suspend_data: d });
        window.API = api;
        document.querySelector('iframe').src = 'drill.html';
      }, data);
      await lesson.locator('body[data-ready="true"]').waitFor();
      await lesson.locator('[data-part="status"][data-state="offer"]').waitFor();
      await lesson.locator('[data-part="go-on"]').click();
      await take(lesson, [words[39]]);
      await lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
    } finally {
      await context.close();
    }
    // Taken up on another computer: the lesson starts afresh there, and says where the
    // answers are.
    const elsewhere = await openPlatform({ path: 'drill-platform.html', data: {
      core: { student_id: 'ann-1', student_name: 'Smith, Ann', entry: 'resume' },
      suspend_data: data } });
    try {
      await waiting(elsewhere.lesson);
      assert.match(await elsewhere.lesson.locator('[data-part="note"]').textContent(),
        /^The answers you gave before were too many for the learning platform to keep: they are on the computer where you left this lesson\./);
      assert.equal(await elsewhere.lesson.locator('[data-part="screen"]').textContent(), 'Word 1?\n');
    } finally {
      await elsewhere.context.close();
    }
  });

  for (const fault of ['throws', 'no methods', 'not strings']) {
    test(`a platform whose API fails (${fault}): a plain page, which says so`, async () => {
      const { context, page, lesson } = await openPlatform({ fault });
      try {
        assert.match(await lesson.locator('[data-part="note"]').textContent(),
          /^Your results are not being reported to the learning platform/);
        await take(lesson, ['Ann', 'Paris']);
        await lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
