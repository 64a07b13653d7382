// The TextMate grammar in the real TextMate engine: the tricky lines of the table, every
// example lesson, and the generated files against their source.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { grammarJson, grammarPlist, JSON_PATH, PLIST_PATH } from '../textmate/grammar.mjs';
import { LESSON_PLACES, TRICKY_LINES } from './cases.mjs';
import { complaints, mismatches, openingsOtherThanStatements } from './lib/expect.mjs';
import { EXAMPLES, exampleLessons } from './lib/paths.mjs';
import { loadGrammar } from './lib/textmate.mjs';

test('the grammar files are what editors/textmate/grammar.mjs makes (run it after a change)', () => {
  assert.equal(readFileSync(JSON_PATH, 'utf8'), grammarJson(), JSON_PATH);
  assert.equal(readFileSync(PLIST_PATH, 'utf8'), grammarPlist(), PLIST_PATH);
});

for (const [form, path] of [['JSON', JSON_PATH], ['property list', PLIST_PATH]]) {
  describe(`the grammar as a ${form}`, async () => {
    const grammar = await loadGrammar(path);

    test('tricky lines', async (t) => {
      // all in one text, as an editor sees them, so that no line colours the next
      const lines = grammar.tokenize(TRICKY_LINES.map(({ line }) => line).join('\n'));
      for (const [index, { line, expect }] of TRICKY_LINES.entries()) {
        await t.test(JSON.stringify(line), () => assert.deepEqual(mismatches(lines[index], expect), []));
      }
    });

    test('example lessons: no error, no warning, every line a statement', async (t) => {
      for (const name of exampleLessons()) {
        await t.test(name, () => {
          const lines = grammar.tokenize(readFileSync(join(EXAMPLES, name), 'utf8'));
          assert.deepEqual(complaints(lines), []);
          assert.deepEqual(openingsOtherThanStatements(lines), []);
        });
      }
    });

    test('example lessons: chosen places', () => {
      for (const { file, line, expect } of LESSON_PLACES) {
        const lines = grammar.tokenize(readFileSync(join(EXAMPLES, file), 'utf8'));
        assert.deepEqual(mismatches(lines[line - 1], expect), [], `${file}:${line}`);
      }
    });
  });
}
