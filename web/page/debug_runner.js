// web/page/debug_runner.js: the playground's runner: a Runner (runner.js) whose worker
// (debug_worker.js) also runs lessons under the debugger, paused, stepped and resumed.

import { Runner } from './runner.js';

export const DEBUG_WORKER = { url: 'debug_worker.js', greeting: null };

export class DebugRunner extends Runner {
  // `events` as a Runner's. The debugger's events are given later, by the one who shows
  // them (`listen`): { paused(reason, view), placed(placed), over() }, `over` when a debugged
  // run has ended, crashed or been stopped.
  constructor(events, source = DEBUG_WORKER) {
    super(events, source);
    this.debugEvents = null;
    this.debugging = false;  // a run under the debugger goes on
    this.paused = false;
  }

  listen(debugEvents) {
    this.debugEvents = debugEvents;
  }

  receive(worker, message) {
    if (worker === this.worker && this.debugging) {
      if (message.type === 'paused') {
        this.paused = true;
        this.debugEvents?.paused(message.reason, message.view);
        return;
      }
      if (message.type === 'breakpoints') {
        this.debugEvents?.placed(message.placed);
        return;
      }
    }
    super.receive(worker, message);
    if (this.debugging && !this.running) this.over();
  }

  // Runs `lesson` under the debugger, with breakpoints on the editor's `lines`, paused at its
  // first line when `stopOnEntry`.
  debug(lesson, trace, lines, stopOnEntry) {
    if (this.failure) this.replaceWorker();
    this.running = true;
    this.debugging = true;
    this.paused = false;
    const program = typeof lesson === 'string' ? this.encoder.encode(lesson) : lesson;
    this.worker.postMessage({ type: 'debug', program, trace, breakpoints: lines, stopOnEntry });
  }

  // How a paused run goes on: 'continue', 'stepIn', 'stepOver', 'stepOut'. False when it is
  // not paused.
  resume(how) {
    if (!this.paused) return false;
    this.paused = false;
    this.worker.postMessage({ type: 'resume', how });
    return true;
  }

  pause() {
    if (!this.debugging || this.paused) return false;
    this.worker.postMessage({ type: 'pause' });
    return true;
  }

  setBreakpoints(lines) {
    if (this.debugging) this.worker.postMessage({ type: 'breakpoints', lines });
  }

  stop() {
    const stopped = super.stop();
    if (this.debugging) this.over();
    return stopped;
  }

  over() {
    this.debugging = false;
    this.paused = false;
    this.debugEvents?.over();
  }
}
