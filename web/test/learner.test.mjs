// The learner page, one file made by pilot-page: every example lesson taken by the examples'
// scripted learners, from a file and from a web server, the page compared with what pilot
// prints for the same answers; going on after a reload; the keyboard alone, a phone, 200%
// zoom, axe-core's findings; and a page that is damaged, a lesson that never ends, and one
// that prints a million lines.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import { ROOT, launchBrowser, startServer, runNative } from './helpers.mjs';
import { ANSWER, answer, exampleLearners, exampleLessons, learnerOutput, learnerPause,
  learnerState, makePage, openLearner, takeLesson, tempFolder } from './learner-helpers.mjs';

const CAPITALS = readFileSync(join(ROOT, 'examples/capitals.pil'));

describe('the learner page', () => {
  const dir = tempFolder();
  let browser;
  let server;
  const pages = {};
  before(async () => {
    for (const lesson of exampleLessons()) {
      pages[lesson] = makePage(dir, lesson, readFileSync(join(ROOT, 'examples', lesson)));
    }
    writeFileSync(join(dir, 'index.html'), '');  // the server serves a folder with one
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
  const fileUrl = (lesson) => pathToFileURL(pages[lesson]).href;

  for (const lesson of exampleLessons()) {
    test(`${lesson}: every scripted learner, from a file`, async () => {
      const learners = exampleLearners(lesson);
      assert.ok(learners.length > 0, 'no scripted learner a page can play');
      for (const { name, answers } of learners) {
        const page = await openLearner(browser, fileUrl(lesson));
        try {
          const shown = await takeLesson(page, answers);
          const expected = runNative(readFileSync(join(ROOT, 'examples', lesson)), answers);
          assert.equal(shown.output, expected.output, name);
          assert.equal(shown.status, expected.status, name);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.context().close();
        }
      }
    });
  }

  test('every example lesson from a web server, and nothing fetched from elsewhere', async () => {
    for (const lesson of exampleLessons()) {
      const { answers } = exampleLearners(lesson)[0];
      const context = await browser.newContext();
      const requests = [];
      context.on('request', (request) => requests.push(request.url()));
      const page = await context.newPage();
      try {
        await page.goto(server.url + lesson.replace('.pil', '.html'));
        await page.waitForSelector('body[data-ready="true"]');
        const shown = await takeLesson(page, answers);
        assert.deepEqual(shown, runNative(readFileSync(join(ROOT, 'examples', lesson)), answers));
        const outside = requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:'));
        assert.deepEqual(outside, [server.url + lesson.replace('.pil', '.html')]);
      } finally {
        await context.close();
      }
    }
  });

  test('shows the title, and fetches nothing opened from a file', async () => {
    const context = await browser.newContext();
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    const page = await context.newPage();
    try {
      await page.goto(fileUrl('capitals.pil'));
      await page.waitForSelector('body[data-ready="true"]');
      const title = 'A short lesson: one question, keyword matching, retries and a score.';
      assert.equal(await page.title(), title);
      assert.equal(await page.textContent('h1'), title);
      await takeLesson(page, ['Ann', 'Paris']);
      assert.equal(await page.textContent('[data-part="status"]'), 'The lesson is over.');
      assert.deepEqual(requests.filter((url) => !/^(blob|data):/.test(url)), [fileUrl('capitals.pil')]);
      // No source of the lesson on the page: its keywords are not to be seen.
      assert.equal((await page.content()).includes('M: Paris'), false);
    } finally {
      await context.close();
    }
  });

  test('a reload offers to go on where the learner was, or to start again', async () => {
    const page = await openLearner(browser, fileUrl('capitals.pil'));
    try {
      assert.equal(await learnerPause(page), 'waiting');
      await answer(page, 'Ann');
      assert.equal(await learnerPause(page), 'waiting');
      await answer(page, 'Lyon');
      assert.equal(await learnerPause(page), 'waiting');
      const shownBefore = await learnerOutput(page);
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await learnerState(page), 'offer');
      assert.match(await page.textContent('[data-part="resume"]'),
        /This lesson was left on .+ after 2 answers\. Go on from there, or start again\?/);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'go-on');
      // Until then the pane waits out of sight: no empty field under the offer.
      assert.equal(await page.isVisible('[data-part="pane"]'), false);
      await page.keyboard.press('Enter');
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await learnerOutput(page), shownBefore);
      assert.match(await page.textContent('[data-part="screen"]'), /> Ann\n[^]*> Lyon\n/);
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      await page.click('[data-part="fresh"]');
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await learnerOutput(page), 'Hello! What is your name?\n> ');
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await learnerPause(page), 'waiting');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
    }
  });

  test('two lessons opened from files keep their answers apart', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(fileUrl('capitals.pil'));
      await page.waitForSelector('body[data-ready="true"]');
      await learnerPause(page);
      await answer(page, 'Ann');
      await learnerPause(page);
      // The same storage (every file:// page shares one), another lesson: nothing to go on with.
      await page.goto(fileUrl('quiz.pil'));
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await learnerPause(page), 'waiting');
      await page.goto(fileUrl('capitals.pil'));
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await learnerState(page), 'offer');
    } finally {
      await context.close();
    }
  });

  test('works from the keyboard alone', async () => {
    const page = await openLearner(browser, fileUrl('capitals.pil'));
    try {
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'answer');
      await page.keyboard.type('Ann');
      await page.keyboard.press('Enter');
      assert.equal(await learnerPause(page), 'waiting');
      const reached = new Set();
      for (let i = 0; i < 6; i++) {
        await page.keyboard.press('Tab');
        reached.add(await page.evaluate(() => document.activeElement.dataset.part));
      }
      for (const part of ['again', 'save', 'answer']) assert.ok(reached.has(part), part);
      await page.focus(ANSWER);
      await page.keyboard.type('Paris');
      await page.keyboard.press('Enter');
      assert.equal(await learnerPause(page), 'ended');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'save');
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Enter');  // Start again
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'answer');
    } finally {
      await page.context().close();
    }
  });

  test('on a phone the answer field is beside its prompt, and in sight above the keyboard',
    async () => {
      const page = await openLearner(browser, fileUrl('vocabulary.pil'),
        { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      try {
        const learner = exampleLearners('vocabulary.pil')[0];
        for (const text of learner.answers.slice(0, 2)) {
          assert.equal(await learnerPause(page), 'waiting');
          await answer(page, text);
        }
        assert.equal(await learnerPause(page), 'waiting');
        const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
          client: document.documentElement.clientWidth }));
        assert.ok(widths.scroll <= widths.client, JSON.stringify(widths));
        const prompt = await page.locator('[data-part="tail"]').boundingBox();
        const field = await page.locator(ANSWER).boundingBox();
        assert.ok(Math.abs(field.y + field.height / 2 - (prompt.y + prompt.height / 2)) < 4,
          `${JSON.stringify(prompt)} ${JSON.stringify(field)}`);
        assert.ok(field.x >= prompt.x + prompt.width - 1 && field.x + field.width <= 390);
        assert.ok(field.width >= 100, JSON.stringify(field));
        // The on-screen keyboard takes the lower half: the field stays in sight.
        await page.setViewportSize({ width: 390, height: 400 });
        await page.focus(ANSWER);
        await page.waitForTimeout(100);
        const seen = await page.locator(ANSWER).boundingBox();
        assert.ok(seen.y >= 0 && seen.y + seen.height <= 401, JSON.stringify(seen));
      } finally {
        await page.context().close();
      }
    });

  test('at 200% zoom the page fits its window and can be used', async () => {
    const page = await openLearner(browser, fileUrl('capitals.pil'),
      { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 });
    try {
      await learnerPause(page);
      const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
        client: document.documentElement.clientWidth }));
      assert.ok(widths.scroll <= widths.client, JSON.stringify(widths));
      assert.equal((await takeLesson(page, ['Ann', 'Paris'])).status, 0);
    } finally {
      await page.context().close();
    }
  });

  test('axe-core finds nothing serious at the start, mid-lesson and at the end', async () => {
    const page = await openLearner(browser, fileUrl('capitals.pil'));
    const serious = async (when) => {
      const results = await new AxeBuilder({ page }).analyze();
      const found = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
      assert.deepEqual(found.map((v) => `${v.id}: ${v.help}`), [], when);
    };
    try {
      await learnerPause(page);
      await serious('at the start');
      await answer(page, 'Ann');
      await learnerPause(page);
      await answer(page, 'Lyon');
      await learnerPause(page);
      await serious('mid-lesson');
      await takeLesson(page, ['Paris']);
      await serious('at the end');
      assert.equal(await page.getAttribute('[data-part="screen"]', 'aria-live'), 'polite');
    } finally {
      await page.context().close();
    }
  });

  test('a damaged or incomplete page says so plainly', async () => {
    const whole = readFileSync(pages['capitals.pil'], 'latin1');
    const moduleAt = whole.indexOf('id="pilot-module"');
    const lessonAt = whole.indexOf('id="pilot-lesson"');
    const scriptAt = whole.indexOf('<script>', whole.indexOf('<body>'));
    const flip = (at) => whole.slice(0, at) + (whole[at] === 'A' ? 'B' : 'A') + whole.slice(at + 1);
    const damaged = {
      'cut in the script': whole.slice(0, scriptAt + 5000),
      'cut in the module': whole.slice(0, moduleAt + 20_000),
      'cut in the lesson': whole.slice(0, lessonAt + 60),
      'cut before its end': whole.slice(0, whole.length - 40),
      'a byte changed in the module': flip(moduleAt + 50_000),
      'a byte changed in the lesson': flip(lessonAt + 40),
    };
    for (const [name, text] of Object.entries(damaged)) {
      const path = join(dir, 'damaged.html');
      writeFileSync(path, text, 'latin1');
      const page = await openLearner(browser, pathToFileURL(path).href);
      try {
        assert.equal(await page.$eval('body', (b) => b.dataset.ready), 'damaged', name);
        assert.equal(await page.isVisible('#damaged'), true, name);
        assert.match(await page.textContent('#damaged'), /damaged or\s+incomplete/);
        assert.equal(await page.isVisible('#lesson'), false, name);
      } finally {
        await page.context().close();
      }
    }
  });

  test('a lesson that never ends leaves the page responsive, and Stop ends it', async () => {
    const page = await openLearner(browser, pathToFileURL(makePage(dir, 'loop.pil',
      'T:Counting...\nC: #N = 0\n*LOOP\nC: #N = #N + 1\nJ: *LOOP\n')).href);
    try {
      await page.waitForSelector('[data-part="stop"]:not([hidden])');
      assert.equal(await learnerState(page), 'busy');
      const started = Date.now();
      assert.equal(await page.evaluate(() => 6 * 7), 42);
      assert.ok(Date.now() - started < 2000);
      await page.click('[data-part="stop"]');
      assert.equal(await learnerState(page), 'stopped');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'again');
      assert.match(await page.textContent('[data-part="screen"]'), /Counting\.\.\.\n[^]*\(stopped\)/);
      await page.click('[data-part="again"]');
      await page.waitForSelector('[data-part="stop"]:not([hidden])');
      await page.click('[data-part="stop"]');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
    }
  });

  test('a lesson printing a million lines: the newest shown, the others counted', async () => {
    const lesson = 'C: #I = 0\n*LOOP\nC: #I = #I + 1\nT:line #I\nJ(#I < 1000): *LOOP\n' +
      'C: #J = #J + 1\nC: #I = 0\nJ(#J < 1000): *LOOP\nA: $X\nT:got $X\n';
    const page = await openLearner(browser, pathToFileURL(makePage(dir, 'million.pil', lesson)).href);
    try {
      assert.equal(await learnerPause(page), 'waiting');
      const expected = runNative(Buffer.from(lesson), ['yes']).output;
      const before = expected.slice(0, expected.lastIndexOf('> ') + 2);
      assert.ok(before.split('\n').length > 1_000_000);
      const shown = await learnerOutput(page);
      assert.ok(before.endsWith(shown) && shown.length > 50_000, `${shown.length}`);
      const notice = await page.textContent('[data-part="screen"] .notice');
      const dropped = Number(notice.match(/\(([\d,]+) earlier characters/)[1].replace(/,/g, ''));
      assert.equal(dropped + shown.length, before.length);
      await answer(page, 'yes');
      assert.equal(await learnerPause(page), 'ended');
      assert.ok((await learnerOutput(page)).endsWith('> got yes\n'));
    } finally {
      await page.context().close();
    }
  });
});
