// web/page/worker.js: runs one lesson in the interpreter's module, in a Web Worker of its own,
// or checks lessons with the checker in the same module.
//
// The page makes a worker and sends it "run", then "input" and "close" as the learner
// answers; after "ended" it may send the next "run". It stops a run by terminating the
// worker, which works even on a lesson that loops without ever asking for an answer.
// Another worker, which runs nothing, is sent "check" { id, program, name } and answers
// "checked". Messages to the page:
//   { type: 'ready', version }          the module is loaded
//   { type: 'output', text, skipped }   what the lesson printed, in order; `skipped`
//                                       characters before `text` were too many to show
//   { type: 'waiting' }                 the lesson waits for an answer and has none queued
//   { type: 'ended', status, lastLine, runMs }   the run is over: exit status, last line run
//   { type: 'checked', id, json, problem }   the findings as pilot-check --format=json
//                                       prints them, and why the text is no lesson, or ''
//   { type: 'crashed', message }        the module failed (a fault of the interpreter)
'use strict';

importScripts('pilot-web.js');

// What the lesson printed reaches the page at least this often while it runs (ms).
const OUTPUT_INTERVAL_MS = 50;
// A lesson may print far more than a page can lay out. While it runs, a post carries at most
// POST_CHARS characters, the oldest first, and the rest waits for the next post; of a flood,
// only the newest PANE_CHARS characters are kept (the pane shows no more), and the page is
// told how many were left out. When the lesson waits or ends, all that is kept is sent.
const POST_CHARS = 16_000;
const PANE_CHARS = 200_000;

let input = { chunks: [], closed: false, wake: null };
let decoder = new TextDecoder();
let pendingText = '';
let skipped = 0;
let lastPost = 0;

// Sends the oldest `limit` characters of what waits to be sent.
function postOutput(limit = Infinity) {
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

async function readInput(module, into, room) {
  while (input.chunks.length === 0 && !input.closed) {
    postOutput();
    self.postMessage({ type: 'waiting' });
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

const moduleReady = createPilotModule({
  pilotPrint: print,
  pilotReadInput: (into, room) => readInput(module, into, room),
  onAbort: crash,
  printErr: () => {},
});
let module = null;
moduleReady.then((loaded) => {
  module = loaded;
  self.postMessage({ type: 'ready', version: module.UTF8ToString(module._pilot_web_version()) });
}, crash);

async function run(programBytes, trace) {
  await moduleReady;
  const program = module._malloc(Math.max(programBytes.length, 1));
  const lastLine = module._malloc(4);
  module.HEAPU8.set(programBytes, program);
  const started = performance.now();
  lastPost = started;
  const status = await module.ccall('pilot_web_run', 'number',
    ['number', 'number', 'number', 'number'],
    [program, programBytes.length, trace ? 1 : 0, lastLine], { async: true });
  const runMs = performance.now() - started;
  pendingText += decoder.decode();
  postOutput();
  const last = module.HEAP32[lastLine >> 2];
  module._free(program);
  module._free(lastLine);
  self.postMessage({ type: 'ended', status, lastLine: last, runMs });
}

async function check(id, programBytes, name) {
  await moduleReady;
  const program = module._malloc(Math.max(programBytes.length, 1));
  module.HEAPU8.set(programBytes, program);
  const json = module.UTF8ToString(module.ccall('pilot_web_check', 'number',
    ['number', 'number', 'string'], [program, programBytes.length, name]));
  module._free(program);
  const problem = module.UTF8ToString(module._pilot_web_check_problem());
  self.postMessage({ type: 'checked', id, json, problem });
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'check') {
    check(message.id, message.program, message.name).catch(crash);
  } else if (message.type === 'run') {
    // Nothing of the run before reaches this one; answers typed ahead count from here on.
    input = { chunks: [], closed: false, wake: null };
    decoder = new TextDecoder();
    pendingText = '';
    skipped = 0;
    run(message.program, message.trace).catch(crash);
  } else if (message.type === 'input') {
    if (!input.closed && message.bytes.length > 0) input.chunks.push(message.bytes);
    wake();
  } else if (message.type === 'close') {
    input.closed = true;
    wake();
  }
};
