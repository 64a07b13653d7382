// bench/web-learner.mjs: the learner page's figures (a benchmark, not a test): the size of a
// page made by pilot-page, compressed; the time from opening it (from a file) to the capitals
// lesson's first prompt; and 50 learner pages in one browser taking the capitals lesson at
// once, every record they save checked against pilot and replayed by pilot-test.
//
//   node bench/web-learner.mjs [RUNS] [LEARNERS]   (after .ci/web.sh's builds and npm ci in
//                                                  web/, whose browser driver it takes)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { ROOT, launchBrowser, runNative } from '../web/test/helpers.mjs';
import { PILOT_TEST, answer, learnerPause, makePage, openLearner, saveRecord }
  from '../web/test/learner-helpers.mjs';
import { kib, median } from './figures.mjs';

const RUNS = Number(process.argv[2] ?? 10);
const LEARNERS = Number(process.argv[3] ?? 50);
const CAPITALS = readFileSync(join(ROOT, 'examples/capitals.pil'));

// One learner: opens the page, answers (learner i tries Lyon first when i is odd), saves the
// record at the end.
async function learner(browser, url, i) {
  const page = await openLearner(browser, url);
  try {
    for (const text of [`Learner ${i}`, ...(i % 2 ? ['Lyon'] : []), 'Paris']) {
      await learnerPause(page);
      await answer(page, text);
    }
    if (await learnerPause(page) !== 'ended') throw new Error(`learner ${i} did not end`);
    return await saveRecord(page);
  } finally {
    await page.context().close();
  }
}

// Right: the record's answers and output are what pilot prints for them, and it names its
// learner. Replayed: pilot-test passes it beside the lesson.
function checkRecord(dir, i, record) {
  const text = record.bytes.toString();
  const answers = [...text.matchAll(/^answer: (.*)$/gm)].map((m) => m[1]);
  const output = text.split('\n').filter((l) => l.startsWith('| '))
    .map((l) => l.slice(2) + '\n').join('');
  const right = answers[0] === `Learner ${i}` && text.includes(`\nlearner: Learner ${i}\n`) &&
    output === runNative(CAPITALS, answers).output;
  const name = `record-${i}.scenarios`;
  writeFileSync(join(dir, name), record.bytes);
  const replayed = spawnSync(PILOT_TEST, [name], { cwd: dir }).status === 0;
  return { right, replayed };
}

const dir = mkdtempSync(join(tmpdir(), 'pilot-learner-bench-'));
const browser = await launchBrowser();
try {
  const page = makePage(dir, 'capitals.pil', CAPITALS,
    ['--learner', '$NAME', '--score', '#POINTS', '--out-of', '8']);
  const url = pathToFileURL(page).href;
  const bytes = readFileSync(page);
  const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
  console.log(`capitals.html: ${kib(bytes.length)}, gzip -9 ${kib(gzipSync(bytes, { level: 9 }).length)}, ` +
    `brotli ${kib(brotli.length)}`);

  const opened = [];
  for (let i = 0; i < RUNS; i++) {
    const one = await openLearner(browser, url);
    await learnerPause(one);
    // In the page's own clock: from the start of the navigation to the first prompt.
    opened.push(await one.evaluate(() => performance.now()));
    await one.context().close();
  }
  console.log(`opening it from a file to the first prompt (median of ${RUNS}, each a fresh ` +
    `browser context): ${median(opened).toFixed(0)} ms`);

  const started = Date.now();
  const records = await Promise.all(Array.from({ length: LEARNERS }, (_, i) => learner(browser, url, i)));
  const seconds = (Date.now() - started) / 1000;
  const checked = records.map((record, i) => checkRecord(dir, i, record));
  console.log(`${LEARNERS} learner pages at once in one browser: all done in ${seconds.toFixed(1)} s; ` +
    `${checked.filter((c) => c.right).length} of ${LEARNERS} records right (answers and output ` +
    `as pilot prints them), ${checked.filter((c) => c.replayed).length} replayed by pilot-test`);
} finally {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
