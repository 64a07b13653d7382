// The playground's debugger: breakpoints set in the gutter and with F9, the run paused there
// with its variables, last answer, match flag and routines, the paused line marked in the
// editor; Step, Step over, Step out and Continue by buttons and keys; Pause on a lesson that
// loops; the pane as in a run; axe-core's findings with the panel shown.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import { lessonText, paneOutput, runNative, runState, setLesson, usePlayground } from './helpers.mjs';

// A routine used twice by a loop, which uses another; then an answer matched.
const LESSON = [
  'R: a remark',          // 1
  'C: #N = 0',            // 2
  '*TOP',                 // 3
  'U: *TWICE',            // 4
  'C: #N = #N + 1',       // 5
  'J(#N < 2): *TOP',      // 6
  'T: Your name?',        // 7
  'A: $NAME',             // 8
  'M: ann',               // 9
  'TY: Hello, $NAME.',    // 10
  'T: done #N',           // 11
  'E:',                   // 12
  '',                     // 13
  '*TWICE',               // 14
  'T: in twice',          // 15
  'U: *INNER',            // 16
  'E:',                   // 17
  '*INNER',               // 18
  'C: $S = inner "x"',    // 19
  'E:',                   // 20
].join('\n') + '\n';

// Clicks the number of line `line` in the gutter.
async function clickGutter(page, line) {
  await page.click(`.cm-lineNumbers .cm-gutterElement >> text=/^${line}$/`);
}

// The lines with a breakpoint in the panel's list.
function breakpoints(page) {
  return page.$$eval('#debug-breakpoints li[data-line]', (items) => items.map((i) => Number(i.dataset.line)));
}

// Waits for the run's `count`th pause; returns the line paused before, as the panel and the
// editor's mark say.
async function pause(page, count) {
  await page.waitForFunction((n) => document.getElementById('debug-where').dataset.pauses === String(n) &&
    document.getElementById('status').dataset.state === 'paused', count);
  const line = Number(await page.$eval('#debug-where', (p) => p.dataset.line));
  const marked = await page.$eval('.cm-pilot-paused', (l) => l.textContent);
  assert.equal(marked, LINES_OF(await lessonText(page))[line - 1], 'the marked line');
  return line;
}
const LINES_OF = (text) => text.split('\n');

// The Variables panel: { name: value } of the variables, and the last answer and match flag.
function values(page) {
  return page.evaluate(() => {
    const shown = {};
    for (const row of document.querySelectorAll('#debug-variables tr, #debug-run-state tr')) {
      const cells = row.querySelectorAll('th, td');
      if (cells.length === 2) shown[row.dataset.name ?? cells[0].textContent] = cells[1].textContent;
    }
    return shown;
  });
}

function routines(page) {
  return page.$$eval('#debug-routines li', (items) => items.map((i) => i.textContent));
}

async function answer(page, text) {
  await page.waitForSelector('#status[data-state="waiting"]');
  await page.fill('#answer', text);
  await page.press('#answer', 'Enter');
}

async function ended(page) {
  await page.waitForSelector('#status[data-state="ended"]');
  return Number(await page.$eval('#status', (s) => s.dataset.exitStatus));
}

// Takes every breakpoint away, through the panel's buttons.
async function removeBreakpoints(page) {
  while (await page.locator('.debug-remove').count() > 0) await page.click('.debug-remove');
}

describe('the debugger', () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test('a breakpoint set in the gutter stops the run there, with the variables, the answer, ' +
    'the match flag and the routines, and the pane as in a run', async () => {
    await setLesson(page, LESSON);
    // An empty line's breakpoint goes to the next line that runs; a second click takes one away.
    for (const line of [13, 19, 11, 9, 9]) await clickGutter(page, line);
    assert.deepEqual(await breakpoints(page), [11, 13, 19]);
    await page.click('#debug');
    assert.equal(await pause(page, 1), 15);
    assert.deepEqual(await breakpoints(page), [11, 15, 19]);
    assert.match(await page.textContent('#debug-where'), /^Paused before line 15: a breakpoint\.$/);
    assert.equal(await paneOutput(page), '');
    await page.click('#debug-continue');
    assert.equal(await pause(page, 2), 19);
    assert.equal(await paneOutput(page), ' in twice\n');
    assert.deepEqual(await values(page), { '#N': '0', answer: '""',
      match: 'Y: lines with Y run (the last match found a keyword, or none has run yet)' });
    assert.deepEqual(await routines(page), ['*INNER, at line 19', '*TWICE, at line 16 (U: *INNER)',
      'The main part, at line 4 (U: *TWICE)']);
    // A routine's button takes the editor to its line.
    await page.click('#debug-routines li:nth-child(2) button');
    assert.equal(await page.$eval('#editor', (e) => e.selectedText()), 'U: *INNER');

    await page.click('#debug-continue');
    assert.equal(await pause(page, 3), 15);  // the loop's second time
    assert.equal((await values(page))['#N'], '1');
    await page.click('#debug-continue');
    assert.equal(await pause(page, 4), 19);
    await page.click('#debug-continue');
    await answer(page, 'ann');
    assert.equal(await pause(page, 5), 11);
    assert.deepEqual(await values(page), { '$NAME': '"ann"', '$S': '" inner \\"x\\""', '#N': '2',
      answer: '"ann"', match: 'Y: lines with Y run (the last match found a keyword, or none has run yet)' });
    assert.deepEqual(await routines(page), ['The main part, at line 11']);
    await page.keyboard.press('F5');
    const native = runNative(LESSON, ['ann']);
    assert.equal(await ended(page), native.status);
    assert.equal(await paneOutput(page), native.output);
    assert.equal(await page.locator('.cm-pilot-paused').count(), 0);
    await removeBreakpoints(page);
  });

  test('Step, Step over and Step out, by their buttons and their keys, from the first line',
    async () => {
      await setLesson(page, LESSON);
      // Ctrl+Shift+Enter debugs; with no breakpoint the run stops at its first line.
      await page.focus('#run');
      await page.keyboard.press('Control+Shift+Enter');
      assert.equal(await pause(page, 1), 2);
      assert.match(await page.textContent('#debug-where'), /its first line/);
      const steps = [
        ['F11', 4], ['#debug-step-in', 15], ['F10', 16], ['#debug-step-over', 17],
        ['Shift+F11', 5], ['F10', 6], ['F10', 4], ['F10', 5], ['F11', 6], ['F11', 7],
      ];
      let count = 1;
      for (const [how, line] of steps) {
        if (how.startsWith('#')) await page.click(how);
        else await page.keyboard.press(how);
        assert.equal(await pause(page, ++count), line, `after ${how}`);
      }
      // Step over an A: waits for the answer, as a run does, and stops after it.
      await page.keyboard.press('F10');
      assert.equal(await pause(page, ++count), 8);
      await page.keyboard.press('F10');
      await answer(page, 'bob');
      assert.equal(await pause(page, ++count), 9);
      await page.keyboard.press('F10');
      assert.equal(await pause(page, ++count), 10);
      assert.deepEqual(await values(page), { '$NAME': '"bob"', '#N': '2', '$S': '" inner \\"x\\""',
        answer: '"bob"', match: 'N: lines with N run (the last match found no keyword)' });
      await page.click('#debug-continue');
      assert.equal(await ended(page), 0);
      assert.equal(await paneOutput(page), runNative(LESSON, ['bob']).output);
    });

  test('Pause stops a lesson that loops without waiting; a breakpoint set while it runs or ' +
    'waits for an answer stops it; the text is kept from edits until the run is over', async () => {
    // The run lets the page's Pause in only after a thousand lines or so: by then the loop has
    // set #N.
    const loop = 'C: #N = 0\n*LOOP\nC: #N = 1\nJ: *LOOP\n';
    await setLesson(page, loop);
    await page.click('#debug');
    assert.equal(await pause(page, 1), 1);
    await page.click('#debug-continue');
    await page.keyboard.press('F6');
    assert.ok([3, 4].includes(await pause(page, 2)));
    assert.match(await page.textContent('#debug-where'), /paused as asked/);
    assert.equal((await values(page))['#N'], '1');
    await page.focus('#editor');
    await page.keyboard.type('typed');
    assert.equal(await lessonText(page), loop);
    await page.click('#debug-continue');
    await clickGutter(page, 4);
    assert.equal(await pause(page, 3), 4);
    assert.match(await page.textContent('#debug-where'), /a breakpoint/);
    await page.click('#stop');
    assert.equal(await runState(page), 'stopped');
    assert.equal(await page.locator('.cm-pilot-paused').count(), 0);
    await page.focus('#editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('T: more');
    assert.equal(await lessonText(page), loop + 'T: more');
    await removeBreakpoints(page);

    // The breakpoint goes in with F9 on the cursor's line while the lesson waits.
    const asks = 'A:\nT: one\nT: two\nR: nothing runs after this\n';
    await setLesson(page, asks);
    await clickGutter(page, 4);
    await page.click('#debug');
    await answer(page, 'x');
    await ended(page);
    assert.match(await page.textContent('#debug-breakpoints li'), /no line runs here or after it/);
    assert.equal(await page.locator('.cm-lineNumbers .cm-pilot-unplaced').count(), 1);
    await removeBreakpoints(page);
    await page.click('#debug');
    assert.equal(await pause(page, 1), 1);
    await page.click('#debug-continue');
    await page.waitForSelector('#status[data-state="waiting"]');
    await page.focus('#editor');
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('F9');
    assert.deepEqual(await breakpoints(page), [3]);
    await answer(page, 'x');
    assert.equal(await pause(page, 2), 3);
    assert.equal(await paneOutput(page), '>  one\n');  // the A:'s prompt, and the T:
    await page.keyboard.press('F5');
    assert.equal(await ended(page), 0);
    await removeBreakpoints(page);
  });

  test('axe-core finds nothing serious or critical with the panel shown and paused', async () => {
    await setLesson(page, LESSON);
    await clickGutter(page, 19);
    await page.click('#debug');
    await pause(page, 1);
    const results = await new AxeBuilder({ page }).analyze();
    const found = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
    assert.deepEqual(found.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target)
      .join(', ')})`), []);
    await page.click('#stop');
    await removeBreakpoints(page);
    assert.deepEqual(page.errors, []);
  });
});
