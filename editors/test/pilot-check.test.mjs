// Vim's :make and the VS Code problem matcher with the real pilot-check, on a lesson with
// known findings. pilot-check is taken from $PILOT_CHECK, by default build/pilot-check;
// without it these tests are skipped.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { before, describe, test } from 'node:test';
import { isFinding, parseFindings } from './lib/findings.mjs';
import { FIXTURES } from './lib/paths.mjs';
import { PILOT_CHECK } from './lib/native.mjs';
import { matchProblem } from './lib/problem-matcher.mjs';
import { quickfixFor, quickfixOf } from './lib/vim.mjs';

const CHECK_TIMEOUT_MS = 30_000;
const skip = existsSync(PILOT_CHECK)
  ? false
  : `no pilot-check at ${PILOT_CHECK}: build it, or set PILOT_CHECK to its path`;

describe('with the real pilot-check', () => {
  let scratch;
  let lesson;
  let output;

  before(() => {
    if (skip) return;
    // the lesson in a folder of its own, and pilot-check on PATH under its own name
    scratch = mkdtempSync(join(tmpdir(), 'pilot-check-'));
    lesson = join(scratch, 'findings.pil');
    copyFileSync(join(FIXTURES, 'findings.pil'), lesson);
    mkdirSync(join(scratch, 'bin'));
    symlinkSync(PILOT_CHECK, join(scratch, 'bin', 'pilot-check'));
    // both streams in one, in the order written, as :make and a VS Code task read them
    const run = spawnSync('sh', ['-c', 'exec "$0" --no-color findings.pil 2>&1', PILOT_CHECK], {
      cwd: scratch, encoding: 'utf8', timeout: CHECK_TIMEOUT_MS,
    });
    if (run.error) throw run.error;
    output = run.stdout;
  });

  test('reports the missing colon and the unknown statement of the lesson', { skip }, () => {
    const errors = parseFindings(output).filter(({ severity }) => severity === 'error');
    assert.deepEqual([3, 4].filter((line) => !errors.some((finding) => finding.line === line)), [], output);
  });

  test('Vim :make fills the quickfix list with exactly its findings', { skip }, () => {
    const env = { PATH: `${join(scratch, 'bin')}${delimiter}${process.env.PATH}` };
    assert.deepEqual(quickfixOf(lesson, { env }), quickfixFor(parseFindings(output)));
  });

  test('Vim :make lands on the place of a finding behind an accented letter', { skip }, () => {
    // `$X` is character 10 of the line and byte 11: the quickfix list counts bytes
    const line = 'T:O\u00f9 est $X ?';
    const accents = join(scratch, 'accents.pil');
    writeFileSync(accents, `${line}\n`);
    const env = { PATH: `${join(scratch, 'bin')}${delimiter}${process.env.PATH}` };
    const [item] = quickfixOf(accents, { env });
    assert.equal(item.line, 1);
    assert.equal(Buffer.from(line).subarray(item.column - 1).toString().slice(0, 2), '$X');
  });

  test('the VS Code problem matcher reads exactly its findings', { skip }, () => {
    const lines = output.split('\n');
    assert.deepEqual(lines.map(matchProblem).filter(Boolean), parseFindings(output));
    assert.deepEqual(lines.filter((line) => !isFinding(line) && matchProblem(line)), []);
  });
});
