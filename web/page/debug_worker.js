// web/page/debug_worker.js: the playground's run worker: worker.js, which it loads, and
// lessons run under the debugger (the module's pilot_web_debug).
//
// Besides worker.js's messages, the page sends:
//   { type: 'debug', program, trace, breakpoints, stopOnEntry }   runs the lesson under the
//                                       debugger; `breakpoints`: the editor's lines
//   { type: 'resume', how }             a paused run goes on: 'continue', 'stepIn',
//                                       'stepOver' or 'stepOut'
//   { type: 'pause' }                   the run stops before the next line it can stop on
//   { type: 'breakpoints', lines }      the breakpoints from now on, the editor's lines
// and the worker sends, besides worker.js's:
//   { type: 'paused', reason, view }    the run stopped, for `reason` ('entry', 'breakpoint',
//                                       'step', 'pause'); `view`: its state, as the module's
//                                       view_json gives it (src/debug/paused_view.h)
//   { type: 'breakpoints', placed }     [{ asked, line }]: the editor's line each breakpoint
//                                       stops the run on, 0 for none: the first line after
//                                       it that runs, when it is on one that does not
// A command reaches the run when the module waits: at a pause, for an answer, or when it lets
// the worker in (every 50 ms of a run that does not wait).
'use strict';

/* global crash, module, moduleReady, newRun, postOutput, runLesson */
importScripts('worker.js');

let debugging = null;  // the debugged run's commands, while one goes on

function freshCommands(breakpoints) {
  return { mailbox: 0, pause: false, breakpoints, changed: false, resume: null };
}

// Tells the run there are commands: it looks at this word before each line.
function tellRun() {
  if (debugging.mailbox !== 0) module.HEAP32[debugging.mailbox >> 2] = 1;
}

// A task of its own after the messages already posted to the worker, so that they are taken.
const letInChannel = new MessageChannel();
let letInDone = null;
letInChannel.port1.onmessage = () => {
  const done = letInDone;
  letInDone = null;
  done?.();
};

const debugHooks = {
  pilotDebugStarted: (mailbox) => { debugging.mailbox = mailbox; },
  pilotTakeCommands: () => {
    const commands = (debugging.pause ? 1 : 0) | (debugging.changed ? 2 : 0);
    debugging.pause = false;
    debugging.changed = false;
    return commands;
  },
  pilotTakeBreakpoints: () => debugging.breakpoints.join('\n'),
  pilotBreakpointsPlaced: (json) => self.postMessage({ type: 'breakpoints', placed: JSON.parse(json) }),
  pilotPaused: (reason, view) => {
    debugging.pause = false;  // this pause is the one asked for
    postOutput();
    self.postMessage({ type: 'paused', reason, view: JSON.parse(view) });
    return new Promise((resolve) => { debugging.resume = resolve; });
  },
  pilotLetIn: () => new Promise((resolve) => {
    letInDone = resolve;
    letInChannel.port2.postMessage(null);
  }),
};
moduleReady.then((loaded) => Object.assign(loaded, debugHooks), () => {});

function debug(message) {
  debugging = freshCommands(message.breakpoints ?? []);
  return runLesson(message.program, (program, length, lastLine) =>
    module.ccall('pilot_web_debug', 'number', ['number', 'number', 'number', 'number', 'number'],
      [program, length, message.trace ? 1 : 0, message.stopOnEntry ? 1 : 0, lastLine],
      { async: true }))
    .finally(() => { debugging = null; });
}

const runMessages = self.onmessage;
self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'debug') {
    newRun();
    debug(message).catch(crash);
  } else if (message.type === 'resume') {
    const resume = debugging?.resume;
    if (!resume) return;
    debugging.resume = null;
    resume(message.how);
  } else if (message.type === 'pause') {
    if (!debugging || debugging.resume) return;  // not running, or paused already
    debugging.pause = true;
    tellRun();
  } else if (message.type === 'breakpoints') {
    if (!debugging) return;
    debugging.breakpoints = message.lines;
    debugging.changed = true;
    tellRun();
  } else {
    runMessages(event);
  }
};

