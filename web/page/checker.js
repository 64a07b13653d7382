// web/page/checker.js: the checker's findings for the lesson in the editor, from a worker
// (worker.js) that holds a module of its own and runs nothing, so a check is answered while
// a lesson runs or waits for an answer.
//
// Only the newest text matters: while a check is going on, a newer request waits, and one
// newer still replaces it. A finding is the object pilot-check --format=json prints:
// { file, line, column, end_column, severity, rule, message, fix, notes }.

import { startWorker } from './module_worker.js';

export class Checker {
  // `events`: { checked(text, findings, problem, tokens), failed(message) }; `tokens` are
  // the parts of the text the editor colours (worker.js says how).
  constructor(name, events) {
    this.name = name;  // the file name the findings give
    this.events = events;
    this.encoder = new TextEncoder();
    this.worker = null;
    this.busy = false;
    this.waiting = null;  // the text to check when the check going on is done
    this.nextId = 0;
    this.sent = null;     // { id, text } of the last check sent
    this.titles = new Map();  // id: the resolve of a title asked for
  }

  // The title a page made of `text` shows (pilot-page's rule): a promise of it, "" for none.
  title(text) {
    if (!this.worker) this.makeWorker();
    const id = ++this.nextId;
    return new Promise((resolve) => {
      this.titles.set(id, resolve);
      this.worker.postMessage({ type: 'title', id, program: this.encoder.encode(text) });
    });
  }

  // The languages a learner page can be made in: a promise of [{ code, name }].
  languages() {
    if (!this.worker) this.makeWorker();
    const id = ++this.nextId;
    return new Promise((resolve) => {
      this.titles.set(id, (json) => resolve(json ? JSON.parse(json) : []));
      this.worker.postMessage({ type: 'languages', id });
    });
  }

  // The learner page of `text` (web/page/export.js): a promise of its bytes ('' when the
  // worker failed).
  learnerPage(text, template, lessonName, lang) {
    if (!this.worker) this.makeWorker();
    const id = ++this.nextId;
    return new Promise((resolve) => {
      this.titles.set(id, resolve);
      this.worker.postMessage({ type: 'learner-page', id, program: this.encoder.encode(text),
        template, lessonName, lang });
    });
  }

  makeWorker() {
    this.worker = startWorker((worker, message) => this.receive(worker, message));
  }

  // Checks `text` soon; the answer comes to `events.checked`.
  check(text) {
    if (this.busy) {
      this.waiting = text;
      return;
    }
    if (!this.worker) this.makeWorker();
    this.busy = true;
    this.sent = { id: ++this.nextId, text };
    this.worker.postMessage({ type: 'check', id: this.sent.id, program: this.encoder.encode(text),
      name: this.name });
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    if (['titled', 'learner-page', 'languages'].includes(message.type)) {
      this.titles.get(message.id)?.(message.title ?? message.bytes ?? message.json);
      this.titles.delete(message.id);
      return;
    }
    if (message.type === 'checked' && message.id === this.sent?.id) {
      this.busy = false;
      this.events.checked(this.sent.text, JSON.parse(message.json), message.problem,
        message.tokens);
    } else if (message.type === 'crashed') {
      // A module that failed is not used again: the next check gets a fresh one.
      this.worker.terminate();
      this.worker = null;
      this.busy = false;
      for (const resolve of this.titles.values()) resolve('');
      this.titles.clear();
      this.events.failed(message.message);
    }
    if (!this.busy && this.waiting !== null) {
      const text = this.waiting;
      this.waiting = null;
      this.check(text);
    }
  }
}
