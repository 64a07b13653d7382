// Vim with ALE as the client, when both are installed (Debian: vim vim-ale, which
// .ci/editors.sh installs): the configuration of docs/editors.md as the user's vimrc, the
// findings at pilot-check's places in bytes, go to definition and rename.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { EDITORS } from '../lib/paths.mjs';
import { checkNative } from '../lib/native.mjs';
import { PILOT_LSP, skip as noServer } from './client.mjs';
import { ACCENTED_LESSON as LESSON, documentedBlock } from './documented.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const VIM_TIMEOUT_MS = 60_000;
const probe = spawnSync('vim', ['-Nu', 'NONE', '-i', 'NONE', '-es', '+packadd ale', '+exe (exists(":ALEInfo") ? "qa!" : "cq!")']);
const noAle = probe.status === 0 ? false : 'no Vim with ALE (Debian: apt-get install vim vim-ale)';

test('Vim with ALE shows the findings at their places, goes to a label and renames', { skip: noServer || noAle }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-ale-'));
  const lesson = join(dir, 'lecon.pil');
  const out = join(dir, 'out.json');
  writeFileSync(lesson, LESSON);
  // The user's Vim: editors/vim as a package, the documented configuration in the vimrc,
  // pilot-lsp on the PATH.
  mkdirSync(join(dir, 'pack', 'pilot', 'start'), { recursive: true });
  symlinkSync(join(EDITORS, 'vim'), join(dir, 'pack', 'pilot', 'start', 'pilot'));
  writeFileSync(join(dir, 'vimrc'), `set packpath^=${dir}\nfiletype plugin on\nsyntax on\n${documentedBlock('**The language server in Vim**', 'vim')}`);
  mkdirSync(join(dir, 'bin'));
  symlinkSync(PILOT_LSP, join(dir, 'bin', 'pilot-lsp'));
  const run = spawnSync('vim', ['-Nu', join(dir, 'vimrc'), '-i', 'NONE', '-es', '-S', join(here, 'vim_ale.vim'), 'lecon.pil'], {
    cwd: dir,
    encoding: 'utf8',
    timeout: VIM_TIMEOUT_MS,
    env: {
      ...process.env,
      PATH: `${join(dir, 'bin')}:${process.env.PATH}`,
      PILOT_VIM_OUT: out,
      PILOT_VIM_JUMP_LINE: '4', PILOT_VIM_JUMP_COL: '6',  // on *QUESTION of "U: *QUESTION"
      PILOT_VIM_NEW_NAME: 'ASK',
    },
  });
  const result = JSON.parse(readFileSync(out, 'utf8'));
  assert.equal(result.problem, undefined, `${result.problem}\n${run.stderr}`);
  assert.equal(result.filetype, 'pilot');

  // The findings of pilot-check -W all (the configuration's warnings) at the same places, in
  // bytes as Vim counts them; ALE's end column is the last byte of the place.
  const findings = checkNative(lesson, ['--columns=bytes', '-W', 'all']);
  const place = (list) => list.map((f) => `${f.line}:${f.col}-${f.end_col} ${f.type} ${f.code}`).sort();
  const type = { error: 'E', warning: 'W', note: 'I' };
  assert.deepEqual(place(result.findings), place(findings.map((f) => ({
    line: f.line, col: f.column, end_col: f.end_column - 1, type: type[f.severity], code: f.rule,
  }))));
  assert.ok(findings.some((f) => f.rule === 'undefined-variable' && f.line === 3));  // $NON, behind "Très" and "Ça"

  assert.deepEqual(result.definition, [7, 1]);
  assert.deepEqual(result.lines, LESSON.replaceAll('*QUESTION', '*ASK').split('\n').slice(0, -1));
});
