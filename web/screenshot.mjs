// web/screenshot.mjs: the README's picture of the playground: the capitals lesson, answered
// twice, waiting for the third answer, and a jump to a missing label typed at its end, which
// the checker marks.
//
//   node web/screenshot.mjs [OUT.png]      (default docs/images/playground.png)
import { join } from 'node:path';
import { ROOT, launchBrowser, nextPause, openPage, startServer } from './test/helpers.mjs';

const out = process.argv[2] ?? join(ROOT, 'docs/images/playground.png');
const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, server.url, { viewport: { width: 1280, height: 960 } });
  await page.click('#run');
  for (const answer of ['Ann', 'Rome']) {
    await nextPause(page);
    await page.fill('#answer', answer);
    await page.press('#answer', 'Enter');
  }
  await nextPause(page);
  await page.focus('#editor');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('J: *FINISH\n');
  await page.waitForSelector('#check-status[data-state="done"]');
  await page.focus('#answer');
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
