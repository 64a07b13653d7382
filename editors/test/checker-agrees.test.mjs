// The marks of the editor grammars held to the checker: the table of lines that both grammars
// and Vim's syntax are tested on (cases.mjs) marks a line with an error, a warning, both or
// neither, and pilot-check must report the same of that line, as a lesson holds it: after a
// question's A: and M:, its variables created before it, the labels it names as it names them
// after it. The checker's rules about a whole lesson (its paths, its variables' lives, its
// keywords as a set) are its own: a grammar sees one line.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { TRICKY_LINES } from './cases.mjs';
import { PILOT_CHECK, checkNative } from './lib/native.mjs';
import { existsSync } from 'node:fs';

// What a grammar cannot see on one line.
const LESSON_RULES = new Set([
  'undefined-variable', 'undefined-on-some-paths', 'yn-before-match', 'stale-match', 'continuation-line',
  'duplicate-label', 'unreachable', 'yn-after-jump', 'fall-into-routine', 'routine-no-end', 'jump-to-routine',
  'routine-left-by-jump', 'retry-loop', 'endless-loop', 'loop-counter', 'nesting-depth', 'recursion',
  'keyword-case', 'keyword-upper-case', 'keyword-overlap', 'number-overflow', 'quotient-multiplied',
  'division-precedence', 'divide-by-zero', 'match-replaced', 'match-unconditional', 'right-answer-loop',
  'accept-namesake',
  'match-before-accept', 'accept-number',
]);

// The label a J: or U: line names, or null: its text behind the colon less the first character.
function labelNamed(line) {
  const found = /^[ \t]*[JjUu][^:]*:(.*)$/.exec(line);
  return found ? found[1].slice(1) : null;
}

// The line in a lesson that gives it what it needs, and the line's number there.
function framed(line) {
  const before = ['A:', 'M: x'];
  for (const [name] of line.matchAll(/[$#][A-Za-z_][A-Za-z0-9_]{0,17}(?![A-Za-z0-9_])/g)) {
    const creation = name[0] === '#' ? `C: ${name} = 1` : `C: ${name}=x`;
    if (!before.includes(creation)) before.push(creation);
  }
  const after = ['E:'];
  const label = labelNamed(line);
  if (label && /^[ \t]*\*/.test(label)) after.push(label, 'E:');
  return { text: [...before, line, ...after].join('\n') + '\n', number: before.length + 1 };
}

const severities = (list) => [...new Set(list)].sort().join(' ') || 'none';

test('the grammars mark a line as pilot-check reports it', { skip: existsSync(PILOT_CHECK) ? false : `no pilot-check at ${PILOT_CHECK}` }, async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-agrees-'));
  for (const [index, { line, expect, checkerGap }] of TRICKY_LINES.entries()) {
    await t.test(JSON.stringify(line), () => {
      const { text, number } = framed(line);
      const file = join(dir, `line${index}.pil`);
      writeFileSync(file, text);
      const reported = checkNative(file, ['-W', 'all'])
        .filter((f) => f.line === number && !LESSON_RULES.has(f.rule))
        // A grammar has two marks: a note stands with the warnings.
        .map((f) => (f.severity === 'error' ? 'error' : 'warning'));
      const marked = expect.map(([, category]) => category).filter((c) => c === 'error' || c === 'warning');
      if (checkerGap) {
        // A trap the grammars mark that the checker does not report yet: said so here, and
        // held, so that the table changes when the checker learns it.
        assert.equal(severities(reported), 'none', `the checker reports it now: take out checkerGap (${checkerGap})`);
        return;
      }
      assert.equal(severities(reported), severities(marked), text);
    });
  }
});
