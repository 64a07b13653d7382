// web/page/runner.js: runs lessons in a worker (worker.js).
//
// The worker is made when the page loads, so its module is ready when Run is pressed, and a
// run that has ended leaves it ready for the next (its compiled code stays warm). Stop
// terminates the worker: that ends any lesson at once, one that loops without ever asking for
// an answer too, and the page never waits for it; a fresh worker takes its place.

import { PAGE_WORKER, startWorker } from './module_worker.js';

export class Runner {
  // `events`: { output(text, skipped), waiting(), ended({ status, lastLine, runMs, values }),
  // crashed(message), version(text) }, and optionally answered(line), matched(line,
  // matched), reports(reports, untold) (worker.js says what each brings), and for answers
  // sent with answer(): taken(text, target) and refused(text, dropped). waiting() is given
  // { line, target }: the A: that waits, and its variable. `source`: where the worker comes
  // from (module_worker.js).
  constructor(events, source = PAGE_WORKER) {
    this.events = events;
    this.source = source;
    this.encoder = new TextEncoder();
    this.worker = null;
    this.running = false;
    this.failure = null;  // what went wrong with a worker while no run was going on
    this.replaceWorker();
  }

  replaceWorker() {
    this.worker?.terminate();
    this.worker = startWorker((worker, message) => this.receive(worker, message), this.source);
    this.failure = null;
  }

  receive(worker, message) {
    if (worker !== this.worker) return;  // the last words of a terminated worker
    if (message.type === 'ready') {
      this.events.version(message.version);
    } else if (!this.running) {
      if (message.type === 'crashed') this.failure = message.message;
    } else if (message.type === 'output') {
      this.events.output(message.text, message.skipped);
    } else if (message.type === 'reports') {
      this.events.reports?.(message.reports, message.untold);
    } else if (message.type === 'waiting') {
      this.events.waiting({ line: message.line, target: message.target });
    } else if (message.type === 'taken') {
      this.events.taken?.(message.text, message.target);
    } else if (message.type === 'refused') {
      this.events.refused?.(message.text, message.dropped);
    } else if (message.type === 'answered') {
      this.events.answered?.(message.line);
    } else if (message.type === 'matched') {
      this.events.matched?.(message.line, message.matched);
    } else if (message.type === 'ended') {
      this.running = false;
      this.events.ended(message);
    } else if (message.type === 'crashed') {
      this.running = false;
      this.replaceWorker();
      this.events.crashed(message.message);
    }
  }

  // Runs `lesson` (a text, or its bytes); at the end, `ended` has the values of the variables
  // named in `watch` that the run has, by name: { text, number }.
  start(lesson, trace, watch = []) {
    if (this.failure) this.replaceWorker();  // a worker that failed to load gets one more try
    this.running = true;
    const program = typeof lesson === 'string' ? this.encoder.encode(lesson) : lesson;
    this.worker.postMessage({ type: 'run', program, trace, watch });
  }

  // Sends the learner's text (a whole answer with its line feed, or what is left before
  // the input is closed).
  send(text) {
    if (this.running && text !== '') {
      this.worker.postMessage({ type: 'input', bytes: this.encoder.encode(text) });
    }
  }

  // Sends whole answers (without their line feeds), taken one by one as the lesson asks,
  // each guarded as the worker guards an answer for a "#" variable.
  answer(...texts) {
    if (!this.running) return;
    if (texts.length > 0) this.worker.postMessage({ type: 'answer', texts });
  }

  closeInput() {
    if (this.running) this.worker.postMessage({ type: 'close' });
  }

  stop() {
    if (!this.running) return false;
    this.running = false;
    this.replaceWorker();
    return true;
  }
}
