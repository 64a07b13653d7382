// bench/playground_debug.mjs: the playground's debugger (a benchmark, not a test): a lesson
// run in the page under the debugger, with a breakpoint on a line it never reaches, against
// the same lesson run plainly, for the counting loop (30,000 passes of C: and J:) and 30,000
// lines typing a reference: the worker's time for the run (the status line's data-run-ms),
// the median of RUNS each; and a step's time on a lesson of 10,000 lines, from the key (F10)
// to the next frame after the pause is shown with its line marked.
//
//   node bench/playground_debug.mjs [RUNS]     (after web/build.sh and npm ci in web/;
//                                              PILOT_WEB_SITE names another build's site)
import { launchBrowser, openPage, startServer } from '../web/test/helpers.mjs';
import { median, ms } from './figures.mjs';

const RUNS = Number(process.argv[2] ?? 10);

// Each ends with a line the run never reaches, for the breakpoint.
const LESSONS = {
  'counting loop': 'C: #I = 0\n*LOOP\nC: #I = #I + 1\nJ(#I < 30000): *LOOP\nE:\nT: never\n',
  'typing one reference': 'C: $W =world\n' +
    Array.from({ length: 30_000 }, (_, i) => `T:line ${i + 1} of the $W\n`).join('') + 'E:\nT: never\n',
};

// The lesson put in whatever its size (the typing lesson is past what a paste may bring).
function showLesson(page, lesson) {
  return page.$eval('#editor', (editor, text) => editor.showLesson(text), lesson);
}

async function runMs(page, button) {
  await page.click(button);
  await page.waitForSelector('#status[data-state="ended"]');
  return Number(await page.$eval('#status', (s) => s.dataset.runMs));
}

async function runs(page, lesson) {
  await showLesson(page, lesson);
  // The breakpoint on the last line, by the editor's key.
  await page.focus('#editor');
  await page.keyboard.press('Control+End');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('F9');
  const plain = [];
  const debugged = [];
  await runMs(page, '#run');  // the module's code warm for both
  for (let i = 0; i < RUNS; i++) {
    plain.push(await runMs(page, '#run'));
    debugged.push(await runMs(page, '#debug'));
  }
  await page.keyboard.press('F9');  // the breakpoint taken away
  return { plain: median(plain), debugged: median(debugged) };
}

async function stepTime(page) {
  await showLesson(page, Array.from({ length: 10_000 }, (_, i) => `T: line ${i + 1}\n`).join(''));
  await page.click('#debug');
  await page.waitForSelector('#status[data-state="paused"]');
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    times.push(await page.evaluate(async () => {
      const where = document.getElementById('debug-where');
      const before = where.dataset.pauses;
      const started = performance.now();
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F10', bubbles: true }));
      await new Promise((done) => {
        new MutationObserver((_, observer) => {
          if (where.dataset.pauses === before) return;
          observer.disconnect();
          done();
        }).observe(where, { attributes: true });
      });
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      return performance.now() - started;
    }));
  }
  await page.click('#stop');
  return median(times);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, server.url);
  console.log(`a run in the page under the debugger, a breakpoint never reached, against a ` +
    `plain run (the worker's time, medians of ${RUNS}):`);
  for (const [what, lesson] of Object.entries(LESSONS)) {
    const { plain, debugged } = await runs(page, lesson);
    console.log(`  ${what.padEnd(22)} plain ${ms(plain)}, debugged ${ms(debugged)}, ` +
      `ratio ${(debugged / plain).toFixed(2)}`);
  }
  console.log(`a step (F10) on a lesson of 10,000 lines, to the next frame with the pause ` +
    `shown (median of ${RUNS}): ${ms(await stepTime(page))}`);
} finally {
  await browser.close();
  server.close();
}
