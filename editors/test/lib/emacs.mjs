// Emacs's pilot-mode in a batch Emacs (emacs/faces.el): each file's mode and the category of
// every character, and what the mode does with comments, M-x compile and eglot.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { EDITORS, FIXTURES } from './paths.mjs';

const EMACS_TIMEOUT_MS = 60_000;
export const noEmacs = spawnSync('emacs', ['--version']).status === 0 ? false : 'no emacs on PATH (Debian: apt-get install emacs-nox)';

// The faces of pilot-mode, as the table's categories.
const CATEGORY = {
  'pilot-instruction': 'instruction', 'pilot-conditioner': 'conditioner', 'pilot-colon': 'colon',
  'pilot-paren': 'paren', 'pilot-operator': 'operator', 'pilot-number': 'number', 'pilot-variable': 'variable',
  'pilot-label': 'label', 'pilot-text': 'text', 'pilot-comment': 'comment', '': 'plain',
};

export function emacsOf(files) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-emacs-mode-'));
  const out = join(dir, 'out.json');
  const run = spawnSync('emacs', ['--batch', '-L', join(EDITORS, 'emacs'), '-l', 'pilot-mode', '-l', join(EDITORS, 'test', 'emacs', 'faces.el'), ...files], {
    encoding: 'utf8',
    timeout: EMACS_TIMEOUT_MS,
    env: { ...process.env, HOME: dir, PILOT_EMACS_OUT: out, PILOT_EMACS_COMPILATION: join(FIXTURES, 'pilot-check-output.txt') },
  });
  assert.equal(run.status, 0, run.stderr);
  const result = JSON.parse(readFileSync(out, 'utf8'));
  const byFile = {};
  for (const { file, mode, lines } of result.files) {
    byFile[file] = { mode, lines: lines.map((chars) => chars.map(([char, face]) => ({ char, category: CATEGORY[face] ?? face }))) };
  }
  return { ...result, files: byFile };
}

