// Emacs's pilot-mode (editors/emacs/pilot-mode.el) in a batch Emacs (Debian: emacs-nox, which
// .ci/editors.sh installs): its colours held to the table the grammars are held to
// (cases.mjs), what the checker marks left to eglot's diagnostics; every example lesson; R: as
// the comment; M-x compile running pilot-check and reading its findings; eglot knowing it.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { LESSON_PLACES, TRICKY_LINES } from './cases.mjs';
import { colourMismatches, openingsOtherThanStatements } from './lib/expect.mjs';
import { parseFindings } from './lib/findings.mjs';
import { emacsOf, noEmacs } from './lib/emacs.mjs';
import { EXAMPLES, FIXTURES, exampleLessons } from './lib/paths.mjs';

describe('Emacs pilot-mode', { skip: noEmacs }, () => {
  const scratch = mkdtempSync(join(tmpdir(), 'pilot-emacs-cases-'));
  const tricky = join(scratch, 'tricky.pil');
  writeFileSync(tricky, `${TRICKY_LINES.map(({ line }) => line).join('\n')}\n`);
  const lessons = exampleLessons().map((name) => join(EXAMPLES, name));
  const emacs = noEmacs ? null : emacsOf([tricky, ...lessons]);

  test('the tricky lines, as the grammars colour them', async (t) => {
    assert.equal(emacs.files[tricky].mode, 'pilot-mode');
    for (const [index, { line, expect }] of TRICKY_LINES.entries()) {
      await t.test(JSON.stringify(line), () => assert.deepEqual(colourMismatches(emacs.files[tricky].lines[index], expect), []));
    }
  });

  test('example lessons: every line a statement, and the chosen places', () => {
    for (const file of lessons) assert.deepEqual(openingsOtherThanStatements(emacs.files[file].lines), [], file);
    for (const { file, line, expect } of LESSON_PLACES) {
      assert.deepEqual(colourMismatches(emacs.files[join(EXAMPLES, file)].lines[line - 1], expect), [], `${file}:${line}`);
    }
  });

  test('R: makes a remark of any line, and goes again', () => {
    assert.equal(emacs.commented, 'R: T:Hello\nR:   J: *END\n');
    assert.equal(emacs.uncommented, 'T:Hello\n  J: *END\n');
  });

  test("M-x compile runs pilot-check on the lesson and reads each of its findings", () => {
    assert.equal(emacs.compile, 'pilot-check --no-color tricky.pil');
    const type = { error: 2, warning: 1, note: 0 };
    const saved = parseFindings(readFileSync(join(FIXTURES, 'pilot-check-output.txt'), 'utf8'));
    assert.deepEqual(emacs.compilation, saved.map((f) => [f.file, f.line, f.column, type[f.severity]]));
  });

  test('eglot starts pilot-lsp for a lesson', () => {
    assert.equal(emacs.eglot, '("pilot-lsp")');
  });
});
