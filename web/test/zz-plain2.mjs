import { launchBrowser, openPage, setLesson, startServer } from './helpers.mjs';
const RUNS = 41;
const stats = (v) => { const s = [...v].sort((a, b) => a - b); return `min ${s[0].toFixed(1)} med ${s[Math.floor(s.length / 2)].toFixed(1)}`; };
const LESSONS = {
  count: 'C: #K = 0\n*OUT\nC: #I = 0\n*LOOP\nC: #I = #I + 1\nJ(#I < 30000): *LOOP\nC: #K = #K + 1\nJ(#K < 10): *OUT\nE:\nT: never\n',
  type: 'C: $W =world\n' + Array.from({ length: 30_000 }, (_, i) => `T:line ${i + 1} of the $W\n`).join('') + 'E:\nT: never\n',
};
const mine = await startServer('/work/wt/debug-panel/build-web/site');
const base = await startServer('/tmp/dp-base/build-web/site');
const variant = await startServer('/tmp/dp-variant');
const browser = await launchBrowser();
const pages = { base: await openPage(browser, base.url), variant: await openPage(browser, variant.url), mine: await openPage(browser, mine.url) };
for (const [what, lesson] of Object.entries(LESSONS)) {
  const times = { mine: [], base: [], variant: [] };
  for (const p of Object.values(pages)) await setLesson(p, lesson);
  for (let i = 0; i < RUNS + 1; i++) {
    for (const [name, page] of Object.entries(pages)) {
      await page.click('#run');
      await page.waitForSelector('#status[data-state="ended"]');
      if (i > 0) times[name].push(Number(await page.$eval('#status', (s) => s.dataset.runMs)));
    }
  }
  console.log(what, 'mine', stats(times.mine), '| base', stats(times.base), '| variant', stats(times.variant));
}
await browser.close(); mine.close(); base.close(); variant.close();
