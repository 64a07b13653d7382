// web/page/worker.js: runs one lesson in the interpreter's module, in a Web Worker of its own,
// or checks lessons with the checker in the same module.
//
// The page makes a worker and sends it "run", then "input" and "close" as the learner
// answers; after "ended" it may send the next "run". It stops a run by terminating the
// worker, which works even on a lesson that loops without ever asking for an answer.
// "run" { program, trace, watch } names the variables whose values "ended" brings.
// Another worker, which runs nothing, holds the playground's lesson as its editor has it:
// "lesson" { program } sets it, "check" { id } answers "checked", and "ask" { id, what, at,
// name } answers "editor-answer" (ask below says what). It is sent "record" { id, program, answers, lessonName, title, learner, score, outOf,
// mastery, date } and answers "recorded", or "learner-page" { id, program, template, lessonName, lang }
// and answers "learner-page" { id, bytes }, or "texts" { lang } and answers "texts" { json }
// (the learner page's interface texts in that language), or "languages" { id } and answers
// "languages" { id, json } (those the texts are written in): the learner page of the lesson, made by the
// library's builder (the lesson's part compressed here). A learner page sends its answers as
// "answer" { texts }, whole answers, instead of "input": an answer for an A: that
// reads a "#" variable is taken without the blanks around it, and one that is still no whole
// number is not taken ("refused"). A page that is one file makes its workers from a blob: URL
// of pilot-web.js and this script, with PILOT_WASM_BY_MESSAGE set, and sends the compiled
// module first: { type: 'wasm', module }. Messages to the page:
//   { type: 'ready', version }          the module is loaded
//   { type: 'output', text, skipped }   what the lesson printed, in order; `skipped`
//                                       characters before `text` were too many to show
//   { type: 'reports', reports, untold }   the interpreter's reports printed since the last
//                                       post, before the output that follows: each
//                                       { code, fatal, message, pilotLine, line, column }, at
//                                       the editor's line and column (line 0: none); `untold`
//                                       more were made than the module tells of (at the end)
//   { type: 'waiting', line, target }   the lesson waits for an answer and has none queued:
//                                       the A: on `line`, reading into `target` ("": none)
//   { type: 'taken', text, target }     an "answer" was taken, as `text`, for the A: reading
//                                       into `target`, after the output that came before it
//   { type: 'refused', text, dropped }  an "answer" was no whole number for a "#" variable:
//                                       not taken, nor the `dropped` answers queued behind it
//   { type: 'answered', line }          an answer was read by the A: on `line`
//   { type: 'matched', line, matched }  the last match that tested that answer, on `line`,
//                                       found a keyword (true) or none; told when the next
//                                       answer is read or the run is over
//   { type: 'ended', status, lastLine, runMs, values }   the run is over: exit status, last
//                                       line run, { name: { text, number } } of the watched
//   { type: 'checked', id, findings, fixes, problem, tokens, kinds }   the findings
//                                       ({ from, to, severity, rule, message, finding,
//                                       unnecessary, notes: [{ at, message }] }, places in
//                                       UTF-16 units of the lesson), their fixes ({ finding,
//                                       title, safe, edits: [{ from, to, text }] }), why the
//                                       text is no lesson (or ''), and the parts the editor
//                                       colours: an Int32Array of start, end, kind (a number,
//                                       named by `kinds`) and whether it defines, each
//   { type: 'editor-answer', id, ... }  the answer to an "ask"
//   { type: 'recorded', id, bytes, name, problem }   the record (a scenario file) and its
//                                       file name, or why there is none
//   { type: 'crashed', message }        the module failed (a fault of the interpreter)
'use strict';

/* global PILOT_WASM_BY_MESSAGE */
const wasmByMessage = typeof PILOT_WASM_BY_MESSAGE !== 'undefined';
if (typeof createPilotModule === 'undefined') importScripts('pilot-web.js');

// What the lesson printed reaches the page at least this often while it runs (ms).
const OUTPUT_INTERVAL_MS = 50;
// A lesson may print far more than a page can lay out. While it runs, a post carries at most
// POST_CHARS characters, the oldest first, and the rest waits for the next post; of a flood,
// only the newest PANE_CHARS characters are kept (the pane shows no more), and the page is
// told how many were left out. When the lesson waits or ends, all that is kept is sent.
const POST_CHARS = 16_000;
const PANE_CHARS = 200_000;

let input = { chunks: [], answers: [], next: 0, closed: false, wake: null };
// The A: about to read an answer: { line, target }.
let awaiting = { line: 0, target: '' };
let decoder = new TextDecoder();
let pendingText = '';
let skipped = 0;
let lastPost = 0;
let pendingReports = [];
let untoldReports = 0;

// Sends the oldest `limit` characters of what waits to be sent.
function postOutput(limit = Infinity) {
  if (pendingReports.length > 0 || untoldReports > 0) {
    self.postMessage({ type: 'reports', reports: pendingReports, untold: untoldReports });
    pendingReports = [];
    untoldReports = 0;
  }
  let count = Math.min(limit, pendingText.length);
  // A character of two UTF-16 units is not cut in two.
  if (count < pendingText.length && /[\uD800-\uDBFF]/.test(pendingText[count - 1])) count--;
  if (count > 0 || skipped > 0) {
    self.postMessage({ type: 'output', text: pendingText.slice(0, count), skipped });
  }
  pendingText = pendingText.slice(count);
  skipped = 0;
  lastPost = performance.now();
}

function print(bytes) {
  pendingText += decoder.decode(bytes, { stream: true });
  if (pendingText.length > 2 * PANE_CHARS) {
    skipped += pendingText.length - PANE_CHARS;
    pendingText = pendingText.slice(-PANE_CHARS);
  }
  if (performance.now() - lastPost >= OUTPUT_INTERVAL_MS) postOutput(POST_CHARS);
}

// Copies queued answer bytes into the module's memory; 0 when the input is closed.
function takeInput(module, into, room) {
  let taken = 0;
  while (taken < room && input.chunks.length > 0) {
    const chunk = input.chunks[0];
    const count = Math.min(room - taken, chunk.length);
    module.HEAPU8.set(chunk.subarray(0, count), into + taken);
    taken += count;
    if (count === chunk.length) input.chunks.shift();
    else input.chunks[0] = chunk.subarray(count);
  }
  return taken;
}

// The next whole answer queued by the page, guarded, made into the input's bytes; false when
// none is queued.
function takeAnswer(module) {
  if (input.next === input.answers.length) return false;
  let text = input.answers[input.next++];
  postOutput();
  if (awaiting.target.startsWith('#')) {
    const at = copyIn(new TextEncoder().encode(text + '\0'));
    const guarded = module._pilot_web_number_answer(at);
    const taken = guarded === 0 ? null : module.UTF8ToString(guarded);
    module._free(at);
    if (taken === null) {
      self.postMessage({ type: 'refused', text, dropped: input.answers.length - input.next });
      input.answers = [];
      input.next = 0;
      return false;
    }
    text = taken;
  }
  if (input.next === input.answers.length) {
    input.answers = [];
    input.next = 0;
  }
  input.chunks.push(new TextEncoder().encode(text + '\n'));
  self.postMessage({ type: 'taken', text, target: awaiting.target });
  return true;
}

async function readInput(module, into, room) {
  while (input.chunks.length === 0 && !input.closed && !takeAnswer(module)) {
    postOutput();
    self.postMessage({ type: 'waiting', ...awaiting });
    await new Promise((resolve) => { input.wake = resolve; });
  }
  return takeInput(module, into, room);
}

function wake() {
  const resolve = input.wake;
  input.wake = null;
  if (resolve) resolve();
}

// The module is built without C++ exceptions (they cannot pass an Asyncify wait), so the one
// the interpreter throws, out of memory, arrives here as a number instead of as its report.
function crash(error) {
  postOutput();
  const message = typeof error === 'number' ? 'it ran out of memory'
    : String(error?.message ?? error);
  self.postMessage({ type: 'crashed', message });
}

let values = {};
let receiveWasm = null;
const wasmGiven = wasmByMessage ? new Promise((resolve) => { receiveWasm = resolve; }) : null;

function moduleOptions(wasm) {
  const options = {
    ...editorAnswers,
    pilotPrint: print,
    pilotReadInput: (into, room) => readInput(module, into, room),
    pilotAnswered: (line) => self.postMessage({ type: 'answered', line }),
    pilotAwaited: (line, target) => { awaiting = { line, target }; },
    pilotMatched: (line, matched) => self.postMessage({ type: 'matched', line, matched: matched !== 0 }),
    pilotValue: (name, text, number) => { values[name] = { text, number }; },
    pilotReport: (code, fatal, message, pilotLine, line, column) => {
      pendingReports.push({ code, fatal, message, pilotLine, line, column });
    },
    pilotReportsUntold: (count) => { untoldReports = count; },
    onAbort: crash,
    printErr: () => {},
  };
  if (wasm) {
    options.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance), crash);
      return {};
    };
  }
  return options;
}

const moduleReady = (wasmGiven ?? Promise.resolve(null))
  .then((wasm) => createPilotModule(moduleOptions(wasm)));
let module = null;
moduleReady.then((loaded) => {
  module = loaded;
  self.postMessage({ type: 'ready', version: module.UTF8ToString(module._pilot_web_version()) });
}, crash);

// Copies `bytes` into the module's memory; the caller frees it.
function copyIn(bytes) {
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  return at;
}

// Nothing of the run before reaches the next one; answers typed ahead count from here on.
function newRun() {
  input = { chunks: [], answers: [], next: 0, closed: false, wake: null };
  decoder = new TextDecoder();
  pendingText = '';
  skipped = 0;
  pendingReports = [];
  untoldReports = 0;
}

// Runs the lesson `programBytes` through `start(program, length, lastLine)`, which calls an
// entry point of the module that runs a lesson and returns its promise, and tells the page
// when it is over.
async function runLesson(programBytes, start) {
  await moduleReady;
  const program = copyIn(programBytes);
  const lastLine = module._malloc(4);
  values = {};
  const started = performance.now();
  lastPost = started;
  const status = await start(program, programBytes.length, lastLine);
  const runMs = performance.now() - started;
  pendingText += decoder.decode();
  postOutput();
  const last = module.HEAP32[lastLine >> 2];
  module._free(program);
  module._free(lastLine);
  self.postMessage({ type: 'ended', status, lastLine: last, runMs, values });
}

function run(programBytes, trace, watch) {
  return runLesson(programBytes, async (program, length, lastLine) => {
    // Read at the end of the run, after every wait: in memory of its own, not on the stack.
    const watched = copyIn(new TextEncoder().encode((watch ?? []).join('\n') + '\0'));
    const status = await module.ccall('pilot_web_run', 'number',
      ['number', 'number', 'number', 'number', 'number'],
      [program, length, trace ? 1 : 0, lastLine, watched], { async: true });
    module._free(watched);
    return status;
  });
}

async function record(message) {
  await moduleReady;
  const encoder = new TextEncoder();
  const program = copyIn(message.program);
  const answerBytes = encoder.encode(message.answers.map((a) => a + '\n').join(''));
  const answers = copyIn(answerBytes);
  const text = module.ccall('pilot_web_record', 'number',
    ['number', 'number', 'number', 'number', 'string', 'string', 'string', 'string', 'number',
      'string', 'string'],
    [program, message.program.length, answers, answerBytes.length, message.lessonName,
      message.title, message.learner ?? '', message.score ?? '', message.outOf ?? -1,
      message.date, message.mastery == null ? '' : String(message.mastery)]);
  const bytes = module.HEAPU8.slice(text, text + module._pilot_web_record_length());
  module._free(program);
  module._free(answers);
  self.postMessage({
    type: 'recorded', id: message.id, bytes,
    name: module.UTF8ToString(module._pilot_web_record_name()),
    problem: module.UTF8ToString(module._pilot_web_record_problem()),
  }, [bytes.buffer]);
}

// ---- the editor's answers (editor_exports.cpp), each of the lesson last set ----

// What the module tells during one call, as values: Module.pilotDiagnostic and the others
// add to it.
let told = null;
function tell() {
  told = { findings: [], fixes: [], items: [], ranges: [], edits: [] };
  told.editsTo = told.edits;
  return told;
}
const editorAnswers = {
  pilotDiagnostic: (from, to, severity, rule, message, finding, unnecessary) => {
    told.findings.push({ from, to, severity, rule, message, finding, unnecessary, notes: [] });
  },
  pilotNote: (at, message) => told.findings.at(-1).notes.push({ at, message }),
  pilotFix: (finding, title, safe) => {
    const fix = { finding, title, safe, edits: [] };
    told.fixes.push(fix);
    told.editsTo = fix.edits;
  },
  pilotEdit: (from, to, text) => told.editsTo.push({ from, to, text }),
  pilotCompletion: (label, kind, detail, from, to, text) => {
    told.items.push({ label, kind, detail, from, to, text });
  },
  pilotRange: (from, to) => told.ranges.push({ from, to }),
};

async function setLesson(programBytes) {
  await moduleReady;
  const program = copyIn(programBytes);
  module._pilot_web_set_lesson(program, programBytes.length);
  module._free(program);
}

async function check(id) {
  await moduleReady;
  const answer = tell();
  const problem = module.UTF8ToString(module._pilot_web_check());
  const at = module._pilot_web_tokens() >> 2;
  const tokens = module.HEAP32.slice(at + 1, at + 1 + 4 * module.HEAP32[at]);
  const kinds = module.UTF8ToString(module._pilot_web_token_kinds()).split('\n');
  self.postMessage({ type: 'checked', id, findings: answer.findings, fixes: answer.fixes, problem,
    tokens, kinds }, [tokens.buffer]);
}

// An answer about the place `at` (an offset in UTF-16 units): what it stands on ("hover"),
// what may be typed there ("complete"), where what it names is defined ("definition"), the
// name to rename there ("prepare-rename") and the renaming to `name` ("rename").
async function ask({ id, what, at, name }) {
  await moduleReady;
  const answer = tell();
  const text = (pointer) => module.UTF8ToString(pointer);
  let reply = {};
  if (what === 'hover') {
    reply = { text: text(module._pilot_web_hover(at)) };
  } else if (what === 'complete') {
    module._pilot_web_complete(at);
    reply = { items: answer.items };
  } else if (what === 'definition') {
    module._pilot_web_definition(at);
    reply = { ranges: answer.ranges };
  } else if (what === 'prepare-rename') {
    const named = text(module._pilot_web_prepare_rename(at));
    reply = { name: named, range: answer.ranges[0] ?? null, refusal: text(module._pilot_web_refusal()) };
  } else if (what === 'rename') {
    const refusal = text(module.ccall('pilot_web_rename', 'number', ['number', 'string'], [at, name]));
    reply = { edits: answer.edits, refusal };
  }
  self.postMessage({ type: 'editor-answer', id, ...reply });
}

async function compress(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The learner page of a lesson, by the library's builder, as pilot-page makes it; its title
// is the lesson's (pilot-page's rule), else its file name.
async function learnerPage(message) {
  await moduleReady;
  const made = (at) => module.HEAPU8.slice(at, at + module._pilot_web_made_length());
  const program = copyIn(message.program);
  const title = module.UTF8ToString(module._pilot_web_title(program, message.program.length)) ||
    message.lessonName;
  const part = made(module.ccall('pilot_web_lesson_part', 'number',
    ['number', 'number', 'string', 'string', 'string'],
    [program, message.program.length, title, message.lessonName, message.lang]));
  module._free(program);
  const packed = await compress(part);
  const template = copyIn(message.template);
  const lesson = copyIn(packed);
  const bytes = made(module.ccall('pilot_web_learner_page', 'number',
    ['number', 'number', 'string', 'string', 'number', 'number'],
    [template, message.template.length, title, message.lang, lesson, packed.length]));
  module._free(template);
  module._free(lesson);
  self.postMessage({ type: 'learner-page', id: message.id, bytes }, [bytes.buffer]);
}

// The title a page made of the lesson shows, by the library's rule (pilot-page's).
async function title(id, programBytes) {
  await moduleReady;
  const program = module._malloc(Math.max(programBytes.length, 1));
  module.HEAPU8.set(programBytes, program);
  const text = module.UTF8ToString(module._pilot_web_title(program, programBytes.length));
  module._free(program);
  self.postMessage({ type: 'titled', id, title: text });
}

// The languages of the learner page's interface texts: [{ code, name }] as JSON.
async function languages(id) {
  await moduleReady;
  const json = module.UTF8ToString(module._pilot_web_interface_languages());
  self.postMessage({ type: 'languages', id, json });
}

// The learner page's interface texts in a language, from the library's table.
async function texts(lang) {
  await moduleReady;
  const json = module.UTF8ToString(module.ccall('pilot_web_interface_texts', 'number', ['string'],
    [lang]));
  self.postMessage({ type: 'texts', json });
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'wasm') {
    receiveWasm?.(message.module);
  } else if (message.type === 'lesson') {
    setLesson(message.program).catch(crash);
  } else if (message.type === 'check') {
    check(message.id).catch(crash);
  } else if (message.type === 'ask') {
    ask(message).catch(crash);
  } else if (message.type === 'title') {
    title(message.id, message.program).catch(crash);
  } else if (message.type === 'languages') {
    languages(message.id).catch(crash);
  } else if (message.type === 'texts') {
    texts(message.lang).catch(crash);
  } else if (message.type === 'learner-page') {
    learnerPage(message).catch(crash);
  } else if (message.type === 'record') {
    record(message).catch(crash);
  } else if (message.type === 'run') {
    newRun();
    run(message.program, message.trace, message.watch).catch(crash);
  } else if (message.type === 'input') {
    if (!input.closed && message.bytes.length > 0) input.chunks.push(message.bytes);
    wake();
  } else if (message.type === 'answer') {
    if (!input.closed) for (const text of message.texts) input.answers.push(text);
    wake();
  } else if (message.type === 'close') {
    input.closed = true;
    wake();
  }
};
