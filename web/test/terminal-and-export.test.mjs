// The playground's share of the learner side: "For learners" downloads the lesson as a
// learner page that works from a file, and the pane both pages share keeps the answer field
// beside its prompt on a phone and counts what a flood left out.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { ROOT, launchBrowser, nextPause, openPage, paneOutput, setLesson, startServer, runNative } from './helpers.mjs';
import { openLearner, takeLesson, tempFolder } from './learner-helpers.mjs';

describe("the playground's pane and its page for learners", () => {
  const dir = tempFolder();
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    server = await startServer();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('"For learners" downloads a learner page of the lesson that opens from a file', async () => {
    const page = await openPage(browser, server.url, { acceptDownloads: true });
    try {
      const lesson = 'R: Greetings\nT:Grüße! Your name?\nA: $NAME\nM: Eva\nTY:Hallo $NAME!\n';
      await setLesson(page, lesson);
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.click('#for-learners')]);
      assert.equal(download.suggestedFilename(), 'lesson.html');
      const path = join(dir, 'lesson.html');
      await download.saveAs(path);
      const learner = await openLearner(browser, pathToFileURL(path).href);
      try {
        assert.equal(await learner.title(), 'Greetings');
        assert.deepEqual(await takeLesson(learner, ['Eva']), runNative(lesson, ['Eva']));
        assert.deepEqual(learner.errors, []);
      } finally {
        await learner.context().close();
      }
      assert.equal(readFileSync(path, 'utf8').includes('M: Eva'), false);
    } finally {
      await page.context().close();
    }
  });

  test("on a phone the playground's answer field stays beside its prompt", async () => {
    const page = await openPage(browser, server.url,
      { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    try {
      await page.click('#run');
      assert.equal(await nextPause(page), 'waiting');
      const prompt = await page.locator('#tail').boundingBox();
      const field = await page.locator('#answer').boundingBox();
      assert.ok(Math.abs(field.y + field.height / 2 - (prompt.y + prompt.height / 2)) < 4,
        `${JSON.stringify(prompt)} ${JSON.stringify(field)}`);
      assert.ok(field.x >= prompt.x + prompt.width - 1 && field.width >= 80, JSON.stringify(field));
      await page.click('#stop');
    } finally {
      await page.context().close();
    }
  });

  test('after a flood the pane says how many characters it no longer shows', async () => {
    const page = await openPage(browser, server.url);
    try {
      // About 12.9 million characters before the question, far more than the pane keeps.
      const lesson = 'C: #I = 0\n*LOOP\nC: #I = #I + 1\nT:this line is the line number #I of many\n' +
        'J(#I < 30000): *LOOP\nC: #J = #J + 1\nC: #I = 0\nJ(#J < 10): *LOOP\nA: $X\n';
      await setLesson(page, lesson);
      await page.click('#run');
      assert.equal(await nextPause(page), 'waiting');
      const expected = runNative(lesson, []).output;
      const before = expected.slice(0, expected.indexOf('> ') + 2);
      assert.ok(before.length > 12_000_000);
      const shown = await paneOutput(page);
      assert.ok(before.endsWith(shown));
      const notice = await page.textContent('#screen .notice');
      const dropped = Number(notice.match(/\(([\d,]+) earlier characters/)[1].replace(/,/g, ''));
      assert.equal(dropped + shown.length, before.length);
      await page.click('#stop');
    } finally {
      await page.context().close();
    }
  });
});
