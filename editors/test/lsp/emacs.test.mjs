// Emacs with eglot as the client (Debian: emacs-nox elpa-eglot, which .ci/editors.sh
// installs): the configuration of docs/editors.md as the user's, pilot-mode where an install
// puts it (a folder on the load-path), the diagnostics at their places, M-. and a rename.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { EDITORS } from '../lib/paths.mjs';
import { PILOT_LSP, skip as noServer } from './client.mjs';
import { documentedBlock } from './documented.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const EMACS_TIMEOUT_MS = 60_000;
const probe = spawnSync('emacs', ['--batch', '--eval', "(progn (package-activate-all) (kill-emacs (if (locate-library \"eglot\") 0 1)))"]);
const noEmacs = probe.status === 0 ? false : 'no Emacs with eglot (Debian: apt-get install emacs-nox elpa-eglot)';

const LESSON = [
  'T:Bonjour, élève !',
  'A: $NOM',
  'T:Très bien, $NOM. Ça va, $NON ?',
  'U: *QUESTION',
  'E:',
  '*QUESTION',
  'T:Où est la tour Eiffel ?',
  'E:',
  '',
].join('\n');

test('Emacs with eglot shows the findings, goes to a label and renames', { skip: noServer || noEmacs }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-emacs-'));
  mkdirSync(join(dir, 'home'));
  mkdirSync(join(dir, 'bin'));
  symlinkSync(PILOT_LSP, join(dir, 'bin', 'pilot-lsp'));
  writeFileSync(join(dir, 'config.el'), documentedBlock('## Emacs', 'elisp'));
  writeFileSync(join(dir, 'lesson.pil'), LESSON);
  const out = join(dir, 'out.json');
  const run = spawnSync('emacs', ['--batch', '-l', join(dir, 'config.el'), '-l', join(here, 'emacs.el')], {
    cwd: dir,
    encoding: 'utf8',
    timeout: EMACS_TIMEOUT_MS,
    env: {
      ...process.env,
      HOME: join(dir, 'home'),
      PATH: `${join(dir, 'bin')}:${process.env.PATH}`,
      EMACSLOADPATH: `${join(EDITORS, 'emacs')}:`,  // as site-lisp, the system's folders after it
      PILOT_EMACS_OUT: out,
    },
  });
  assert.equal(run.status, 0, run.stderr);
  const result = JSON.parse(readFileSync(out, 'utf8'));
  assert.equal(result.mode, 'pilot-mode');
  // $NON, behind "Très" and "Ça": its column in characters, as Emacs counts them.
  assert.deepEqual(result.diagnostics, [[2, 26]]);
  assert.deepEqual(result.definition, [5, 0]);
  assert.equal(result.text, LESSON.replaceAll('*QUESTION', '*ASK').replaceAll('$NOM', '$NAME'));
});
