// The playground's editor (CodeMirror): findings underlined where pilot-check puts them, with
// their notes and fix in the tooltip, a run's reports marked at their lines, the lesson's
// bytes kept as they are, and axe-core's findings with the editor focused and a finding shown.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import { checkNative, lessonText, playLesson, setLesson, usePlayground } from './helpers.mjs';

// A jump to a label spelt one letter off: an error with notes and a fix, and a line never run.
const MISSPELT = 'T:Hi\nJ:*ENDD\nT:never\n*END\nE:\n';

// The underlined parts of the text: [class of the severity, text].
function underlined(page) {
  return page.$$eval('.cm-lintRange', (all) => all.map((mark) =>
    [[...mark.classList].find((c) => c.startsWith('cm-pilot-')), mark.textContent]));
}

async function checked(page) {
  await page.waitForSelector('#check-status[data-state="done"]');
}

describe('the editor', () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test("the checker's findings are underlined at pilot-check's places, with their notes and " +
    'their fix in the tooltip', async () => {
    await setLesson(page, MISSPELT);
    await checked(page);
    const [jump, unreachable] = checkNative(MISSPELT).json;
    assert.deepEqual(await underlined(page), [['cm-pilot-error', '*ENDD'],
      ['cm-pilot-warning', 'T:never']]);
    await page.hover('.cm-lintRange.cm-pilot-error');
    const tooltip = page.locator('.cm-tooltip-lint');
    await tooltip.waitFor();
    const text = await tooltip.textContent();
    assert.ok(text.includes(`${jump.message} [${jump.rule}]`), text);
    for (const note of jump.notes) assert.ok(text.includes(note.message), note.message);
    assert.ok(!text.includes(unreachable.message), text);
    // The guide's words on the rule, when asked for.
    await tooltip.locator('summary').click();
    await tooltip.locator('.cm-pilot-hover p').first().waitFor();
    assert.match(await tooltip.locator('.cm-pilot-hover').textContent(), /label-not-found/);
    await tooltip.locator('summary').click();
    // The fix is an action of the tooltip; the text is changed as it says, and checked again.
    await tooltip.locator('.cm-diagnosticAction').click();
    assert.equal(await lessonText(page), MISSPELT.replace('*ENDD', jump.fix.text));
    await page.waitForFunction(() => !document.querySelector('#check-findings li') ||
      !document.getElementById('check-findings').textContent.includes('label-not-found'));
    await checked(page);
    assert.deepEqual((await underlined(page)).map(([severity]) => severity), ['cm-pilot-warning']);
  });

  test('findings follow the text as it is typed, until the checker answers again', async () => {
    await setLesson(page, MISSPELT);
    await checked(page);
    await page.focus('#editor');
    await page.keyboard.press('Control+Home');
    await page.keyboard.type('R: first\n');
    // At once, before the check: underlines and the list have moved with their lines.
    assert.deepEqual(await underlined(page), [['cm-pilot-error', '*ENDD'],
      ['cm-pilot-warning', 'T:never']]);
    assert.match(await page.textContent('#check-findings li .finding'), /^Line 3, column 3: Error:/);
    await checked(page);
    assert.match(await page.textContent('#check-findings li .finding'), /^Line 3, column 3: Error:/);
  });

  test("a run's reports are marked at their lines", async () => {
    const lesson = 'T:Hello $WHO\nT:ok\nJ: *NOWHERE\n';
    await setLesson(page, lesson);
    await playLesson(page);
    // [severity, the line's text] of each part of the text a report marks.
    const marks = await page.$$eval('.cm-lintRange.cm-pilot-run', (all) => [...new Set(all.map((mark) =>
      `${mark.classList.contains('cm-pilot-fatal') ? 'fatal' : 'error'}|${mark.closest('.cm-line').textContent}`))]
      .map((mark) => mark.split('|')));
    assert.deepEqual(marks, [['error', 'T:Hello $WHO'], ['fatal', 'J: *NOWHERE']]);
  });

  test("the parts of the lines are coloured by the module's reading of them", async () => {
    // An emoji is two UTF-16 units and four bytes: the parts behind it are where they are.
    const lesson = 'R: a remark 😀\n*START\nT:Grüße 😀 $NAME, #N\nT(#N > 1):many\n' +
      'A: $NAME\nM: oui non\nC: #N = #N + 1\nJN: *START\nU: *START\n:go on\n';
    await setLesson(page, lesson);
    await checked(page);
    // Each part whole, where a finding's underline cuts it in pieces.
    const parts = await page.$$eval('[class^="cm-pilot-"]:not(.cm-gutter)', (all) => {
      const merged = [];
      for (const mark of all) {
        const line = mark.closest('.cm-line');
        const before = document.createRange();
        before.setStart(line, 0);
        before.setEndBefore(mark);
        const start = before.toString().length;
        const kind = mark.className.replace('cm-pilot-', '');
        const last = merged.at(-1);
        if (last && last.kind === kind && last.line === line && last.end === start) {
          last.text += mark.textContent;
          last.end += mark.textContent.length;
        } else {
          merged.push({ kind, line, start, end: start + mark.textContent.length, text: mark.textContent });
        }
      }
      return merged.map((part) => `${part.kind} ${part.text}`);
    });
    assert.deepEqual(parts, [
      'comment R: a remark 😀', 'routine cm-pilot-defines *START',
      'instruction T', 'colon :', 'text Grüße 😀 ', 'variable $NAME', 'text , ', 'variable #N',
      'instruction T', 'paren (', 'variable #N', 'operator >', 'number 1', 'paren )', 'colon :',
      'text many',
      'instruction A', 'colon :', 'variable cm-pilot-defines $NAME',
      'instruction M', 'colon :', 'text oui', 'text non',
      'instruction C', 'colon :', 'variable cm-pilot-defines #N', 'operator =', 'variable #N',
      'operator +', 'number 1',
      'instruction J', 'conditioner N', 'colon :', 'routine *START',
      'instruction U', 'colon :', 'routine *START',
      'colon :', 'text go on',
    ]);
  });

  // A lesson to move around in: a label, a routine, a variable made by an A:.
  const ROUTINES = '*START\nT:Hello $NAME\nA: $NAME\nU: *SUB\nJ: *START\nE:\n*SUB\nT:in $NAME\nE:\n';
  const tokenOf = (kind, text, nth = 0) => page.locator(`.cm-pilot-${kind}`, { hasText: text }).nth(nth);

  test("a hover says what the library says of the part under the mouse", async () => {
    await setLesson(page, ROUTINES);
    await checked(page);
    const hover = async (part) => {
      await part.hover();
      const tip = page.locator('.cm-pilot-hover');
      await tip.waitFor();
      const text = await tip.textContent();
      await page.mouse.move(0, 0);
      await tip.waitFor({ state: 'detached' });
      return text;
    };
    assert.match(await hover(tokenOf('instruction', 'T')), /^`T:text`: types the text/);
    assert.match(await hover(tokenOf('routine', '*SUB')), /line 7/);
    // From the keyboard, said in the line under the editor.
    await page.focus('#editor');
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+K');
    await page.keyboard.press('Control+I');
    await page.waitForFunction(() => /^`T:text`: types the text/
      .test(document.getElementById('editor-note').textContent));
  });

  test('completion offers the labels after a jump, and takes one', async () => {
    await setLesson(page, ROUTINES);
    await checked(page);
    await page.focus('#editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('J: *S');
    const options = page.locator('.cm-tooltip-autocomplete li');
    await options.first().waitFor();
    assert.deepEqual(await options.allTextContents(), ['*STARTlabel, line 1', '*SUBroutine, line 7']);
    await page.keyboard.press('Enter');
    assert.equal(await lessonText(page), `${ROUTINES}J: *START`);
  });

  test('F12 and Ctrl+click go to a label\'s line; F2 renames everywhere, or says why not',
    async () => {
      await setLesson(page, ROUTINES);
      await checked(page);
      await tokenOf('routine', '*SUB').click();
      await page.keyboard.press('F12');
      await page.waitForFunction(() => document.getElementById('editor-box').shadowRoot
        .getElementById('editor').selectedText() === '*SUB');
      assert.equal(await page.$eval('#editor', (e) => e.lessonText().slice(0, e.selectionFrom())),
        ROUTINES.slice(0, ROUTINES.indexOf('\n*SUB') + 1));
      await tokenOf('label', '*START', 1).click({ modifiers: ['Control'] });
      await page.waitForFunction(() => document.getElementById('editor-box').shadowRoot
        .getElementById('editor').selectionFrom() === 0);
      // F2 on a variable: every place that names it, in one change that Ctrl+Z takes back.
      await tokenOf('variable', '$NAME', 2).click();
      await page.keyboard.press('F2');
      const field = page.locator('.cm-pilot-rename input');
      await field.waitFor();
      assert.equal(await field.inputValue(), '$NAME');
      await field.fill('$WHO');
      await field.press('Enter');
      await field.waitFor({ state: 'detached' });
      assert.equal(await lessonText(page), ROUTINES.replaceAll('$NAME', '$WHO'));
      assert.equal(await page.textContent('#editor-note'), 'Renamed in 3 places.');
      await page.keyboard.press('Control+Z');
      assert.equal(await lessonText(page), ROUTINES);
      // Where nothing can be renamed, the library's reason is said.
      await tokenOf('instruction', 'E').click();
      await page.keyboard.press('F2');
      await page.waitForFunction(() => /rename/.test(document.getElementById('editor-note').textContent) &&
        !/^Renamed/.test(document.getElementById('editor-note').textContent));
      assert.equal(await page.locator('.cm-pilot-rename').count(), 0);
    });

  test("a lesson's carriage returns, tabs and NUL bytes stay in its text", async () => {
    const lesson = 'T:one\r\nT:\ttwo\rthree\nR:a\u0000b\n';
    await setLesson(page, lesson);
    assert.equal(await lessonText(page), lesson);
    // Shown, not hidden: each is a special character of its own.
    assert.equal(await page.locator('.cm-specialChar').count(), 3);
  });

  test('axe-core finds nothing serious with the editor focused and a finding shown',
    async () => {
      await setLesson(page, MISSPELT);
      await checked(page);
      await page.focus('#editor');
      await page.hover('.cm-lintRange.cm-pilot-error');
      await page.locator('.cm-tooltip-lint').waitFor();
      const results = await new AxeBuilder({ page }).analyze();
      const found = results.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
      assert.deepEqual(found.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target)
        .join(', ')})`), []);
    });
});
