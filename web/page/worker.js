// web/page/worker.js: runs one lesson in the interpreter's module, in a Web Worker of its own.
//
// The page makes a worker, waits for "ready", sends one "run", then "input" and "close" as
// the learner answers; it stops a run by terminating the worker, which works even on a
// lesson that loops without ever asking for an answer. Messages to the page:
//   { type: 'ready', version }          the module is loaded
//   { type: 'output', text }            what the lesson printed, in order
//   { type: 'waiting' }                 the lesson waits for an answer and has none queued
//   { type: 'ended', status, lastLine, runMs }   the run is over: exit status, last line run
//   { type: 'crashed', message }        the module failed (a fault of the interpreter)
'use strict';

importScripts('pilot-web.js');

// What the lesson printed reaches the page at least this often while it runs (ms).
const OUTPUT_INTERVAL_MS = 50;

const input = { chunks: [], closed: false, wake: null };
const decoder = new TextDecoder();
let pendingText = '';
let lastPost = 0;

function postOutput() {
  if (pendingText !== '') self.postMessage({ type: 'output', text: pendingText });
  pendingText = '';
  lastPost = performance.now();
}

function print(bytes) {
  pendingText += decoder.decode(bytes, { stream: true });
  if (performance.now() - lastPost >= OUTPUT_INTERVAL_MS) postOutput();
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

function crash(error) {
  postOutput();
  self.postMessage({ type: 'crashed', message: String(error && error.message || error) });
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
  const status = await module.ccall('pilot_web_run', 'number',
    ['number', 'number', 'number', 'number'],
    [program, programBytes.length, trace ? 1 : 0, lastLine], { async: true });
  const runMs = performance.now() - started;
  pendingText += decoder.decode();
  postOutput();
  self.postMessage({ type: 'ended', status, lastLine: module.HEAP32[lastLine >> 2], runMs });
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'run') {
    run(message.program, message.trace).catch(crash);
  } else if (message.type === 'input') {
    if (!input.closed && message.bytes.length > 0) input.chunks.push(message.bytes);
    wake();
  } else if (message.type === 'close') {
    input.closed = true;
    wake();
  }
};
