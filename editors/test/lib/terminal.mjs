// An editor run as a user runs it, in a terminal: a headless Vim (terminal.vim) starts it in
// its own terminal, types each step's keys and waits for the screen to show what the step
// expects. The editor reads its user's configuration as it would: from a home folder made for
// the test, with pilot-lsp on its PATH.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const RUN_TIMEOUT_MS = 120_000;

// Runs `command` (an array) in a terminal of `rows` by `cols` in `cwd` with `env` (all of it:
// nothing of this process's environment is passed but what is given); `steps` as
// terminal.vim takes them. Returns {steps, problem}.
export function runInTerminal({ command, cwd, env, steps, rows = 24, cols = 100 }) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-term-'));
  const plan = join(dir, 'plan.json');
  const out = join(dir, 'out.json');
  // Through env -i, so that nothing of the terminal's Vim (its VIMRUNTIME, say) reaches it.
  const clean = ['env', '-i', ...Object.entries(env).map(([name, value]) => `${name}=${value}`), ...command];
  writeFileSync(plan, JSON.stringify({ command: clean, cwd, env: {}, rows, cols, steps }));
  const run = spawnSync('vim', ['-Nu', 'NONE', '-i', 'NONE', '-es', '-S', join(here, 'terminal.vim')], {
    encoding: 'utf8',
    timeout: RUN_TIMEOUT_MS,
    env: { ...process.env, PILOT_TERM_PLAN: plan, PILOT_TERM_OUT: out },
  });
  let result;
  try {
    result = JSON.parse(readFileSync(out, 'utf8'));
  } catch {
    return { steps: [], problem: `the terminal's Vim wrote nothing: ${run.status} ${run.stderr}` };
  }
  return result;
}

// A screen as one text, for messages and matches.
export const screenText = (step) => step.screen.join('\n');

// What a user's environment needs and no more: a home, a terminal, a locale that reads UTF-8,
// and a PATH with the test's pilot-lsp before the system's folders.
export function userEnvironment(home, bin, extra = {}) {
  return {
    HOME: home,
    PATH: `${bin}:/usr/local/bin:/usr/bin:/bin`,
    TERM: 'xterm-256color',
    LANG: 'C.UTF-8',
    LC_ALL: 'C.UTF-8',
    ...extra,
  };
}
