// The letters that begin a statement have one list, in the library (src/base/statement.h);
// every editor and the guide are held to it here: for each letter of the alphabet, in either
// case, a line that begins with it is an instruction, a remark or no statement in the TextMate
// grammar, the Vim syntax and Emacs's pilot-mode as in the list, and the guide's table of
// instructions has a line for each letter and for no other.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { JSON_PATH, PLIST_PATH } from '../textmate/grammar.mjs';
import { emacsOf, noEmacs } from './lib/emacs.mjs';
import { statementLetters } from './lib/letters.mjs';
import { REPO } from './lib/paths.mjs';
import { loadGrammar } from './lib/textmate.mjs';
import { syntaxOf } from './lib/vim.mjs';

const LETTERS = statementLetters();
const ALPHABET = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].flatMap((c) => [c, c.toLowerCase()]);
const lines = ALPHABET.map((c) => `${c}:x`);

// What the list makes of a line that begins with `c`, in the editors' categories.
function expected(c, other) {
  const entry = LETTERS.find(({ letter }) => letter === c.toUpperCase());
  if (!entry) return other;
  return entry.kind === 'remark' ? 'comment' : 'instruction';
}

test('the list is read', () => {
  assert.ok(LETTERS.some(({ kind }) => kind === 'instruction') && LETTERS.some(({ kind }) => kind === 'remark'));
});

test('the TextMate grammar, both forms: its instructions, named by what they do', async () => {
  for (const path of [JSON_PATH, PLIST_PATH]) {
    const grammar = await loadGrammar(path);
    const tokens = grammar.tokenize(lines.join('\n'));
    ALPHABET.forEach((c, i) => assert.equal(tokens[i][0].category, expected(c, 'error'), `${path}: ${c}:x`));
    for (const { letter, kind, name } of LETTERS) {
      if (kind !== 'instruction') continue;
      const [first] = grammar.tokenize(`${letter}:x`)[0];
      assert.ok(first.scopes.includes(`meta.instruction.${name}.pilot`), `${letter}: ${first.scopes.join(' ')}`);
    }
  }
});

test('the Vim syntax', () => {
  const file = join(mkdtempSync(join(tmpdir(), 'pilot-letters-')), 'letters.pil');
  writeFileSync(file, `${lines.join('\n')}\n`);
  const { files } = syntaxOf([file]);
  ALPHABET.forEach((c, i) => assert.equal(files[file].lines[i][0].category, expected(c, 'error'), `${c}:x`));
});

test("Emacs's pilot-mode", { skip: noEmacs }, () => {
  const file = join(mkdtempSync(join(tmpdir(), 'pilot-letters-')), 'letters.pil');
  writeFileSync(file, `${lines.join('\n')}\n`);
  const { files } = emacsOf([file]);
  // The mode leaves what is no statement to the checker's diagnostics.
  ALPHABET.forEach((c, i) => assert.equal(files[file].lines[i][0].category, expected(c, 'plain'), `${c}:x`));
});

test("the guide's table of instructions", () => {
  const guide = readFileSync(join(REPO, 'docs', 'language.md'), 'utf8');
  const table = guide.slice(guide.indexOf('## The instructions')).split('\n\n')[1];
  const starts = table.split('\n').slice(2).map((row) => /^\| `(.)/.exec(row)[1]);
  assert.deepEqual(starts, [...LETTERS.map(({ letter }) => letter), '*', ':']);
});
