// bench/web.mjs: the playground's figures (a benchmark, not a test): the size of the page
// with its module, compressed; the time from loading the page to the first prompt of the
// capitals lesson; a lesson at the page's limits pasted and typed in; and the far-loop
// workload of bench/generate.py run in the page against the native pilot.
//
//   node bench/web.mjs [RUNS]        (after web/build.sh and npm ci in web/, whose browser
//                                    driver it takes, as the playground's tests do)
//
// PILOT_BINARY names the native pilot (default build/pilot; a Release build is fairer:
// cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
// cmake --build build-release --target pilot).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { PILOT, ROOT, SITE, launchBrowser, startServer } from '../web/test/helpers.mjs';
import { median, kib, ms } from './figures.mjs';

const RUNS = Number(process.argv[2] ?? 10);

function sizes() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of readdirSync(SITE)) {
    const bytes = readFileSync(join(SITE, name));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
    brotli += brotliCompressSync(bytes,
      { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  console.log(`page with its module (${readdirSync(SITE).length} files): ${kib(raw)}, ` +
    `gzip -9 ${kib(gzip)}, brotli ${kib(brotli)}`);
}

// Marks, in the page's own clock (ms since the navigation started), when the page is ready
// and when each run first waits for an answer or ends.
function watchMarks() {
  window.marks = [];
  new MutationObserver(() => {
    const status = document.getElementById('status');
    if (status) window.marks.push([status.dataset.state, performance.now()]);
    if (document.body?.dataset.ready === 'true' && !window.marks.some((m) => m[0] === 'ready')) {
      window.marks.push(['ready', performance.now()]);
    }
  }).observe(document, { subtree: true, attributes: true,
    attributeFilter: ['data-state', 'data-ready'] });
  document.addEventListener('click', (event) => {
    if (event.target.id === 'run') window.marks.push(['run', performance.now()]);
  }, true);
}

const firstMark = (marks, name, after = 0) => marks.find((m) => m[0] === name && m[1] >= after)?.[1];

async function firstPrompt(browser, url) {
  const fromLoad = [];
  const ready = [];
  const fromRun = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext();  // a fresh cache and a fresh draft each time
    await context.addInitScript(watchMarks);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.click('#run');  // as soon as the page can take it
    await page.waitForSelector('#status[data-state="waiting"]');
    const marks = await page.evaluate(() => window.marks);
    const run = firstMark(marks, 'run');
    fromLoad.push(firstMark(marks, 'waiting'));
    ready.push(firstMark(marks, 'ready'));
    // A second run, with the module of its worker loaded while the first one ran.
    await page.press('#answer', 'Control+D');
    await page.waitForSelector('#status[data-state="ended"]');
    await page.waitForTimeout(200);
    const before = await page.evaluate(() => performance.now());
    await page.click('#run');
    await page.waitForSelector('#status[data-state="waiting"]');
    const again = await page.evaluate(() => window.marks);
    fromRun.push(firstMark(again, 'waiting', before) - firstMark(again, 'run', before));
    if (run === undefined) throw new Error('no click was seen');
    await context.close();
  }
  console.log(`capitals (medians of ${RUNS}, each a first visit): load to first prompt ` +
    `${ms(median(fromLoad))} (the page ready at ${ms(median(ready))}, Run pressed then); ` +
    `Run to first prompt on a second run ${ms(median(fromRun))}`);
}

// The main thread's time for a lesson of 20,000 lines, a finding on every other one, put in as
// a paste is (to the next frame), and for a key typed at its end (to the next frame).
async function largeLesson(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  const lesson = '*SAME\nT:again\n'.repeat(10_000);
  const pasted = [];
  const keys = [];
  for (let i = 0; i < RUNS; i++) {
    pasted.push(await page.$eval('#editor', async (editor, text) => {
      const started = performance.now();
      editor.pasteLesson(text);
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return performance.now() - started;
    }, lesson + '\n'.repeat(i % 2)));
    await page.waitForSelector('#check-status[data-state="done"]');
    keys.push(await page.$eval('#editor', async (editor) => {
      editor.focus();
      const started = performance.now();
      document.execCommand('insertText', false, 'x');
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return performance.now() - started;
    }));
  }
  await context.close();
  console.log(`a lesson of 20,000 lines with 9,999 findings (medians of ${RUNS}): pasted ` +
    `${ms(median(pasted))}, a key typed in it ${ms(median(keys))}`);
}

async function farLoop(browser, url) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-web-bench-'));
  try {
    const made = spawnSync('python3', [join(ROOT, 'bench/generate.py'), dir], { stdio: 'inherit' });
    if (made.status !== 0) throw new Error('bench/generate.py failed');
    const file = join(dir, 'far_loop_a.pil');
    const expected = readFileSync(join(dir, 'far_loop_a.expected'), 'utf8');
    const native = [];
    for (let i = 0; i < RUNS; i++) {
      const started = process.hrtime.bigint();
      const result = spawnSync(PILOT, [file], { stdio: ['ignore', 'pipe', 'inherit'] });
      native.push(Number(process.hrtime.bigint() - started) / 1e6);
      if (result.stdout.toString() !== expected) throw new Error('native pilot: wrong output');
    }
    const context = await browser.newContext();
    await context.addInitScript(watchMarks);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    // Put in as a paste would (typing 1.8 MB through the driver takes minutes), but directly:
    // its 30,000 lines are past what a paste may bring.
    await page.$eval('#editor', (editor, text) => editor.showLesson(text),
      readFileSync(file, 'utf8'));
    const module = [];
    const wall = [];
    for (let i = 0; i < RUNS; i++) {
      await page.waitForTimeout(300);  // the next worker has loaded its module
      const before = await page.evaluate(() => performance.now());
      await page.click('#run');
      await page.waitForSelector('#status[data-state="ended"]');
      const shown = await page.evaluate(() => document.getElementById('pane').textContent);
      if (!shown.includes(expected.trim())) throw new Error(`the page showed ${shown}`);
      module.push(Number(await page.getAttribute('#status', 'data-run-ms')));
      const marks = await page.evaluate(() => window.marks);
      wall.push(firstMark(marks, 'ended', before) - firstMark(marks, 'run', before));
    }
    await context.close();
    const nativeMs = median(native);
    const ratio = (value) => (value / nativeMs).toFixed(2);
    console.log(`far loop (${RUNS} runs, medians): native ${ms(nativeMs)} (${PILOT})\n` +
      `  page, the module's run: ${ms(median(module))} (ratio ${ratio(median(module))}); ` +
      `first run ${ms(module[0])} (ratio ${ratio(module[0])})\n` +
      `  page, Run to the end shown: ${ms(median(wall))} (ratio ${ratio(median(wall))}); ` +
      `first run ${ms(wall[0])} (ratio ${ratio(wall[0])})`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const server = await startServer();
const browser = await launchBrowser();
try {
  sizes();
  await firstPrompt(browser, server.url);
  await largeLesson(browser, server.url);
  await farLoop(browser, server.url);
} finally {
  await browser.close();
  server.close();
}
