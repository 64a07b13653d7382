// The class's results as a page: pilot-test --report on the examples' records
// (tests/tester/records/), opened from file:// in Chromium, with nothing fetched: its content,
// its charts, its sorting, axe-core, a phone's screen and paper; and the playground's results
// page, which makes the same page by the module's C++, shown in a frame under its own policy.
import AxeBuilder from '@axe-core/playwright';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { crc32, deflateRawSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import { ROOT, SITE, STEP_MS, launchBrowser, startServer } from './helpers.mjs';
import { PILOT_TEST, tempFolder } from './learner-helpers.mjs';

const RECORDS = join(ROOT, 'tests/tester/records');
const PHONE = { width: 390, height: 844 };
const CLOCK = '1798220412';  // the time the page says it was made
// That time as the page writes it (date, hours and minutes, UTC), from the clock set here.
const CLOCK_MINUTE = new Date(Number(CLOCK) * 1000).toISOString().slice(0, 16).replace('T', ' ');

// A zip of [name, bytes] entries, deflated as a platform's download is.
function makeZip(entries) {
  const parts = [];
  const directory = [];
  let offset = 0;
  for (const [name, bytes] of entries) {
    const packed = deflateRawSync(bytes);
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0);
    head.writeUInt16LE(20, 4);
    head.writeUInt16LE(8, 8);
    head.writeUInt32LE(crc32(bytes), 14);
    head.writeUInt32LE(packed.length, 18);
    head.writeUInt32LE(bytes.length, 22);
    head.writeUInt16LE(Buffer.byteLength(name), 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    head.copy(central, 6, 4, 30);
    central.writeUInt32LE(offset, 42);
    parts.push(head, Buffer.from(name), packed);
    directory.push(central, Buffer.from(name));
    offset += 30 + Buffer.byteLength(name) + packed.length;
  }
  const size = directory.reduce((sum, b) => sum + b.length, 0);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(size, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...parts, ...directory, end]);
}

// pilot-test with `args` in `cwd`, at the test's clock: { status, stdout, stderr }.
function pilotTest(args, cwd) {
  const result = spawnSync(PILOT_TEST, args,
    { cwd, timeout: STEP_MS, env: { ...process.env, PILOT_CLOCK: CLOCK } });
  if (result.error) throw result.error;
  return { status: result.status, stdout: result.stdout.toString(), stderr: result.stderr.toString() };
}

async function seriousFindings(page) {
  const results = await new AxeBuilder({ page }).analyze();
  return results.violations.filter((v) => ['serious', 'critical'].includes(v.impact))
    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

// What a frame or page shows of one lesson's part: its class and its questions.
function lessonPart(frame, heading) {
  return frame.evaluate((name) => {
    const section = [...document.querySelectorAll('section')]
      .find((s) => s.querySelector('h2').textContent === name);
    const rows = (table) => [...table.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.innerText));
    return {
      summary: section.querySelector('p').textContent,
      learners: rows(section.querySelector('table.sortable')),
      questions: [...section.querySelectorAll('ol.questions > li')].map((li) => ({
        text: li.querySelector('h4').textContent,
        meta: li.querySelector('p.meta').textContent,
        answers: rows(li.querySelector('table')),
      })),
      charts: [...section.querySelectorAll('svg[role=img]')].map((svg) => ({
        name: svg.querySelector('title').textContent,
        description: svg.querySelector('desc').textContent,
        bars: [...svg.querySelectorAll('g > rect')].map((r) => Number(r.getAttribute('width'))),
      })),
    };
  }, heading);
}

describe('the results page pilot-test --report writes', () => {
  const dir = tempFolder();
  const records = readdirSync(RECORDS).filter((name) => name.endsWith('.scenarios')).sort();
  const file = join(dir, 'results.html');
  let browser;
  before(async () => {
    browser = await launchBrowser();
    const made = pilotTest(['--report', file, ...records], RECORDS);
    assert.equal(made.status, 0, made.stderr);
    assert.equal(made.stderr, '');
  });
  after(async () => { await browser?.close(); });

  test('opened from a file: every lesson, its class, its questions, its charts', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const fetched = [];
    page.on('request', (request) => { if (!request.url().startsWith('file:')) fetched.push(request.url()); });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    try {
      await page.goto(pathToFileURL(file).href);
      assert.equal(await page.title(), 'Results of 5 lessons');
      assert.deepEqual(await page.$$eval('h2', (hs) => hs.map((h) => h.textContent)),
        ['arithmetic.pil', 'capitals.pil', 'quiz.pil', 'story.pil', 'vocabulary.pil']);
      assert.match(await page.textContent('main > p'), /^From 10 records of learners' runs, made by pilot-test \S+ on /);
      assert.ok((await page.textContent('main > p')).endsWith(` on ${CLOCK_MINUTE} UTC.`));
      const capitals = await lessonPart(page, 'capitals.pil');
      assert.match(capitals.summary, /^The lesson \.\.\/\.\.\/\.\.\/examples\/capitals\.pil, digest [0-9a-f]{16}\. 4 learners, 3 finished; scores from 0 to 8, the median 4, out of 8; 2 passed \(4 or more\)\.$/);
      assert.deepEqual(capitals.learners, [
        ['Ann\ncapitals-Ann-20261225-1740.scenarios', '2026-12-25 17:40', 'yes', '4 of 8', 'yes'],
        ['Bo\ncapitals-Bo-20261226-1015.scenarios', '2026-12-26 10:15', 'yes', '8 of 8', 'yes'],
        ['Fay\ncapitals-Fay-20261226-1018.scenarios', '2026-12-26 10:18', 'yes', '0 of 8', 'no'],
        ['Gus\ncapitals-Gus-20261226-1021.scenarios', '2026-12-26 10:21', 'no', '', ''],
      ]);
      assert.deepEqual(capitals.questions.map((q) => q.text),
        ['Hello! What is your name?', 'What is the capital of France?']);
      assert.equal(capitals.questions[1].meta,
        'Question 2: asked at line 7, answered at line 8. 4 learners answered; 2 of 4 right (50%).');
      // The answers given, the most common first, with how many gave each and their mark.
      assert.deepEqual(capitals.questions[1].answers, [['Lyon', '2', 'wrong'], ['Paris', '2', 'right'],
        ['London', '1', 'wrong'], ['Madrid', '1', 'wrong'], ['Rome', '1', 'wrong']]);
      // The charts say in words what they draw: three scores, and half the class right.
      assert.deepEqual(capitals.charts.map((c) => [c.name, c.description]), [
        ['Scores', '3 learners with a score: score 0, 1 learner; score 4, 1 learner; score 8, 1 learner. A score of 4 or more passes.'],
        ['The share of learners who got each question right', 'What is the capital of France?: 2 of 4 right.'],
      ]);
      const [scores, shares] = capitals.charts;
      assert.equal(scores.bars.filter((w) => w > 0).length, 3);  // three bars of the nine scores
      assert.deepEqual(shares.bars, [460, 230]);                  // the track, and half of it
      // A routine that asks each sum at one line: one question each, named by what it printed.
      const arithmetic = await lessonPart(page, 'arithmetic.pil');
      assert.deepEqual(arithmetic.questions.map((q) => q.text), ['What is 7 plus 8?',
        'What is 6 times 9?', 'What is 3 minus 8?', 'What is 56 divided by 7?', 'What is 25 plus 17?']);
      assert.match(arithmetic.questions[1].meta, /reached from the U: at line 13\..*not marked/);
      assert.deepEqual(fetched, []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the class sorts by any column, and says how it is sorted', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    try {
      await page.goto(pathToFileURL(file).href);
      const table = page.locator('section', { has: page.locator('h2', { hasText: 'capitals.pil' }) })
        .locator('table.sortable');
      const names = () => table.locator('tbody tr td:first-child').evaluateAll(
        (cells) => cells.map((c) => c.firstChild.textContent));
      await table.getByRole('button', { name: 'Score' }).click();
      assert.deepEqual(await names(), ['Fay', 'Ann', 'Bo', 'Gus']);  // no score last
      assert.equal(await table.locator('th').nth(3).getAttribute('aria-sort'), 'ascending');
      await table.getByRole('button', { name: 'Score' }).press('Enter');
      assert.deepEqual(await names(), ['Bo', 'Ann', 'Fay', 'Gus']);  // either way
      assert.equal(await table.locator('th').nth(3).getAttribute('aria-sort'), 'descending');
      await table.getByRole('button', { name: 'Date (UTC)' }).click();
      assert.deepEqual(await names(), ['Ann', 'Bo', 'Fay', 'Gus']);
      assert.equal(await table.locator('th[aria-sort]').count(), 1);
    } finally {
      await context.close();
    }
  });

  test('axe-core finds nothing serious, on a desktop and on a phone, which scrolls no page sideways',
    async () => {
      for (const viewport of [{ width: 1280, height: 900 }, PHONE]) {
        const context = await browser.newContext({ viewport });
        const page = await context.newPage();
        try {
          await page.goto(pathToFileURL(file).href);
          assert.deepEqual(await seriousFindings(page), [], JSON.stringify(viewport));
          const widths = await page.evaluate(() => ({
            scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth }));
          assert.ok(widths.scroll <= widths.client, JSON.stringify(widths));
          // Every chart fits the screen's width.
          const charts = await page.$$eval('svg.chart', (svgs) => svgs.map((s) => s.getBoundingClientRect().right));
          assert.ok(charts.every((right) => right <= viewport.width), JSON.stringify(charts));
        } finally {
          await context.close();
        }
      }
    });

  test('it prints on paper', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    try {
      await page.goto(pathToFileURL(file).href);
      const pdf = await page.pdf({ format: 'A4' });
      assert.ok(pdf.subarray(0, 5).toString() === '%PDF-', 'a PDF');
      await page.emulateMedia({ media: 'print' });
      assert.equal(await page.$eval('.scroll', (e) => getComputedStyle(e).overflowX), 'visible');
    } finally {
      await context.close();
    }
  });

  test('--report replaces its own page, and no other file', () => {
    const again = pilotTest(['--report', file, records[0]], RECORDS);
    assert.equal(again.status, 0, again.stderr);
    assert.match(readFileSync(file, 'utf8'), /<title>Results: arithmetic\.pil<\/title>/);
    writeFileSync(join(dir, 'notes.html'), '<p>my own notes</p>');
    const refused = pilotTest(['--report', join(dir, 'notes.html'), records[0]], RECORDS);
    assert.equal(refused.status, 2);
    assert.match(refused.stderr, /cannot write the report '.*notes\.html': it exists, and is no report of pilot-test's: name another file\n$/);
    assert.equal(readFileSync(join(dir, 'notes.html'), 'utf8'), '<p>my own notes</p>');
  });
});

describe("the playground's results page", () => {
  const dir = tempFolder();
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  // The capitals records beside their lesson, as a teacher keeps them, for pilot-test to read
  // as the page is given them: by their names.
  const capitals = readdirSync(RECORDS).filter((n) => n.startsWith('capitals-')).sort();
  const lesson = join(dir, 'capitals.pil');
  before(() => {
    writeFileSync(lesson, readFileSync(join(ROOT, 'examples/capitals.pil')));
    for (const name of capitals) writeFileSync(join(dir, name), readFileSync(join(RECORDS, name)));
  });
  function native(args) {
    const result = pilotTest([...args, '--lesson', 'capitals.pil', ...capitals], dir);
    assert.equal(result.status, 0, result.stderr);
    return result.stdout;
  }

  test('the report the module makes is the one pilot-test makes, shown under the page\'s policy',
    async () => {
      const context = await browser.newContext({ acceptDownloads: true });
      const page = await context.newPage();
      page.setDefaultTimeout(STEP_MS);
      const refused = [];
      page.on('console', (message) => { if (/Content.Security.Policy/i.test(message.text())) refused.push(message.text()); });
      try {
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready="true"]');
        await page.getByRole('link', { name: "Your learners' results" }).click();
        await page.waitForSelector('body[data-ready="true"]');
        await page.setInputFiles('#lesson-file', lesson);
        await page.setInputFiles('#record-files', capitals.map((n) => join(dir, n)));
        await page.getByRole('button', { name: 'Show the results' }).click();
        await page.waitForSelector('#report-part:not([hidden])');
        const shown = await page.$eval('#report', (frame) => frame.srcdoc);
        const report = join(dir, 'capitals.html');
        assert.equal(pilotTest(['--report', report, '--lesson', 'capitals.pil', ...capitals], dir).status, 0);
        const made = (text) => text.replace(/ on \d{4}-\d\d-\d\d \d\d:\d\d UTC\./, ' on DATE.');
        assert.equal(made(shown), made(readFileSync(report, 'utf8')));
        assert.equal(await page.textContent('#status'), 'The results are below.');
        // The frame's style and script run under the page's policy: the class sorts.
        const frame = page.frameLocator('#report');
        await frame.getByRole('button', { name: 'Score' }).click();
        assert.equal(await frame.locator('th').nth(3).getAttribute('aria-sort'), 'ascending');
        assert.equal(await frame.locator('h2').evaluate((h) => getComputedStyle(h).borderBottomStyle), 'solid');
        assert.deepEqual(refused, []);
        // The table saved is --results's.
        const saving = page.waitForEvent('download');
        await page.getByRole('button', { name: 'Save the table (CSV)' }).click();
        const saved = await saving;
        assert.equal(saved.suggestedFilename(), 'results.csv');
        assert.equal(readFileSync(await saved.path(), 'utf8'), native(['--results']));
        assert.deepEqual(await seriousFindings(page), []);
      } finally {
        await context.close();
      }
    });

  test('records in a zip as a platform hands them over: the same table as pilot-test reads from it',
    async () => {
      const zip = join(dir, 'class.zip');
      writeFileSync(zip, makeZip([
        ...capitals.map((name, i) => [`learner_${i}/${name}`, readFileSync(join(RECORDS, name))]),
        ['learner_0/notes.txt', Buffer.from('not a record')],
        ['__MACOSX/learner_0/._capitals.scenarios', Buffer.from([0, 5, 22, 7])],
      ]));
      const context = await browser.newContext({ acceptDownloads: true });
      const page = await context.newPage();
      page.setDefaultTimeout(STEP_MS);
      try {
        await page.goto(`${server.url}results.html`);
        await page.waitForSelector('body[data-ready="true"]');
        await page.setInputFiles('#lesson-file', lesson);
        await page.setInputFiles('#record-files', zip);
        await page.getByRole('button', { name: 'Show the results' }).click();
        await page.waitForSelector('#report-part:not([hidden])');
        const saving = page.waitForEvent('download');
        await page.getByRole('button', { name: 'Save the table (CSV)' }).click();
        const table = readFileSync(await (await saving).path(), 'utf8');
        const read = pilotTest(['--results', '--lesson', 'capitals.pil', 'class.zip'], dir);
        assert.equal(read.status, 0, read.stderr);
        assert.equal(table, read.stdout);
        assert.equal(table.split('\r\n').length, 6);  // the head, four learners, the end
      } finally {
        await context.close();
      }
    });

  test('a folder of every lesson\'s records, on a phone: all marked on the lesson given, and said so',
    async () => {
      const context = await browser.newContext({ viewport: PHONE });
      const page = await context.newPage();
      page.setDefaultTimeout(STEP_MS);
      try {
        await page.goto(`${server.url}results.html`);
        await page.waitForSelector('body[data-ready="true"]');
        await page.setInputFiles('#lesson-file', lesson);
        await page.setInputFiles('#record-folder', RECORDS);
        await page.getByRole('button', { name: 'Show the results' }).click();
        await page.waitForSelector('#report-part:not([hidden])');
        const shown = await page.$eval('#report', (frame) => frame.srcdoc);
        assert.match(shown, /<title>Results: capitals\.pil<\/title>/);
        assert.match(shown, /From 10 records of learners' runs/);
        assert.match(await page.textContent('#messages'), /^pilot-test: the records are marked on 'capitals\.pil' as it is now\n/);
        assert.deepEqual(await seriousFindings(page), []);
        const widths = await page.evaluate(() => ({
          scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth }));
        assert.ok(widths.scroll <= widths.client, JSON.stringify(widths));
      } finally {
        await context.close();
      }
    });

  test("the page's policy allows the report's style and script, by their hashes", () => {
    const file = join(dir, 'policy.html');
    assert.equal(pilotTest(['--report', file, capitals[0]], RECORDS).status, 0);
    const report = readFileSync(file, 'utf8');
    const policy = readFileSync(join(SITE, 'results.html'), 'utf8');
    for (const [tag, inline] of [['script', 'script-src'], ['style', 'style-src']]) {
      const text = new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`).exec(report)[1];
      const hash = createHash('sha256').update(text, 'utf8').digest('base64');
      assert.match(policy, new RegExp(`${inline} [^;]*'sha256-${hash.replace(/[+/]/g, '\\$&')}'`),
        `results.html's ${inline} does not allow the report's ${tag} (sha256-${hash})`);
    }
  });
});
