// web/learner/recorder.js: records made in a worker of their own (web/page/worker.js), which
// runs the lesson again with the learner's answers, so the run the learner is in goes on
// untouched. The worker is made for the first record and kept.
import { startWorker } from './module_worker.js';

export class Recorder {
  constructor(source) {
    this.source = source;
    this.worker = null;
    this.waiting = new Map();  // id: { resolve, reject }
    this.nextId = 1;
  }

  // { program, answers, lessonName, title, learner, score, outOf, mastery, date } in, a promise of
  // { bytes, name } out; it fails with an Error saying why no record could be made.
  record(request) {
    if (!this.worker) {
      this.worker = startWorker((worker, message) => this.receive(message), this.source);
    }
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ type: 'record', id, ...request });
    });
  }

  receive(message) {
    if (message.type === 'recorded') {
      const promise = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.problem) promise?.reject(new Error(message.problem));
      else promise?.resolve({ bytes: message.bytes, name: message.name });
    } else if (message.type === 'crashed') {
      // A worker that failed takes its records with it; the next record gets a fresh one.
      this.worker.terminate();
      this.worker = null;
      for (const promise of this.waiting.values()) {
        promise.reject(new Error(`the interpreter failed (${message.message})`));
      }
      this.waiting.clear();
    }
  }
}
