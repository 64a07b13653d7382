// The Vim files in a real Vim, headless: installed as a package the way a user installs
// them (pack/*/start), with filetype plugins and syntax on, and nothing else loaded.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { categoryOfGroup } from './categories.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const VIM_FILES = resolve(here, '..', '..', 'vim');
const VIM_TIMEOUT_MS = 30_000;

// A packpath holding editors/vim as the start package "pilot".
export function makePackpath() {
  const root = mkdtempSync(join(tmpdir(), 'pilot-vim-'));
  mkdirSync(join(root, 'pack', 'pilot', 'start'), { recursive: true });
  symlinkSync(VIM_FILES, join(root, 'pack', 'pilot', 'start', 'pilot'));
  return root;
}

// Runs Vim on the files with the script, which writes its findings as JSON to
// $PILOT_VIM_OUT; returns them parsed.
// Commands run before the files are loaded, as a vimrc would, come in commands.
export function runVim(script, files, { env = {}, cwd, commands = [] } = {}) {
  const packpath = makePackpath();
  const out = join(packpath, 'out.json');
  execFileSync(
    'vim',
    ['-Nu', 'NONE', '-i', 'NONE', '-es',
      '--cmd', `set packpath^=${packpath}`, '--cmd', 'packloadall',
      '--cmd', 'filetype plugin on', '--cmd', 'syntax on',
      ...commands.flatMap((command) => ['--cmd', command]),
      '-S', script, ...files],
    { cwd, env: { ...process.env, ...env, PILOT_VIM_OUT: out }, stdio: ['ignore', 'pipe', 'pipe'], timeout: VIM_TIMEOUT_MS },
  );
  return JSON.parse(readFileSync(out, 'utf8'));
}

// Every file with its options and, per line, a list of { char, group, shownAs, category }.
export function syntaxOf(files, { commands } = {}) {
  const result = runVim(join(here, '..', 'vim', 'dump_syntax.vim'), files, { commands });
  if (result.exception) throw new Error(`Vim: ${result.exception}`);
  const byFile = {};
  for (const file of files) {
    const dumped = result.files[file];
    const lines = readFileSync(file, 'utf8').split('\n');
    byFile[file] = {
      ...dumped,
      lines: lines.map((line, index) => {
        const groups = dumped.lines[index] ?? [];
        // Vim counts bytes, the table counts characters
        const chars = [];
        let byte = 0;
        for (const char of line) {
          const [group, shownAs] = groups[byte] ?? ['', ''];
          chars.push({ char, group, shownAs, category: categoryOfGroup(group) });
          byte += Buffer.byteLength(char);
        }
        return chars;
      }),
    };
  }
  return { files: byFile, messages: result.messages };
}

// The quickfix list after :make on the lesson (run in its folder, with the environment
// given), or after reading saved findings from errorfile with the lesson open.
export function quickfixOf(lesson, { errorfile = '', env = {} } = {}) {
  const result = runVim(join(here, '..', 'vim', 'run_make.vim'), [basename(lesson)], {
    cwd: dirname(lesson),
    env: { ...env, PILOT_VIM_ERRORFILE: errorfile },
  });
  if (result.exception) throw new Error(`Vim: ${result.exception}`);
  return result.items;
}

// What a quickfix list must hold for the findings of lib/findings.mjs.
export const quickfixFor = (findings) =>
  findings.map(({ file, line, column, severity, message }) => ({
    file, line, column, type: severity[0], text: message, valid: 1,
  }));
