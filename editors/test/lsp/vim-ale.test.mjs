// Vim with ALE as a teacher sets them up (Debian: vim vim-ale, which .ci/editors.sh installs):
// editors/vim installed as docs/editors.md says, its ALE block alone as ~/.vimrc, Vim run in a
// terminal and typed at. Each fault a teacher met has its step: the filetype, the findings at
// pilot-check's places with their notes, K's hover in plain text, gd's jump on the screen at
// once, a label completed behind "J: " with one blank, a refused rename with its reason, the
// fixes with Fix all.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { EDITORS } from '../lib/paths.mjs';
import { checkNative } from '../lib/native.mjs';
import { runInTerminal, screenText, userEnvironment } from '../lib/terminal.mjs';
import { PILOT_LSP, skip as noServer } from './client.mjs';
import { TEACHER_LESSON as LESSON, documentedBlock } from './documented.mjs';

const probe = spawnSync('vim', ['-Nu', 'NONE', '-i', 'NONE', '-es', '+packadd ale', '+exe (exists(":ALEInfo") && has("terminal") ? "qa!" : "cq!")']);
const noAle = probe.status === 0 ? false : 'no Vim with ALE (Debian: apt-get install vim vim-ale)';

// What the user typed to have Vim write something down: an Ex command and Enter.
const write = (expression, file) => `:call writefile(${expression}, '${file}')\\r`;

test('Vim with ALE, configured as documented, in a terminal', { skip: noServer || noAle }, () => {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-ale-'));
  const home = join(dir, 'home');
  // editors/vim as the documented package, the documented block as the whole vimrc.
  mkdirSync(join(home, '.vim', 'pack', 'pilot', 'start'), { recursive: true });
  symlinkSync(join(EDITORS, 'vim'), join(home, '.vim', 'pack', 'pilot', 'start', 'pilot'));
  writeFileSync(join(home, '.vimrc'), documentedBlock('**The language server in Vim**', 'vim'));
  mkdirSync(join(dir, 'bin'));
  symlinkSync(PILOT_LSP, join(dir, 'bin', 'pilot-lsp'));
  const lesson = join(dir, 'lecon.pil');
  writeFileSync(lesson, LESSON);
  const at = (line, column) => `${line}G${column}|`;
  const { steps, problem } = runInTerminal({
    // CursorHold, which would redraw the screen at last, never comes during the test.
    command: ['vim', '--cmd', 'set updatetime=600000', 'lecon.pil'],
    cwd: dir,
    env: userEnvironment(home, join(dir, 'bin')),
    cols: 240,  // room for the messages beside their lines
    steps: [
      { until: '>>' },                                                            // 0 the findings' signs
      { keys: write("[&filetype, json_encode(g:ale_buffer_info[bufnr('')].loclist)]", 'state.txt'), file: 'state.txt' },
      { keys: `${at(4, 5)}gd`, until: ' 7,1 ' },                                    // 2 *QUESTION, on the screen
      { keys: `${at(3, 28)}K`, until: 'is a text variable' },                       // 3 the hover of $NON
      { keys: ':pclose\\r', until: 'pclose' },
      { keys: `${at(2, 5)}\\<F2>`, until: 'New name' },
      { keys: '\\<C-u>MON NOM\\r', until: 'first blank' },                           // 6 the reason
      { keys: ':pclose\\r', until: 'pclose' },
      { keys: `${at(10, 5)}\\<F4>`, until: 'Fix all safe' },                         // 8 the fixes
      { keys: '\\<Esc>', until: '' },
      { keys: `${at(6, 1)}oJ: \\<C-x>\\<C-o>`, until: 'J: \\*QUESTION' },             // 10 completed
      { keys: `\\<C-y>\\<Esc>${write("getline(1, '$')", 'lines.txt')}`, file: 'lines.txt' },
    ],
  });
  const screens = steps.map(screenText);
  assert.equal(problem, null, `${problem}\n${screens.at(-1)}`);

  // The filetype, from the vimrc alone; the findings of pilot-check -W all at their places in
  // bytes, as Vim counts them (ALE's end column is the place's last byte), with their notes.
  const [filetype, loclist] = readFileSync(join(dir, 'state.txt'), 'utf8').split('\n');
  assert.equal(filetype, 'pilot');
  const findings = checkNative(lesson, ['--columns=bytes', '-W', 'all']);
  const type = { error: 'E', warning: 'W', note: 'I' };
  const place = (list) => list.map((f) => `${f.lnum}:${f.col}-${f.end_col} ${f.type} ${f.code} ${f.text}`).sort();
  assert.deepEqual(place(JSON.parse(loclist)), place(findings.map((f) => ({
    lnum: f.line, col: f.column, end_col: f.end_column - 1, type: type[f.severity], code: f.rule,
    text: [f.message, ...f.notes.map((n) => n.message)].join(' '),  // ALE joins the message's lines
  }))));
  assert.match(screens[0], /QUESTON.*did you mean `\*QUESTION`\?/);
  // A hover in plain text, as ALE asks for it: no Markdown's marks.
  assert.doesNotMatch(screens[3], /\*\*|```/);
  // The rename refused with its reason; the fixes offered with Fix all.
  assert.match(screens[6], /a variable's name holds no blanks/);
  assert.match(screens[8], /Replace `Paris,paris` with `Paris paris`/);
  // One blank behind the colon, as the teacher typed it.
  assert.equal(readFileSync(join(dir, 'lines.txt'), 'utf8').split('\n')[6], 'J: *QUESTION');
});
