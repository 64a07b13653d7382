// web/page/checker.js: what the library says of the lesson in the editor (the checker's
// findings and fixes, the colours, hovers, completions, definitions, renames), from a worker
// (worker.js) that holds a module of its own and runs nothing, so it answers while a lesson
// runs or waits for an answer. The worker holds the lesson as last sent; each request sends
// the text first when it has changed.
//
// Only the newest text matters to a check: while a check is going on, a newer request waits,
// and one newer still replaces it. worker.js says what a finding and an answer hold.

import { startWorker } from './module_worker.js';

export class Checker {
  // `events`: { checked(text, { findings, fixes, problem, tokens, kinds }), failed(message) }.
  constructor(events) {
    this.events = events;
    this.synced = null;   // the text the worker holds
    this.encoder = new TextEncoder();
    this.worker = null;
    this.busy = false;
    this.waiting = null;  // the text to check when the check going on is done
    this.nextId = 0;
    this.sent = null;     // { id, text } of the last check sent
    this.titles = new Map();  // id: the resolve of a title asked for
    this.answers = new Map();  // id: the resolve of an answer asked for
  }

  // Sends `text` to the worker unless it holds it already.
  sync(text) {
    if (!this.worker) this.makeWorker();
    if (this.synced === text) return;
    this.synced = text;
    this.worker.postMessage({ type: 'lesson', program: this.encoder.encode(text) });
  }

  // Asks about the place `at` (UTF-16 units) of `text`: `what` is 'hover', 'complete',
  // 'definition', 'prepare-rename' or 'rename' (to `name`). A promise of the answer, null
  // when the worker failed.
  ask(text, what, at, name = '') {
    this.sync(text);
    const id = ++this.nextId;
    return new Promise((resolve) => {
      this.answers.set(id, resolve);
      this.worker.postMessage({ type: 'ask', id, what, at, name });
    });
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
    this.sync(text);
    this.busy = true;
    this.sent = { id: ++this.nextId, text };
    this.worker.postMessage({ type: 'check', id: this.sent.id });
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    if (['titled', 'learner-page', 'languages'].includes(message.type)) {
      this.titles.get(message.id)?.(message.title ?? message.bytes ?? message.json);
      this.titles.delete(message.id);
      return;
    }
    if (message.type === 'editor-answer') {
      this.answers.get(message.id)?.(message);
      this.answers.delete(message.id);
      return;
    }
    if (message.type === 'checked' && message.id === this.sent?.id) {
      this.busy = false;
      this.events.checked(this.sent.text, message);
    } else if (message.type === 'crashed') {
      // A module that failed is not used again: the next check gets a fresh one.
      this.worker.terminate();
      this.worker = null;
      this.synced = null;
      this.busy = false;
      for (const resolve of this.titles.values()) resolve('');
      this.titles.clear();
      for (const resolve of this.answers.values()) resolve(null);
      this.answers.clear();
      this.events.failed(message.message);
    }
    if (!this.busy && this.waiting !== null) {
      const text = this.waiting;
      this.waiting = null;
      this.check(text);
    }
  }
}
