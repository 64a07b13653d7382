// bench/learner_resume.mjs: the learner page's "Go on" (a benchmark, not a test): a drill of
// many questions made into a page with pilot-page, the answers of a learner who left after
// 500, 2,000 and 8,000 of them kept in the page's storage, and the time from "Go on" to the
// lesson waiting for the next answer, the whole run replayed, every answer echoed and the
// output laid out (in the page's own clock; the median of RUNS, each in a fresh browser
// context). It also says whether Stop showed while the answers were given again (it shows
// when a lesson runs a second without asking), and checks the output against pilot.
//
//   node bench/learner_resume.mjs [RUNS]   (after .ci/web.sh's builds and npm ci in web/)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, runNative } from '../web/test/helpers.mjs';
import { answer, keepAnswers, learnerOutput, learnerPause, makePage, openLearner } from '../web/test/learner-helpers.mjs';
import { median } from './figures.mjs';

const RUNS = Number(process.argv[2] ?? 3);
const COUNTS = [500, 2000, 8000];

const dir = mkdtempSync(join(tmpdir(), 'pilot-resume-bench-'));
const browser = await launchBrowser();
try {
  for (const count of COUNTS) {
    // One more question than answers kept: the run waits at its end.
    const drill = `C: #N = 0\n*Q\nC: #N = #N + 1\nT:What is #N times 3?\nA: #S\n` +
      `T(#S = #N * 3):Right.\nJ(#N < ${count + 1}): *Q\nT:Done.\n`;
    const answers = Array.from({ length: count }, (_, i) => String((i + 1) * 3 - (i % 5 === 0)));
    const url = pathToFileURL(makePage(dir, `drill-${count}.pil`, drill)).href;
    const times = [];
    let stopShown = false;
    let right = true;
    for (let run = 0; run < RUNS; run++) {
      const page = await openLearner(browser, url);
      try {
        await learnerPause(page);
        await answer(page, answers[0]);
        await learnerPause(page);
        await keepAnswers(page, answers);
        await page.reload();
        await page.waitForSelector('[data-part="status"][data-state="offer"]');
        await page.evaluate(() => {
          window.stopShown = false;
          const stop = document.querySelector('[data-part="stop"]');
          new MutationObserver(() => { if (!stop.hidden) window.stopShown = true; })
            .observe(stop, { attributes: true });
          window.goOnAt = performance.now();
        });
        await page.click('[data-part="go-on"]');
        await page.waitForSelector('[data-part="status"][data-state="waiting"]', { timeout: 600_000 });
        times.push(await page.evaluate(() => performance.now() - window.goOnAt));
        stopShown ||= await page.evaluate(() => window.stopShown);
        if (run === 0 || !right) {
          // pilot, its input over, gives the last answer again: the page shows what pilot
          // prints up to the next question (of a long run, the newest part, as the pane keeps).
          const shown = await learnerOutput(page);
          const native = runNative(Buffer.from(drill), answers).output;
          const question = `What is ${count + 1} times 3?\n> `;
          right = native.slice(0, native.indexOf(question) + question.length).endsWith(shown) &&
            shown.endsWith(question);
        }
      } finally {
        await page.context().close();
      }
    }
    console.log(`${count.toLocaleString('en')} answers: Go on to the next question ` +
      `${(median(times) / 1000).toFixed(2)} s (median of ${RUNS}); Stop shown meanwhile: ` +
      `${stopShown ? 'yes' : 'no'}; output as pilot prints it: ${right ? 'yes' : 'NO'}`);
  }
} finally {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
