// web/page/runner.js: runs lessons in workers (worker.js), one worker a run.
//
// A fresh worker is made ahead of time, so its module is loaded when Run is pressed. Stop
// terminates the running worker: that ends any lesson at once, one that loops without ever
// asking for an answer too, and the page never waits for it.

const WORKER_URL = 'worker.js';

export class Runner {
  // `events`: { output(text, skipped), waiting(), ended({ status, lastLine, runMs }), crashed(message),
  // version(text) }
  constructor(events) {
    this.events = events;
    this.encoder = new TextEncoder();
    this.current = null;  // the worker of the run going on
    this.spare = null;
    this.prepare();
  }

  prepare() {
    const worker = new Worker(WORKER_URL);
    worker.onmessage = (event) => this.receive(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.receive(worker, { type: 'crashed', message: event.message || 'the worker failed' });
    };
    this.spare = worker;
  }

  receive(worker, message) {
    if (message.type === 'ready') {
      this.events.version(message.version);
      return;
    }
    if (worker !== this.current) {  // a spare that failed to load: say so at the next run
      if (message.type === 'crashed') this.spareFailure = message.message;
      return;
    }
    if (message.type === 'output') this.events.output(message.text, message.skipped);
    else if (message.type === 'waiting') this.events.waiting();
    else if (message.type === 'ended' || message.type === 'crashed') {
      this.finish();
      if (message.type === 'ended') this.events.ended(message);
      else this.events.crashed(message.message);
    }
  }

  get running() {
    return this.current !== null;
  }

  start(lesson, trace) {
    if (this.spareFailure) {  // try a fresh worker once more before giving up
      this.spareFailure = null;
      this.spare.terminate();
      this.prepare();
    }
    this.current = this.spare;
    this.prepare();
    this.current.postMessage({ type: 'run', program: this.encoder.encode(lesson), trace });
  }

  // Sends the learner's text (a whole answer with its line feed, or what is left before
  // the input is closed).
  send(text) {
    if (this.current && text !== '') {
      this.current.postMessage({ type: 'input', bytes: this.encoder.encode(text) });
    }
  }

  closeInput() {
    if (this.current) this.current.postMessage({ type: 'close' });
  }

  stop() {
    if (!this.current) return false;
    this.finish();
    return true;
  }

  finish() {
    this.current.terminate();
    this.current = null;
  }
}
