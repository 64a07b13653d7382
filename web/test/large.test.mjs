// A large lesson in the page: the gutter holds the lines in view, not all of them, the lists
// a bounded number of findings, and a paste past the lesson limits is refused with a message.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, lessonText, startServer } from './helpers.mjs';

// The numbers in the gutter and the lines of the markers there.
function gutter(page) {
  return page.evaluate(() => {
    const root = document.getElementById('editor-box').shadowRoot;
    const shown = (selector) => [...root.querySelectorAll(selector)]
      .filter((e) => e.checkVisibility({ visibilityProperty: true }));
    return {
      numbers: shown('.cm-lineNumbers .cm-gutterElement').map((e) => Number(e.textContent)),
      markers: shown('.marker').map((m) => Number(m.dataset.line)),
    };
  });
}

// Waits until the gutter shows line `line`.
async function gutterShows(page, line) {
  await page.waitForFunction((number) => [...document.getElementById('editor-box').shadowRoot
    .querySelectorAll('.cm-lineNumbers .cm-gutterElement')].some((e) => e.textContent === number),
  String(line));
}

async function paste(page, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+V');
}

describe('a large lesson', () => {
  let server;
  let browser;
  let page;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
    const context = await browser.newContext();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready="true"]');
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('20,000 lines with a finding on every other one', async () => {
    // Every *SAME after the first is a duplicate label: 9,999 warnings.
    const lesson = '*SAME\nT:again\n'.repeat(10_000);
    await page.focus('#editor');
    await page.keyboard.press('Control+A');
    await paste(page, lesson);
    await page.waitForSelector('#check-status[data-state="done"]');
    assert.equal(await lessonText(page), lesson);
    assert.match(await page.textContent('#check-status'), /9,?999 warnings/);
    // The gutter numbers and marks the lines in view and a few more.
    await page.keyboard.press('Control+Home');
    await gutterShows(page, 1);
    let shown = await gutter(page);
    assert.equal(shown.numbers[0], 1);
    assert.ok(shown.numbers.length < 300, `${shown.numbers.length} numbers`);
    assert.deepEqual(shown.markers, shown.numbers.filter((line) => line % 2 === 1 && line > 1));
    // The list holds the first findings and says how many there are.
    assert.equal(await page.locator('#check-findings li[data-source="check"]').count(), 200);
    assert.equal(await page.textContent('#check-findings li.more'),
      'The first 200 of 9,999 are listed; the gutter marks them all.');
    // At the end, the gutter has the last lines.
    await page.keyboard.press('Control+End');
    await gutterShows(page, 20_001);
    shown = await gutter(page);
    assert.ok(shown.numbers.length < 300, `${shown.numbers.length} numbers`);
    assert.ok(shown.markers.includes(19_999), JSON.stringify(shown.markers));
    assert.deepEqual(page.errors, []);
  });

  test('a paste past the limits is refused, and the lesson stays', async () => {
    const lesson = 'T:a line of the lesson\n'.repeat(19_999);
    await page.focus('#editor');
    await page.keyboard.press('Control+A');
    await paste(page, lesson);
    assert.equal(await page.isVisible('#load-message'), false);
    // A line more is within the limit; a second one is past it.
    for (const line of ['T:one more line\n', 'T:and another\n']) {
      await page.keyboard.press('Control+End');
      await paste(page, line);
    }
    assert.equal(await lessonText(page), lesson + 'T:one more line\n');
    assert.equal(await page.textContent('#load-message'), 'That was not put in: the lesson ' +
      'would be larger than a lesson may be here (1 MiB or 20,000 lines). The pilot command ' +
      'runs larger lessons.');
    // And so is a paste of more than 1 MiB in a few lines.
    await page.keyboard.press('Control+A');
    await paste(page, `R:${'x'.repeat(1 << 20)}\n`);
    assert.equal(await lessonText(page), lesson + 'T:one more line\n');
    assert.deepEqual(page.errors, []);
  });
});
