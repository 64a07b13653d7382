// The checker in the page: its findings beside the editor's lines and listed below, the same
// as pilot-check prints for the same lesson, checked again as the lesson is typed.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { ROOT, checkNative, lessonText, playLesson, selectedText, setLesson, usePlayground }
  from './helpers.mjs';

const SEVERITY_WORDS = { error: 'Error', warning: 'Warning', note: 'Note' };
const EXAMPLES = readdirSync(join(ROOT, 'examples')).filter((name) => name.endsWith('.pil')).sort();

// The checker's findings listed below the editor: [{ text, notes: [text] }].
function checkFindings(page) {
  return page.$$eval('#check-findings li', (items) => items.map((item) => ({
    text: item.querySelector('.finding').textContent,
    notes: [...item.querySelectorAll('.finding-note')].map((b) => b.textContent),
  })));
}

// The markers in the gutter: { line: severity }.
function markers(page) {
  return page.$$eval('.marker', (all) =>
    Object.fromEntries(all.map((m) => [m.dataset.line, m.className.replace('marker ', '')])));
}

// How the page lists what pilot-check --format=json gives.
function listed(json) {
  return json.map((f) => ({
    text: `Line ${f.line}, column ${f.column}: ${SEVERITY_WORDS[f.severity]}: ${f.message} [${f.rule}]`,
    notes: f.notes.map((n) => `Line ${n.line}, column ${n.column}: Note: ${n.message}`),
  }));
}

// The markers the page gives pilot-check's findings: the most severe on each line.
function markedLines(json) {
  const order = ['fatal', 'error', 'warning', 'note'];
  const marks = {};
  for (const f of json) {
    const known = marks[f.line];
    if (!known || order.indexOf(f.severity) < order.indexOf(known)) marks[f.line] = f.severity;
  }
  return marks;
}

async function checked(page) {
  await page.waitForSelector('#check-status[data-state="done"]');
  return checkFindings(page);
}

describe("the checker's findings in the page", () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test('a jump to a missing label is marked on its line with pilot-check\'s message', async () => {
    const lesson = 'T:Here we go\nJ:*END\nT:never\n';
    await setLesson(page, lesson);
    const shown = await checked(page);
    const native = checkNative(lesson);
    assert.equal(native.status, 1);
    assert.deepEqual(shown, listed(native.json));
    assert.equal(native.json[0].rule, 'label-not-found');
    // The message is the one pilot-check prints on the same line and column.
    const message = shown[0].text.replace(/^Line 2, column 3: Error: /, '');
    assert.ok(native.text.startsWith(`lesson.pil:2:3: error: ${message}\n`), native.text);
    assert.deepEqual(await markers(page), markedLines(native.json));
    assert.equal((await markers(page))[2], 'error');
    assert.match(await page.textContent('#check-status'), /The checker finds 1 error\b/);
    // The finding is reached from the keyboard and takes the cursor to its line.
    await page.focus('#check-findings li .finding');
    await page.keyboard.press('Enter');
    assert.equal(await selectedText(page), 'J:*END');
    // The interpreter's own report of a run is shown beside it, as before.
    await playLesson(page);
    assert.deepEqual(await page.$$eval('#run-findings li .finding',
      (all) => all.map((b) => b.textContent)),
    ["Line 2: Fatal error: Label 'END' not found in program"]);
    assert.deepEqual(await markers(page), { ...markedLines(native.json), 2: 'fatal' });
    // Each list is under its own heading, right after its own count or note.
    assert.deepEqual(await page.$$eval('#check-findings, #run-findings', (lists) => lists.map((list) => ({
      heading: list.parentElement.querySelector('h3').textContent,
      before: [...list.parentElement.querySelectorAll('h3 ~ p:not([hidden])')].map((p) => p.textContent),
      sources: [...new Set([...list.children].map((item) => item.dataset.source))],
    }))), [
      { heading: "The checker's findings", before: ['The checker finds 1 error, 1 warning.'], sources: ['check'] },
      { heading: "The last run's reports", before: [], sources: ['run'] },
    ]);
  });

  test('every example lesson shows what pilot-check finds in it', async () => {
    for (const name of EXAMPLES) {
      await page.getByRole('button', { name, exact: true }).click();
      const lesson = readFileSync(join(ROOT, 'examples', name), 'utf8');
      assert.equal(await lessonText(page), lesson, name);
      assert.deepEqual(await checked(page), listed(checkNative(lesson).json), name);
    }
    // A clean lesson shows no findings.
    await page.getByRole('button', { name: 'capitals.pil', exact: true }).click();
    assert.deepEqual(await checked(page), []);
    assert.deepEqual(await markers(page), {});
    assert.equal(await page.isVisible('#check-findings'), false);
    assert.match(await page.textContent('#check-status'), /nothing to report/);
  });

  test('two findings on one line are listed in pilot-check\'s order, the gutter showing the ' +
    'more severe', async () => {
    const lesson = 'T:a\nE:\nJ: *FINISH\n';
    await setLesson(page, lesson);
    const native = checkNative(lesson).json;
    assert.deepEqual(native.map((f) => [f.line, f.severity]), [[3, 'warning'], [3, 'error']]);
    assert.deepEqual(await checked(page), listed(native));
    assert.deepEqual(await markers(page), { 3: 'error' });
  });

  test('a text that is no lesson is said to be one, in pilot-check\'s words', async () => {
    const text = 'T:a\u0000b\n';
    await setLesson(page, text);
    assert.deepEqual(await checked(page), []);
    const native = checkNative(text);
    assert.equal(native.status, 2);
    const why = native.errors.replace(/^pilot-check: lesson\.pil: /, '').trimEnd();
    assert.notEqual(why, native.errors.trimEnd());
    assert.equal(await page.textContent('#check-status'), `The checker cannot read this lesson: it ${why}.`);
  });

  test('the lesson is checked again as it is typed', async () => {
    await setLesson(page, 'T:Hello\n');
    assert.deepEqual(await checked(page), []);
    await page.focus('#editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('U: *LATER\n');
    const shown = await checked(page);
    assert.deepEqual(shown, listed(checkNative('T:Hello\nU: *LATER\n').json));
    assert.ok(shown.some((f) => /^Line 2, column \d+: Error: .*\[label-not-found\]$/.test(f.text)),
      JSON.stringify(shown));
    await page.keyboard.type('*LATER\nT:later\nE:\n');
    // The checker's findings follow the text: while it is checked again, they are not marked
    // as older than it.
    assert.equal(await page.isVisible('#findings-stale'), false);
    const fixed = 'T:Hello\nU: *LATER\n*LATER\nT:later\nE:\n';
    assert.equal(await lessonText(page), fixed);
    assert.deepEqual(await checked(page), listed(checkNative(fixed).json));
    assert.equal((await markers(page))[2], undefined);
  });
});
