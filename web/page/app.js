// web/page/app.js: the playground page: the editor, the teacher's lesson, the examples and a
// link's lesson apart from it, files opened, dropped and saved, Run and Stop, the pane, Share,
// and the checker's findings and the interpreter's reports beside the lesson's lines.
import { Checker } from './checker.js';
import { DebugPanel } from './debug_panel.js';
import { DebugRunner } from './debug_runner.js';
import { LessonEditor } from './editor.js';
import { examples } from './examples.js';
import { downloadLearnerPage } from './export.js';
import { readLessonFile, saveLessonFile } from './lesson_files.js';
import { LESSON_LIMITS, charColumnOfByte } from './lesson_size.js';
import { DEFAULT_NAME, LessonShelf, exampleName, exampleView } from './lessons.js';
import { hasLesson, lessonFragment, lessonFromFragment } from './share.js';
import { Terminal } from './terminal.js';

// The teacher's lesson starts as a copy of this example.
const FIRST_LESSON = 'capitals.pil';
// Links longer than this are cut by some mail and chat programs.
const LONG_LINK_CHARS = 8000;
// The lesson is checked again once the teacher has stopped typing this long (ms).
const CHECK_DELAY_MS = 300;

const $ = (id) => document.getElementById(id);
$('no-script').hidden = true;

// The library's answers about the lesson, through the checker's worker (made below).
const assistant = { ask: (...question) => checker.ask(...question) };
const editor = new LessonEditor({
  parent: $('editor-box'),
  assistant,
  announce: (text) => { $('editor-note').textContent = text; },
  lists: { check: $('check-findings'), run: $('run-findings') },
  note: $('findings-stale'),
  // A paste, a drop or a key that would make the lesson larger than the page takes.
  refused: () => showMessage('That was not put in: the lesson would be larger than a lesson ' +
    `may be here (${LESSON_LIMITS}). The pilot command runs larger lessons.`),
  // tabindex: a contenteditable is focusable without it, but checkers of a scrolled region's
  // keyboard access (axe-core) look for it.
  attributes: { id: 'editor', 'aria-label': 'Lesson text', 'aria-describedby': 'editor-keys',
    tabindex: '0' },
});
// For the page's tests and benchmarks: the text, the text selected, a text put in as a paste
// puts it in, and one put in whatever its size (as no teacher can: a benchmark's workload).
Object.assign(editor.view.contentDOM, {
  lessonText: () => editor.text,
  selectedText: () => editor.selectedText(),
  selectionFrom: () => editor.view.state.selection.main.from,
  pasteLesson: (text) => editor.paste(text),
  showLesson: (text) => editor.setText(text, false),
});
const terminal = new Terminal({ pane: $('pane'), screen: $('screen'), tail: $('tail') });
const status = $('status');

let runReports = [];     // the reports of the run going on, as findings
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

// The module's reports ({ fatal, message, line, column }: the editor's line, 0 for none, and
// the byte it starts from on that line of the lesson that ran) as findings of the editor.
function addRunReports(reports, untold) {
  for (const report of reports) {
    if (report.line === 0) continue;
    runReports.push({ line: report.line, severity: report.fatal ? 'fatal' : 'error',
      message: report.message, source: 'run',
      column: report.column > 1 ? charColumnOfByte(runLesson, report.line, report.column) : undefined });
  }
  if (untold > 0) {
    $('reports-untold').hidden = false;
    $('reports-untold').textContent = `The run made ${untold.toLocaleString('en')} more ` +
      'reports, which are neither listed nor marked.';
  }
  showRunFindings();
}

function showRunFindings() {
  editor.setFindings('run', runReports);
  $('findings-empty').hidden = runReports.length > 0;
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

const checker = new Checker({
  checked: (text, { findings, fixes, problem, tokens, kinds }) => {
    if (text !== editor.text) return;  // the check of the newer text is on its way
    editor.setTokens(tokens, kinds);
    const fixOf = new Map(fixes.map((fix) => [fix.finding, fix]));
    editor.setFindings('check', findings.map((f) => ({ ...f, fix: fixOf.get(f.finding) })));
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

// A new text in the editor: the old reports are gone.
function loadLesson(text, undoable = true) {
  editor.setText(text, undoable);
  checkNow();
  $('findings-empty').hidden = false;
  $('findings-empty').textContent = "The interpreter's reports of the last run appear here.";
  $('reports-untold').hidden = true;
}

function setRunning(running) {
  $('run').disabled = running;
  $('debug').disabled = running;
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

const runner = new DebugRunner({
  version: (text) => { $('version').textContent = `(interpreter: ${text})`; },
  output: (text, skipped) => terminal.write(text, skipped),
  reports: addRunReports,
  waiting: () => {
    $('pane').classList.add('waiting');
    setStatus('waiting', 'Waiting for your answer.');
  },
  ended: ({ status: exitStatus, runMs }) => {
    showRunFindings();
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

// Runs the lesson, under the debugger when `debug`.
function run(debug = false) {
  if (runner.running) return;
  terminal.clear();
  runReports = [];
  $('reports-untold').hidden = true;
  runLesson = editor.text;
  checkNow();
  inputClosed = false;
  delete status.dataset.exitStatus;
  delete status.dataset.runMs;
  if (debug) debugPanel.start(runLesson, $('trace').checked);
  else runner.start(runLesson, $('trace').checked);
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
    run(event.shiftKey);
  }
});
$('run').addEventListener('click', () => run());
$('debug').addEventListener('click', () => run(true));
const debugPanel = new DebugPanel({ mount: $('debug-panel'), editor, runner, setStatus,
  debugButton: $('debug') });
$('stop').addEventListener('click', stop);
$('close-input').addEventListener('click', closeInput);

// ---- the lessons shown: the teacher's own, the examples, a link's ----
let storage = null;
try {
  storage = window.localStorage;
} catch {
  storage = null;  // storage is off: the lessons are kept for this visit only
}
const firstExample = examples.find((e) => e.name === FIRST_LESSON) ?? examples[0];
const shelf = new LessonShelf(storage, examples, firstExample.text);
let view = 'mine';       // what the editor shows
let viewOriginal = null; // the text it starts from (null for the teacher's lesson)
let kept = true;         // false when the browser refused to keep its text

const exampleButtons = new Map();
for (const example of examples) {
  const button = document.createElement('button');
  button.type = 'button';
  // The list is short enough for one row: the name without its ".pil", which the line over
  // the editor and the button's name give.
  button.textContent = example.name.replace(/\.pil$/, '');
  button.setAttribute('aria-label', example.name);
  button.addEventListener('click', () => chooseView(exampleView(example.name)));
  exampleButtons.set(exampleView(example.name), button);
  $('examples').append(button);
}
$('mine').addEventListener('click', () => chooseView('mine'));
$('link-view').addEventListener('click', () => chooseView('link'));

// The address no longer holds the lesson shown: a reload must not bring back the old one.
function forgetAddress() {
  if (hasLesson(location.hash)) history.replaceState(null, '', location.pathname + location.search);
}

// Says what the editor shows, and whether it is kept.
function describeView() {
  for (const [id, button] of [['mine', $('mine')], ['link', $('link-view')], ...exampleButtons]) {
    button.setAttribute('aria-pressed', String(id === view));
  }
  const changed = viewOriginal !== null && editor.text !== viewOriginal;
  const keeping = kept ? 'kept in this browser' : 'which this browser does not keep: save it to a file';
  const yours = 'Your own lesson is kept: "Your lesson" brings it back.';
  let text;
  if (view === 'mine') {
    const name = shelf.fileName('mine');
    text = `Your lesson${name === DEFAULT_NAME ? '' : ` (${name})`}, ${keeping}.`;
  } else {
    const what = view === 'link' ? 'The lesson of the link' : `The example ${exampleName(view)}`;
    text = changed ? `${what}, with your changes, ${keeping}. ${yours}` : `${what}. ${yours}`;
  }
  if ($('shown').textContent !== text) $('shown').textContent = text;  // read out when it changes
  $('shown').classList.toggle('not-kept', !kept);
  $('put-back').hidden = !changed;
  $('put-back').textContent = view === 'link' ? 'Put back the lesson of the link'
    : 'Put back the example';
}

function showView(next, undoable = false) {
  view = next;
  viewOriginal = shelf.original(view);
  $('link-view').hidden = shelf.original('link') === null;
  shelf.remember(view);
  forgetAddress();
  loadLesson(shelf.text(view), undoable);
  kept = shelf.keep(view, editor.text);
  describeView();
}

// The teacher's choice of a view: a message of before is no longer of use.
function chooseView(next) {
  clearMessage();
  showView(next);
}

editor.onChange(() => {
  kept = shelf.keep(view, editor.text);
  forgetAddress();
  describeView();
});

// An example or a link's lesson as it was, asking first: the changes are not kept.
$('put-back').addEventListener('click', () => {
  if (!confirm('Put back the lesson as it was? Your changes to it are not kept (Ctrl+Z in ' +
    'the editor brings them back until the page is closed).')) return;
  shelf.putBack(view);
  showView(view, true);
});

// ---- files ----
// A file's lesson becomes the teacher's own lesson, asking first when that holds another.
async function openLessonFile(file) {
  clearMessage();
  let text;
  try {
    text = await readLessonFile(file);
  } catch (error) {
    showMessage(error.message);
    return;
  }
  const mine = shelf.text('mine');
  if (mine !== '' && mine !== text && !confirm(`Replace your lesson with ${file.name}? ` +
    'What your lesson holds now is lost unless you save it first.')) return;
  shelf.openFile(text, file.name);
  showView('mine', true);
}

$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', () => {
  const file = $('open-file').files[0];
  $('open-file').value = '';  // the same file may be opened again
  if (file) openLessonFile(file);
});

function saveLesson() {
  saveLessonFile(editor.text, shelf.fileName(view));
}
$('save').addEventListener('click', saveLesson);
document.addEventListener('keydown', (event) => {
  if ((event.key === 's' || event.key === 'S') && (event.ctrlKey || event.metaKey) &&
      !event.altKey && !event.shiftKey) {
    event.preventDefault();  // the browser would save the page
    saveLesson();
  }
});

// A file dropped on the editor is opened; a text dropped there is put in as usual. The box
// takes a file before the editor inside it would put the file's text in.
const editorBox = $('editor-box');
const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
editorBox.addEventListener('dragover', (event) => {
  if (!carriesFiles(event)) return;
  event.preventDefault();
  event.stopPropagation();
  event.dataTransfer.dropEffect = 'copy';
  editorBox.classList.add('dropping');
}, true);
editorBox.addEventListener('dragleave', () => editorBox.classList.remove('dropping'));
editorBox.addEventListener('drop', (event) => {
  editorBox.classList.remove('dropping');
  if (!carriesFiles(event)) return;
  event.preventDefault();
  event.stopPropagation();
  const files = event.dataTransfer.files;
  if (files.length !== 1) {
    showMessage(`Drop one file: ${files.length} were dropped, and none was opened.`);
    return;
  }
  openLessonFile(files[0]);
}, true);

// ---- Share and the address ----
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

// ---- For learners: the lesson as a learner page of one file, downloaded ----
// The languages its texts are written in, from the library's table.
checker.languages().then((languages) => {
  for (const { code, name } of languages) $('learner-lang').add(new Option(name, code));
});
$('for-learners').addEventListener('click', async () => {
  const lesson = editor.text;
  try {
    await downloadLearnerPage(lesson, checker, $('learner-lang').value);
  } catch (error) {
    showMessage(`The page for learners could not be made: ${error.message}.`);
  }
});

// Shows the lesson in the address, if it holds one: as the view that already has that text
// (the address of Share), or as the link's lesson, asking first before the changes made to
// an earlier link's lesson are dropped. False when none is shown.
async function showAddress() {
  if (!hasLesson(location.hash)) return false;
  let text;
  try {
    text = await lessonFromFragment(location.hash);
  } catch (error) {
    showMessage(error.message);
    return false;
  }
  const last = shelf.lastShown();
  if (last !== null && shelf.text(last) === text) {
    showView(last);
    return true;
  }
  if (shelf.changed('link') && shelf.text('link') !== text &&
      !confirm('Open the lesson of this link in place of the lesson of an earlier link, ' +
        'with the changes you made to it?')) {
    showMessage('The lesson of this link was not opened.');
    return false;
  }
  shelf.openLink(text);
  showView('link');
  return true;
}
window.addEventListener('hashchange', () => {
  clearMessage();
  showAddress();
});

async function showFirstLesson() {
  if (await showAddress()) return;
  showView(shelf.lastShown() ?? 'mine');
}
showFirstLesson().then(() => {
  document.body.dataset.ready = 'true';
  $('run').focus();
});
