// web/page/module_worker.js: a worker (worker.js) that holds a module of the interpreter and
// the checker, for the runner, the checker and the recorder alike.

// Where a worker's script comes from: the file worker.js beside the page, or (a page that is
// one file) a blob: URL of the script with the module given in a first message.
export const PAGE_WORKER = { url: 'worker.js', greeting: null };

// Starts a worker from `source`; each message it sends, and its failure as a 'crashed'
// message, go to `receive(worker, message)`.
export function startWorker(receive, source = PAGE_WORKER) {
  const worker = new Worker(source.url);
  worker.onmessage = (event) => receive(worker, event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    receive(worker, { type: 'crashed', message: event.message || 'the worker failed' });
  };
  if (source.greeting) worker.postMessage(source.greeting);
  return worker;
}
