// The letters that begin a statement, read from their one list in the library
// (src/base/statement.h, STATEMENT_LETTERS), for the tests that hold the editors to it.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from './paths.mjs';

// [{ letter: 'T', kind: 'instruction', name: 'type' }, ...], in the list's order.
export function statementLetters() {
  const header = readFileSync(join(REPO, 'src', 'base', 'statement.h'), 'utf8');
  const list = /STATEMENT_LETTERS\[\] = \{([\s\S]*?)\n\};/.exec(header);
  if (!list) throw new Error('src/base/statement.h has no STATEMENT_LETTERS');
  return [...list[1].matchAll(/\{'([A-Z])', statement_kind::(\w+), "(\w+)"\}/g)]
    .map(([, letter, kind, name]) => ({ letter, kind, name }));
}
