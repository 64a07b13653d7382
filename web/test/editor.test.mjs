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
    const lesson = 'R: a remark 😀\n*START\nT:Grüße 😀 $NAME, #N\nTY(#N > 1):many\n' +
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
      'remark R: a remark 😀', 'label *START',
      'letter T', 'variable $NAME', 'variable #N',
      'letter T', 'conditioner Y(#N > 1)',
      'letter A', 'variable-set $NAME',
      'letter M', 'keywords  oui non',
      'letter C', 'variable-set #N', 'variable #N',
      'letter J', 'conditioner N', 'label-use *START',
      'letter U', 'label-use *START',
      'letter :',
    ]);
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
