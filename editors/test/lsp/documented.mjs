// The configurations of docs/editors.md, as a user copies them, and a lesson to try them on.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from '../lib/paths.mjs';

// The first block fenced as `language` after the text `from` in docs/editors.md.
export function documentedBlock(from, language) {
  const guide = readFileSync(join(REPO, 'docs', 'editors.md'), 'utf8');
  const at = guide.indexOf(from);
  assert.ok(at >= 0, `docs/editors.md has ${from}`);
  const block = new RegExp('```' + language + '\\n([\\s\\S]*?)```').exec(guide.slice(at));
  assert.ok(block, `docs/editors.md has a ${language} block after ${from}`);
  return block[1];
}

// A lesson with accented letters before its mistakes, so that columns in bytes, in characters
// and in UTF-16 differ; the label *QUESTION on line 7 is reached from line 4.
export const ACCENTED_LESSON = [
  'T:Bonjour, élève ! Comment t\'appelles-tu ?',
  'A: $NOM',
  'T:Très bien, $NOM. Ça va, $NON ?',
  'U: *QUESTION',
  'JY:*FÉLICITATIONS',
  'E:',
  '*QUESTION',
  'T:Où est la tour Eiffel ?',
  'A:',
  'M: Paris paris PARIS',
  'E:',
  '',
].join('\n');

// A lesson as a teacher meets it in an editor: accented text before the places, a finding with
// a note ("did you mean"), one with a safe fix, a routine called once.
export const TEACHER_LESSON = [
  'T:Bonjour, élève !',            // 1
  'A: $NOM',                      // 2
  'T:Très bien, $NOM. Ça va, $NON ?',  // 3 $NON is created nowhere
  'U: *QUESTION',                 // 4
  'T:Au revoir, $NOM.',           // 5
  'E:',                           // 6
  '*QUESTION',                    // 7
  'T:Où est la tour Eiffel ?',    // 8
  'A:',                           // 9
  'M: Paris,paris',               // 10 keyword-comma, a safe fix
  'TY:Bravo !',                   // 11
  'JN: *QUESTON',                 // 12 label-not-found: did you mean `*QUESTION`?
  'E:',                           // 13
  '',
].join('\n');
