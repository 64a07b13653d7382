// dap-mode in Emacs as the client, when both are installed (Debian: emacs-nox elpa-dap-mode;
// .ci/editors.sh installs them, and fails on a skipped test): the configuration of docs/editors.md as the
// user's, driven headless through a stop on entry, a step over, into and out of a routine.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { EDITORS } from '../lib/paths.mjs';
import { documentedBlock } from '../lsp/documented.mjs';
import { PILOT_DAP, skip as noAdapter } from './client.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const EMACS_TIMEOUT_MS = 60_000;
const probe = spawnSync('emacs', ['--batch', '--eval', '(progn (package-activate-all) (kill-emacs (if (locate-library "dap-mode") 0 1)))']);
const noEmacs = probe.status === 0 ? false : 'no Emacs with dap-mode (Debian: apt-get install emacs-nox elpa-dap-mode)';

const LESSON = 'R: steps\nC: #N = 1\n*TOP\nU: *TWICE\nT:#N\nE:\n*TWICE\nT:twice\nE:\n';

test('dap-mode in Emacs stops on entry and steps over, into and out of a routine', { skip: noAdapter || noEmacs }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-dap-emacs-'));
  mkdirSync(join(dir, 'home'));
  mkdirSync(join(dir, 'bin'));
  symlinkSync(PILOT_DAP, join(dir, 'bin', 'pilot-dap'));
  const config = `(package-activate-all)\n${documentedBlock('## Emacs', 'elisp')}\n${documentedBlock('### Emacs (dap-mode)', 'elisp')}`;
  writeFileSync(join(dir, 'config.el'), config);
  writeFileSync(join(dir, 'lesson.pil'), LESSON);
  const out = join(dir, 'out.txt');
  const run = spawnSync('emacs', ['--batch', '-l', join(dir, 'config.el'), '-l', join(here, 'emacs.el')], {
    cwd: dir,
    encoding: 'utf8',
    timeout: EMACS_TIMEOUT_MS,
    // pilot-mode where an install puts it: a folder on the load-path (docs/editors.md's Emacs).
    env: { ...process.env, HOME: join(dir, 'home'), PATH: `${join(dir, 'bin')}:${process.env.PATH}`, EMACSLOADPATH: `${join(EDITORS, 'emacs')}:`, PILOT_EMACS_OUT: out, PILOT_EMACS_LESSON: join(dir, 'lesson.pil') },
  });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(readFileSync(out, 'utf8'), 'lesson@2\nlesson@4\n*TWICE@8\nlesson@5\n');
});
