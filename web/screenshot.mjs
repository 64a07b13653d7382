// web/screenshot.mjs: the README's picture of the playground: the capitals lesson, answered
// twice, waiting for the third answer.
//
//   node web/screenshot.mjs [OUT.png]      (default docs/images/playground.png)
import { join } from 'node:path';
import { ROOT, launchBrowser, nextPause, openPage, startServer } from './test/helpers.mjs';

const out = process.argv[2] ?? join(ROOT, 'docs/images/playground.png');
const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, server.url, { viewport: { width: 1280, height: 800 } });
  await page.click('#run');
  for (const answer of ['Ann', 'Rome']) {
    await nextPause(page);
    await page.fill('#answer', answer);
    await page.press('#answer', 'Enter');
  }
  await nextPause(page);
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
