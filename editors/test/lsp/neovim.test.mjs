// A real editor as the client: Debian's Neovim (0.7), headless, with its built-in LSP client
// attached to pilot-lsp: the diagnostics at pilot-check's places, go to definition, rename.
// First as a user sets it up: editors/vim as a package, the configuration of docs/editors.md
// as init.lua, pilot-lsp on the PATH; then with UTF-8 offered.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { EDITORS } from '../lib/paths.mjs';
import { PILOT, checkNative } from '../lib/native.mjs';
import { runInTerminal, screenText, userEnvironment } from '../lib/terminal.mjs';
import { PILOT_LSP, skip as noServer } from './client.mjs';
import { ACCENTED_LESSON as LESSON, TEACHER_LESSON, documentedBlock } from './documented.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const NVIM_TIMEOUT_MS = 60_000;
const noNeovim = spawnSync('nvim', ['--version']).status === 0 ? false : 'no nvim on PATH (Debian: apt-get install neovim)';

for (const utf8 of [false, true]) {
  test(`Neovim shows the findings at their places, goes to a label and renames (${utf8 ? 'UTF-8' : 'UTF-16'})`, { skip: noServer || noNeovim }, () => {
    const dir = mkdtempSync(join(tmpdir(), 'pilot-nvim-'));
    const lesson = join(dir, 'lecon.pil');
    const out = join(dir, 'out.json');
    writeFileSync(lesson, LESSON);
    // The user's Neovim: its data and configuration folders, and pilot-lsp on its PATH.
    mkdirSync(join(dir, 'data', 'nvim', 'site', 'pack', 'pilot', 'start'), { recursive: true });
    symlinkSync(join(EDITORS, 'vim'), join(dir, 'data', 'nvim', 'site', 'pack', 'pilot', 'start', 'pilot'));
    mkdirSync(join(dir, 'config', 'nvim'), { recursive: true });
    writeFileSync(join(dir, 'config', 'nvim', 'init.lua'), documentedBlock('## Neovim', 'lua'));
    mkdirSync(join(dir, 'bin'));
    symlinkSync(PILOT_LSP, join(dir, 'bin', 'pilot-lsp'));
    const options = utf8 ? ['-u', 'NONE'] : [];
    const run = spawnSync('nvim', ['--headless', ...options, '-i', 'NONE', '-n', `+luafile ${join(here, 'neovim.lua')}`, lesson], {
      cwd: dir,
      encoding: 'utf8',
      timeout: NVIM_TIMEOUT_MS,
      env: {
        ...process.env,
        XDG_DATA_HOME: join(dir, 'data'),
        XDG_CONFIG_HOME: join(dir, 'config'),
        XDG_STATE_HOME: join(dir, 'state'),
        PATH: `${join(dir, 'bin')}:${process.env.PATH}`,
        PILOT_LSP,
        PILOT_NVIM_OUT: out,
        PILOT_NVIM_JUMP_LINE: '4', PILOT_NVIM_JUMP_COL: '5',        // on *QUESTION of "U: *QUESTION"
        PILOT_NVIM_LABEL: 'ASK',                                   // its "*" added by the server
        PILOT_NVIM_VARIABLE_LINE: '2', PILOT_NVIM_VARIABLE_COL: '4', // on $NOM of "A: $NOM"
        PILOT_NVIM_VARIABLE: '$NAME',
        PILOT_NVIM_UTF8: utf8 ? '1' : '0',
      },
    });
    const result = JSON.parse(readFileSync(out, 'utf8'));
    assert.equal(result.problem, null, `${result.problem}\n${run.stderr}`);
    assert.equal(result.encoding, utf8 ? 'utf-8' : 'utf-16');

    // The same findings as pilot-check -W all prints, at the same places (pilot-check counts
    // columns in characters, Neovim's diagnostics in bytes).
    const findings = checkNative(lesson, ['-W', 'all']);
    const severity = { error: 1, warning: 2, note: 3 };
    const place = (list) => list.map((f) => `${f.line}:${f.col}-${f.end_col} ${f.severity} ${f.code}`).sort();
    const lines = LESSON.split('\n');
    const byteColumn = (line, column) => Buffer.byteLength(Array.from(lines[line - 1]).slice(0, column - 1).join(''));
    assert.deepEqual(place(result.diagnostics), place(findings.map((f) => ({
      line: f.line - 1, col: byteColumn(f.line, f.column), end_col: byteColumn(f.line, f.end_column),
      severity: severity[f.severity], code: f.rule,
    }))));
    assert.ok(findings.some((f) => f.rule === 'undefined-variable' && f.line === 3));  // $NON, behind "Très" and "Ça"

    // From "U: *QUESTION" to the line "*QUESTION" (line 7), cursor at its start.
    assert.deepEqual(result.definition, [7, 0]);
    // Every mention renamed, nothing else.
    assert.deepEqual(result.lines, LESSON.replaceAll('*QUESTION', '*ASK').replaceAll('$NOM', '$NAME').split('\n').slice(0, -1));
  });
}

// The same configuration with Neovim in a terminal, typed at as a teacher types: the notes
// beside their findings, the lenses, K's hover, gd, a label completed behind "J: " with one
// blank, a refused rename with its reason and no code in front, the fixes with Fix all, and
// the first line's lens running the lesson.
test('Neovim, configured as documented, in a terminal', { skip: noServer || noNeovim }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-nvim-term-'));
  const home = join(dir, 'home');
  mkdirSync(join(home, '.local', 'share', 'nvim', 'site', 'pack', 'pilot', 'start'), { recursive: true });
  symlinkSync(join(EDITORS, 'vim'), join(home, '.local', 'share', 'nvim', 'site', 'pack', 'pilot', 'start', 'pilot'));
  mkdirSync(join(home, '.config', 'nvim'), { recursive: true });
  writeFileSync(join(home, '.config', 'nvim', 'init.lua'), documentedBlock('## Neovim', 'lua'));
  mkdirSync(join(dir, 'bin'));
  symlinkSync(PILOT_LSP, join(dir, 'bin', 'pilot-lsp'));
  symlinkSync(PILOT, join(dir, 'bin', 'pilot'));
  writeFileSync(join(dir, 'lecon.pil'), TEACHER_LESSON);
  const at = (line, column) => `${line}G${column}|`;
  const { steps, problem } = runInTerminal({
    command: ['nvim', 'lecon.pil'],
    cwd: dir,
    env: userEnvironment(home, join(dir, 'bin')),
    cols: 240,
    steps: [
      { until: 'did you mean `\\*QUESTION`' },                                  // 0 a note, beside its line
      { until: 'Run this lesson' },                                             // 1 the lenses
      { keys: `${at(3, 28)}K`, until: 'is a text variable' },                   // 2
      { keys: `\\<Esc>${at(4, 5)}gd`, cursor_moves: true },                     // 3
      { keys: `${at(2, 5)}\\<F2>`, until: 'New Name' },
      { keys: '\\<C-u>MON NOM\\r', until: 'cannot rename' },                     // 5
      { keys: `\\r${at(10, 5)}\\<F4>`, until: 'Fix all safe' },                   // 6
      { keys: '\\<Esc>', until: '' },
      { keys: `${at(6, 1)}oJ: \\<C-x>\\<C-o>`, until: 'J: \\*QUESTION' },         // 8
      { keys: `\\<C-y>\\<Esc>:call writefile(getline(1, '$'), 'lines.txt')\\r`, file: 'lines.txt' },
      { keys: 'u1G\\<F5>', until: 'Bonjour, élève' },                          // 10 the lesson runs
    ],
  });
  const screens = steps.map(screenText);
  assert.equal(problem, null, `${problem}\n${screens.at(-1)}`);
  assert.match(screens[1], /^ *T:Bonjour, élève ! +Run this lesson/m);
  assert.match(screens[1], /^ *\*QUESTION +1 call/m);
  assert.deepEqual(steps[3].cursor.slice(0, 1), [7]);
  assert.match(screens[5], /LSP\[pilot-lsp\] pilot-lsp cannot rename this: a variable's name holds no blanks/);
  assert.doesNotMatch(screens[5], /-32803/);
  assert.match(screens[6], /Replace `Paris,paris` with `Paris paris`/);
  assert.equal(readFileSync(join(dir, 'lines.txt'), 'utf8').split('\n')[6], 'J: *QUESTION');
});
