// web/page/app.js: the playground page: the editor, the examples, Run and Stop, the pane,
// Share, and the checker's findings and the interpreter's reports beside the lesson's lines.
import { Checker } from './checker.js';
import { LessonEditor } from './editor.js';
import { examples } from './examples.js';
import { LESSON_LIMITS, fitsLesson } from './lesson_size.js';
import { ReportScanner, editorLines } from './reports.js';
import { Runner } from './runner.js';
import { hasLesson, lessonFragment, lessonFromFragment } from './share.js';
import { Terminal } from './terminal.js';

const DRAFT_KEY = 'pilot-playground-draft';
const FIRST_LESSON = 'capitals.pil';
// Links longer than this are cut by some mail and chat programs.
const LONG_LINK_CHARS = 8000;
// The lesson is checked again once the teacher has stopped typing this long (ms).
const CHECK_DELAY_MS = 300;
// The file name the checker's findings give.
const LESSON_NAME = 'lesson.pil';

const $ = (id) => document.getElementById(id);
$('no-script').hidden = true;

const editor = new LessonEditor({
  textarea: $('editor'),
  gutter: document.querySelector('.gutter'),
  numbers: $('numbers'),
  markers: $('markers'),
  lists: { check: $('check-findings'), run: $('run-findings') },
  note: $('findings-stale'),
});
const terminal = new Terminal({ pane: $('pane'), screen: $('screen'), tail: $('tail') });
const status = $('status');

let scanner = null;      // reads the reports of the run going on
let runLesson = '';      // the text the run going on was started with
let inputClosed = false;

// The page's message (a link or a text it refused), until the next one or `clearMessage`.
function showMessage(text) {
  $('load-message').textContent = text;
  $('load-message').hidden = false;
}
function clearMessage() {
  $('load-message').hidden = true;
}

function setStatus(state, text) {
  status.dataset.state = state;
  status.textContent = text;
}

function showRunFindings(findings) {
  const map = findings.length > 0 ? editorLines(runLesson) : [];
  const onEditor = findings.map((f) => ({ ...f, line: map[f.line - 1] ?? f.line }));
  editor.setFindings('run', onEditor);
  $('findings-empty').hidden = onEditor.length > 0;
  $('findings-empty').textContent = 'The last run made no reports.';
}

// ---- the checker ----
function countWords(findings) {
  const words = [];
  for (const [severity, one, many] of [['error', 'error', 'errors'],
    ['warning', 'warning', 'warnings'], ['note', 'note', 'notes']]) {
    const count = findings.filter((f) => f.severity === severity).length;
    if (count > 0) words.push(`${count} ${count === 1 ? one : many}`);
  }
  return words.join(', ');
}

// The status line is read out when its text changes, so "checking" shows in its state only.
function setCheckStatus(state, text = null) {
  $('check-status').dataset.state = state;
  if (text !== null) $('check-status').textContent = text;
}

const checker = new Checker(LESSON_NAME, {
  checked: (text, findings, problem) => {
    if (text !== editor.text) return;  // the check of the newer text is on its way
    editor.setFindings('check', findings.map((f) => ({
      line: f.line, column: f.column, severity: f.severity, message: `${f.message} [${f.rule}]`,
      notes: f.notes, source: 'check',
    })));
    const counts = countWords(findings);
    setCheckStatus('done', problem ? `The checker cannot read this lesson: it ${problem}.`
      : counts ? `The checker finds ${counts}.` : 'The checker finds nothing to report.');
  },
  failed: (message) => setCheckStatus('failed', `The checker failed (${message}).`),
});

let checkTimer = null;
function checkNow() {
  clearTimeout(checkTimer);
  checkTimer = null;
  setCheckStatus('checking');
  checker.check(editor.text);
}
function checkSoon() {
  clearTimeout(checkTimer);
  setCheckStatus('checking');
  checkTimer = setTimeout(checkNow, CHECK_DELAY_MS);
}
editor.onChange(checkSoon);

// A paste, a drop or a key that would make the lesson larger than the page takes is refused.
$('editor').addEventListener('beforeinput', (event) => {
  if (!event.inputType.startsWith('insert')) return;
  const area = event.target;
  const inserted = event.inputType === 'insertLineBreak' ? '\n'
    : event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
  const after = area.value.slice(0, area.selectionStart) + inserted +
    area.value.slice(area.selectionEnd);
  if (fitsLesson(after)) return;
  event.preventDefault();
  showMessage(`That was not put in: the lesson would be larger than a lesson may be here ` +
    `(${LESSON_LIMITS}). The pilot command runs larger lessons.`);
});

// A new text in the editor: the old reports are gone.
function loadLesson(text, undoable = true) {
  editor.setText(text, undoable);
  checkNow();
  $('findings-empty').hidden = false;
  $('findings-empty').textContent = "The interpreter's reports of the last run appear here.";
}

function setRunning(running) {
  $('run').disabled = running;
  $('stop').disabled = !running;
  $('answer').disabled = !running || inputClosed;
  $('close-input').disabled = !running || inputClosed;
  if (!running) $('pane').classList.remove('waiting');
}

// Focus must not be left on a control that has just been disabled.
function keepFocus() {
  if (document.activeElement === document.body || document.activeElement?.disabled) {
    $('run').focus();
  }
}

const runner = new Runner({
  version: (text) => { $('version').textContent = `(interpreter: ${text})`; },
  output: (text, skipped) => {
    terminal.write(text, skipped);
    const known = scanner.current().length;
    scanner.add(text);
    if (scanner.current().length !== known) showRunFindings(scanner.current());
  },
  waiting: () => {
    $('pane').classList.add('waiting');
    setStatus('waiting', 'Waiting for your answer.');
  },
  ended: ({ status: exitStatus, lastLine, runMs }) => {
    showRunFindings(scanner.finish(lastLine));
    setRunning(false);
    keepFocus();
    status.dataset.exitStatus = String(exitStatus);
    status.dataset.runMs = runMs.toFixed(1);
    const how = exitStatus === 0 ? 'The lesson ended' : 'The lesson ended with an error';
    setStatus('ended', `${how}: exit status ${exitStatus}.`);
  },
  crashed: (message) => {
    setRunning(false);
    keepFocus();
    setStatus('crashed', `The interpreter failed (${message}). Run the lesson again, or reload the page.`);
  },
});

function run() {
  if (runner.running) return;
  terminal.clear();
  scanner = new ReportScanner();
  runLesson = editor.text;
  checkNow();
  inputClosed = false;
  delete status.dataset.exitStatus;
  delete status.dataset.runMs;
  runner.start(runLesson, $('trace').checked);
  setRunning(true);
  setStatus('running', 'Running.');
  $('answer').value = '';
  $('answer').focus();
}

function stop() {
  if (!runner.stop()) return;
  setRunning(false);
  terminal.remark('\n(stopped)\n');
  setStatus('stopped', 'Stopped: the lesson did not come to its end.');
  $('run').focus();
}

function sendAnswer() {
  const field = $('answer');
  const answer = field.value;
  field.value = '';
  terminal.echo(answer + '\n');
  runner.send(answer + '\n');
  $('pane').classList.remove('waiting');
  setStatus('running', 'Running.');
}

// As at a terminal: what is typed so far goes to the lesson, then the input ends.
function closeInput() {
  if (!runner.running || inputClosed) return;
  const field = $('answer');
  const rest = field.value;
  field.value = '';
  terminal.echo(rest + '^D\n');
  runner.send(rest);
  runner.closeInput();
  inputClosed = true;
  setRunning(true);
  $('pane').classList.remove('waiting');
  setStatus('running', 'Running; the input is closed.');
  keepFocus();
}

$('answer').addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && !event.isComposing) {
    event.preventDefault();
    sendAnswer();
  } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();  // the browser's bookmark key
    closeInput();
  }
});
document.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    run();
  }
});
$('run').addEventListener('click', run);
$('stop').addEventListener('click', stop);
$('close-input').addEventListener('click', closeInput);

// ---- examples ----
for (const example of examples) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = example.name;
  button.addEventListener('click', () => {
    loadLesson(example.text);
    saveDraft();
  });
  $('examples').append(button);
}

// ---- the draft, the address and Share ----
function saveDraft() {
  try {
    localStorage.setItem(DRAFT_KEY, editor.text);
  } catch {
    // Storage may be off or full; the lesson stays in the editor all the same.
  }
  // The address no longer holds this lesson: reloading must not bring back the old one.
  if (hasLesson(location.hash)) history.replaceState(null, '', location.pathname + location.search);
}
editor.onChange(saveDraft);

$('share').addEventListener('click', async () => {
  const fragment = await lessonFragment(editor.text);
  history.replaceState(null, '', fragment);
  const link = location.href;
  $('share-box').hidden = false;
  $('share-link').value = link;
  $('share-link').focus();
  $('share-link').select();
  $('share-note').textContent = link.length > LONG_LINK_CHARS
    ? `The lesson is in the link itself, ${link.length.toLocaleString('en')} characters long: ` +
      'some programs cut links that long.'
    : 'The lesson is in the link itself.';
});
$('copy-link').addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText($('share-link').value);
    $('share-note').textContent = 'Copied.';
  } catch {
    $('share-link').select();
    $('share-note').textContent = 'Copying was refused; the link is selected: press Ctrl+C.';
  }
});

async function loadFromAddress(undoable = true) {
  clearMessage();
  if (!hasLesson(location.hash)) return false;
  try {
    loadLesson(await lessonFromFragment(location.hash), undoable);
    return true;
  } catch (error) {
    showMessage(error.message);
    return false;
  }
}
window.addEventListener('hashchange', () => loadFromAddress());

async function loadFirstLesson() {
  if (await loadFromAddress(false)) return;
  let draft = null;
  try {
    draft = localStorage.getItem(DRAFT_KEY);
  } catch {
    draft = null;
  }
  const first = examples.find((e) => e.name === FIRST_LESSON) ?? examples[0];
  loadLesson(draft ?? first.text, false);
}
loadFirstLesson().then(() => {
  document.body.dataset.ready = 'true';
  $('run').focus();
});
