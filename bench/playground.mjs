// bench/playground.mjs: the playground's editor figures (a benchmark, not a test): the site's
// size with gzip; the first paint and the first prompt of the capitals lesson, each the
// median of fresh browser contexts (a first visit each: no cache, no draft); and, for lessons
// of 1,000 and 20,000 lines, the time from a key typed at the last line to the next frame
// (typing) and to the checker's mark on that line (the key makes its jump name a missing
// label), which includes the editor's pause of 300 ms before it checks again.
//
//   node bench/playground.mjs [RUNS]     (after web/build.sh and npm ci in web/)
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { SITE, launchBrowser, startServer } from '../web/test/helpers.mjs';
import { median, kib, ms } from './figures.mjs';

const RUNS = Number(process.argv[2] ?? 10);

// Every file of the site, and the playground's own (the learner side apart: learner.html and
// pilot-lesson.js, which the playground does not load, and the learner's module).
function sizes() {
  const learnerSide = new Set(['learner.html', 'learner-worker.js', 'pilot-lesson.js',
    'pilot-learner.js', 'pilot-learner.wasm']);
  const all = { raw: 0, gzip: 0, files: 0 };
  const playground = { raw: 0, gzip: 0, files: 0 };
  for (const name of readdirSync(SITE)) {
    if (!statSync(join(SITE, name)).isFile()) continue;
    const bytes = readFileSync(join(SITE, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    for (const sum of learnerSide.has(name) ? [all] : [all, playground]) {
      sum.raw += bytes.length;
      sum.gzip += gzip;
      sum.files++;
    }
  }
  const line = (sum) => `${sum.files} files, ${kib(sum.raw)}, gzip -9 ${kib(sum.gzip)}`;
  console.log(`site: ${line(all)}\nthe playground's files: ${line(playground)}`);
}

// When the page first painted and, once it was ready and Run was pressed, when the lesson
// first waited for an answer: in the page's clock, from the start of the navigation.
async function firstPrompt(browser, url) {
  const paint = [];
  const prompt = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      window.promptAt = null;
      new MutationObserver(() => {
        if (window.promptAt === null &&
            document.getElementById('status')?.dataset.state === 'waiting') {
          window.promptAt = performance.now();
        }
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.click('#run');
    await page.waitForFunction(() => window.promptAt !== null);
    const times = await page.evaluate(() => ({
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
      prompt: window.promptAt,
    }));
    paint.push(times.paint);
    prompt.push(times.prompt);
    await context.close();
  }
  console.log(`capitals, medians of ${RUNS} fresh contexts: first contentful paint ` +
    `${ms(median(paint))}, first prompt ${ms(median(prompt))}`);
}

// A lesson of `lines` lines in questions of six lines, the last line a jump to a label it has.
function lessonOf(lines) {
  const out = [];
  for (let i = 0; out.length < lines - 1; i++) {
    out.push(`*L${i}`, `T:Question ${i}, $NAME?`, 'A: $ANSWER', 'M: yes, right', 'TY:Good.',
      `JN: *L${i}`);
  }
  out.length = lines - 1;
  out.push('J: *L1');
  return out.join('\n');
}

async function keyToMarks(browser, url, lines) {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  const frame = [];
  const marks = [];
  const lesson = lessonOf(lines);
  for (let i = 0; i < RUNS; i++) {
    await page.focus('#editor');
    await page.keyboard.press('Control+A');
    await page.evaluate((text) => navigator.clipboard.writeText(text), lesson);
    await page.keyboard.press('Control+V');
    await page.waitForSelector('#check-status[data-state="done"]');
    await page.keyboard.press('Control+End');
    await page.evaluate((line) => {
      window.times = {};
      // The editor is in the shadow root of its box.
      const root = document.getElementById('editor-box')?.shadowRoot ?? document;
      const marked = () => root.querySelector(`.marker.error[data-line="${line}"]`);
      addEventListener('keydown', () => {
        window.times.key = performance.now();
        requestAnimationFrame(() => setTimeout(() => { window.times.frame = performance.now(); }));
        const look = new MutationObserver(() => {
          if (!marked()) return;
          window.times.marks = performance.now();
          look.disconnect();
        });
        look.observe(root === document ? document.body : root,
          { subtree: true, childList: true, attributes: true });
      }, { once: true, capture: true });
    }, lines);
    await page.keyboard.press('X');
    await page.waitForFunction(() => window.times.marks !== undefined && window.times.frame);
    const times = await page.evaluate(() => window.times);
    frame.push(times.frame - times.key);
    marks.push(times.marks - times.key);
  }
  await context.close();
  console.log(`${lines.toLocaleString('en')} lines, medians of ${RUNS}: a key to the next ` +
    `frame ${ms(median(frame))}, to its mark ${ms(median(marks))}`);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  sizes();
  await firstPrompt(browser, server.url);
  for (const lines of [1_000, 20_000]) await keyToMarks(browser, server.url, lines);
} finally {
  await browser.close();
  server.close();
}
