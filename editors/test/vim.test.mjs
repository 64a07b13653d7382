// The Vim files in a real Vim, headless, installed as a package: filetype detection, the
// filetype plugin's options, and the syntax group at every character of the tricky lines
// and of every example lesson.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { LESSON_PLACES, TRICKY_LINES } from './cases.mjs';
import { complaints, mismatches, openingsOtherThanStatements } from './lib/expect.mjs';
import { EXAMPLES, FIXTURES, exampleLessons } from './lib/paths.mjs';
import { parseFindings } from './lib/findings.mjs';
import { quickfixFor, quickfixOf, syntaxOf } from './lib/vim.mjs';

describe('Vim', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'pilot-vim-cases-'));
  const tricky = join(scratch, 'tricky.pil');
  writeFileSync(tricky, `${TRICKY_LINES.map(({ line }) => line).join('\n')}\n`);
  const notALesson = join(scratch, 'notes.txt');
  writeFileSync(notALesson, 'T:not a lesson\n');
  const lessons = exampleLessons().map((name) => join(EXAMPLES, name));
  const { files, messages } = syntaxOf([tricky, notALesson, ...lessons]);

  test('loads the files without a message', () => {
    // only the file-read notices, no error message of any kind
    assert.deepEqual(messages.split('\n').filter((line) => line && !/^".*" \d+L, \d+B$/.test(line)), []);
  });

  test('detects *.pil as pilot and nothing else', () => {
    assert.equal(files[tricky].filetype, 'pilot');
    assert.equal(files[tricky].syntax, 'pilot');
    assert.notEqual(files[notALesson].filetype, 'pilot');
  });

  test('the filetype plugin makes R: the comment and :make run pilot-check', () => {
    assert.equal(files[tricky].commentstring, 'R: %s');
    assert.equal(files[tricky].makeprg, 'pilot-check --no-color --columns=bytes %:S');
    assert.match(files[tricky].errorformat, /^%f:%l:%c: %trror: %m,/);
  });

  test('g:pilot_check_program names the pilot-check that :make runs', () => {
    const commands = ["let g:pilot_check_program = '/opt/my tools/pilot-check'"];
    const { files: withProgram } = syntaxOf([tricky], { commands });
    assert.equal(withProgram[tricky].makeprg, "'/opt/my tools/pilot-check' --no-color --columns=bytes %:S");
  });

  test('tricky lines', async (t) => {
    for (const [index, { line, expect }] of TRICKY_LINES.entries()) {
      await t.test(JSON.stringify(line), () => assert.deepEqual(mismatches(files[tricky].lines[index], expect), []));
    }
  });

  test('errors show as Error and warnings as WarningMsg', () => {
    const shownAs = { error: new Set(), warning: new Set() };
    for (const chars of files[tricky].lines) {
      for (const { category, shownAs: shown } of chars) shownAs[category]?.add(shown);
    }
    assert.deepEqual([...shownAs.error], ['Error']);
    assert.deepEqual([...shownAs.warning], ['WarningMsg']);
  });

  test('example lessons: no error, no warning, every line a statement', async (t) => {
    for (const file of lessons) {
      await t.test(file.slice(EXAMPLES.length + 1), () => {
        assert.deepEqual(complaints(files[file].lines), []);
        assert.deepEqual(openingsOtherThanStatements(files[file].lines), []);
      });
    }
  });

  test('example lessons: chosen places', () => {
    for (const { file, line, expect } of LESSON_PLACES) {
      assert.deepEqual(mismatches(files[join(EXAMPLES, file)].lines[line - 1], expect), [], `${file}:${line}`);
    }
  });

  test("the errorformat reads pilot-check's findings and nothing else", () => {
    const saved = join(FIXTURES, 'pilot-check-output.txt');
    const items = quickfixOf(join(FIXTURES, 'findings.pil'), { errorfile: saved });
    assert.deepEqual(items, quickfixFor(parseFindings(readFileSync(saved, 'utf8'))));
  });
});
