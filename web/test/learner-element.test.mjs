// <pilot-lesson>: a lesson inside any page of a teacher's site, from the element's one script
// and the learner's module; two on one page, each with its own run, the first with the focus;
// a lesson file that pilot-page wrote, its keywords out of sight; going on after a reload.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { ROOT, SITE, launchBrowser, startServer, runNative } from './helpers.mjs';
import { pilotPage, tempFolder } from './learner-helpers.mjs';

const TEACHER_PAGE = `<!doctype html><html lang="en"><head><meta charset="utf-8">
<title>My lessons</title><script src="pilot/pilot-lesson.js"></script></head><body>
<h1>Two lessons</h1>
<pilot-lesson id="one" src="capitals.lesson" label="Capitals"></pilot-lesson>
<pilot-lesson id="two" src="quiz.pil"></pilot-lesson>
<pilot-lesson id="three" src="missing.pil"></pilot-lesson>
</body></html>`;

describe('the <pilot-lesson> element', () => {
  const dir = tempFolder();
  let browser;
  let server;
  before(async () => {
    writeFileSync(join(dir, 'index.html'), TEACHER_PAGE);
    for (const lesson of ['capitals.pil', 'quiz.pil']) {
      copyFileSync(join(ROOT, 'examples', lesson), join(dir, lesson));
    }
    const made = pilotPage(['capitals.pil', '--element'], dir);
    assert.equal(made.status, 0, made.stderr);
    // The script and the learner's module in a folder of their own, as a teacher would put them.
    mkdirSync(join(dir, 'pilot'));
    for (const name of ['pilot-lesson.js', 'learner-worker.js', 'worker.js', 'pilot-learner.js',
      'pilot-learner.wasm']) {
      copyFileSync(join(SITE, name), join(dir, 'pilot', name));
    }
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('two lessons on one page, answered in turns, each as pilot runs it', async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    try {
      await page.goto(server.url);
      const one = page.locator('#one');
      const two = page.locator('#two');
      const waiting = (lesson) => lesson.locator('[data-part="status"][data-state="waiting"]').waitFor();
      await waiting(one);
      await waiting(two);
      // The first lesson has the focus; the second left it there.
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'one');
      assert.equal(await page.evaluate(() => document.querySelector('#one').shadowRoot
        .activeElement?.dataset.part), 'answer');
      // The learner's module, not the playground's with the checker.
      assert.ok(requests.some((url) => url.endsWith('/pilot/pilot-learner.wasm')));
      assert.equal(requests.some((url) => url.includes('pilot-web')), false);
      const give = async (lesson, text) => {
        await waiting(lesson);
        await lesson.locator('[data-part="answer"]').fill(text);
        await lesson.locator('[data-part="answer"]').press('Enter');
      };
      const quiz = ['Mercury', 'Mars', 'Saturn', 'Jupiter', 'Sun'];
      await give(one, 'Ann');
      await give(two, quiz[0]);
      await give(one, 'Paris');
      for (const text of quiz.slice(1)) await give(two, text);
      for (const [lesson, name, answers] of [[one, 'capitals.pil', ['Ann', 'Paris']],
        [two, 'quiz.pil', quiz]]) {
        await lesson.locator('[data-part="status"][data-state="ended"]').waitFor();
        const shown = await lesson.locator('[data-part="screen"]').evaluate((screen) => {
          let text = '';
          const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (!node.parentElement.closest('.echo, .notice')) text += node.data;
          }
          return text;
        });
        assert.equal(shown, runNative(readFileSync(join(dir, name)), answers).output, name);
      }
      assert.equal(await one.locator('[data-part="screen"]').getAttribute('aria-label'),
        'What the lesson "Capitals" says');
      // A lesson that is not there is said to be missing; the others run all the same.
      assert.match(await page.locator('#three .pilot-damaged').textContent(),
        /could not be loaded: missing\.pil was not found \(404\)/);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test('a lesson file from pilot-page keeps the keywords out of sight; a reload goes on',
    async () => {
      const file = readFileSync(join(dir, 'capitals.lesson'), 'utf8');
      assert.match(file, /^pilot-lesson 1\n[A-Za-z0-9+/=\n]+$/);
      assert.equal(file.includes('Paris'), false);
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(server.url);
        const one = page.locator('#one');
        const state = () => one.locator('[data-part="status"]').getAttribute('data-state');
        await one.locator('[data-part="status"][data-state="waiting"]').waitFor();
        await one.locator('[data-part="answer"]').fill('Ann');
        await one.locator('[data-part="answer"]').press('Enter');
        await one.locator('[data-part="status"][data-state="waiting"]').waitFor();
        await page.reload();
        await one.locator('[data-part="status"][data-state="offer"]').waitFor();
        assert.match(await one.locator('[data-part="resume-text"]').textContent(), /after one answer/);
        await one.locator('[data-part="go-on"]').click();
        await one.locator('[data-part="status"][data-state="waiting"]').waitFor();
        assert.match(await one.locator('[data-part="screen"]').textContent(), /> Ann\nWelcome, Ann\./);
        assert.equal(await state(), 'waiting');
      } finally {
        await context.close();
      }
    });
});
