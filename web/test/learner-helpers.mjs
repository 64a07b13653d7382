// web/test/learner-helpers.mjs: what the learner page's tests share: pages made by pilot-page,
// the examples' scripted learners, and a learner at the page.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after } from 'node:test';
import { ROOT, STEP_MS } from './helpers.mjs';

export const PILOT_PAGE = resolve(process.env.PILOT_PAGE_BINARY ?? join(ROOT, 'build/pilot-page'));
export const PILOT_TEST = resolve(process.env.PILOT_TEST_BINARY ?? join(ROOT, 'build/pilot-test'));

// A folder of its own for a suite, removed after it.
export function tempFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-learner-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Runs pilot-page with `args` in `cwd`: { status, stdout, stderr } as text.
export function pilotPage(args, cwd) {
  const result = spawnSync(PILOT_PAGE, args, { cwd, timeout: STEP_MS });
  if (result.error) throw result.error;
  return { status: result.status, stdout: result.stdout.toString(), stderr: result.stderr.toString() };
}

// Writes `lesson` (text or bytes) as `name` in `dir` and makes its page; returns the page's path.
export function makePage(dir, name, lesson, args = []) {
  writeFileSync(join(dir, name), lesson);
  const page = join(dir, name.replace(/\.\w+$/, '') + '.html');
  const made = pilotPage([name, '-o', page, ...args], dir);
  if (made.status !== 0) throw new Error(`pilot-page failed: ${made.stderr}`);
  return page;
}

// The scripted learners of examples/LESSON.scenarios that a learner at the page can be: their
// answers, when they are plain (no escapes), the input does not end early, and no answer ends
// the lesson for want of a whole number (the page asks again instead: learner-class.test.mjs).
export function exampleLearners(lesson) {
  const text = readFileSync(join(ROOT, 'examples', lesson.replace(/\.pil$/, '.scenarios')), 'utf8');
  const learners = [];
  for (const block of text.split(/^scenario: /m).slice(1)) {
    const name = block.slice(0, block.indexOf('\n'));
    const answers = [...block.matchAll(/^\s*answer:(?: (.*))?$/gm)].map((m) => m[1] ?? '');
    if (/^\s*input ends\s*$/m.test(block) || answers.some((a) => a.includes('\\')) ||
      block.includes('Invalid format for numerical input')) continue;
    learners.push({ name, answers });
  }
  return learners;
}

export function exampleLessons() {
  return readdirSync(join(ROOT, 'examples')).filter((f) => f.endsWith('.pil')).sort();
}

// A page of a learner, opened at `url`, once its script has started (or found the file
// damaged); failures inside it fail the test.
export async function openLearner(browser, url, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  const page = await context.newPage();
  page.setDefaultTimeout(STEP_MS);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

const STATUS = '[data-part="status"]';
export const ANSWER = '[data-part="answer"]';

export function learnerState(page) {
  return page.$eval(STATUS, (s) => s.dataset.state);
}

// Waits until the lesson waits for an answer, is over, or offers to go on; returns the state.
export async function learnerPause(page) {
  await page.waitForFunction((selector) => ['waiting', 'ended', 'stopped', 'crashed', 'offer']
    .includes(document.querySelector(selector)?.dataset.state), STATUS);
  return learnerState(page);
}

export async function answer(page, text) {
  await page.fill(ANSWER, text);
  await page.press(ANSWER, 'Enter');
}

// The lesson's output on the page, without the echoed answers and the page's own remarks.
export function learnerOutput(page) {
  return page.evaluate(() => {
    let text = '';
    for (const part of document.querySelectorAll('[data-part="screen"], [data-part="tail"]')) {
      const walker = document.createTreeWalker(part, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.parentElement.closest('.echo, .notice')) text += node.data;
      }
    }
    return text;
  });
}

// Answers each of `answers` when the lesson asks; returns { output, status } at its end.
// Puts `answers` into the page's storage as the answers kept of its lesson, as if a learner
// had given them before this visit (the page has saved its entry once already).
export async function keepAnswers(page, answers) {
  await page.evaluate((kept) => {
    const key = Object.keys(localStorage).find((k) => k.startsWith('pilot-learner:'));
    const saved = JSON.parse(localStorage.getItem(key));
    localStorage.setItem(key, JSON.stringify({ ...saved, answers: kept }));
  }, answers);
}

export async function takeLesson(page, answers) {
  const left = [...answers];
  for (;;) {
    const state = await learnerPause(page);
    if (state !== 'waiting') {
      if (state !== 'ended') throw new Error(`the lesson did not end but was ${state}`);
      break;
    }
    if (left.length === 0) throw new Error('the lesson asks for more answers than given');
    await answer(page, left.shift());
  }
  return {
    output: await learnerOutput(page),
    status: Number(await page.$eval(STATUS, (s) => s.dataset.exitStatus)),
  };
}

// Saves the record; returns { name, bytes }.
export async function saveRecord(page) {
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.click('[data-part="save"]')]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}
