// web/page/module_worker.js: a worker (worker.js) that holds a module of the interpreter and
// the checker, for the runner and the checker alike.

const WORKER_URL = 'worker.js';

// Starts a worker; each message it sends, and its failure as a 'crashed' message, go to
// `receive(worker, message)`.
export function startWorker(receive) {
  const worker = new Worker(WORKER_URL);
  worker.onmessage = (event) => receive(worker, event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    receive(worker, { type: 'crashed', message: event.message || 'the worker failed' });
  };
  return worker;
}
