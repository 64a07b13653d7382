// web/page/results_worker.js: the results of a class, made in a worker of its own by the
// playground's module: the C++ that pilot-test --report and --results run
// (tools/pilot-web/results_exports.cpp), so that the page shows what pilot-test would.
//
// The page sends { type: 'make', lesson, files, now }: the lesson (a File, or null), the files
// of the records ({ name, file }: records, zips of them, and whatever else a folder holds; the
// module says which it reads), and the time (seconds since 1970) the page is dated with.
// Messages to the page:
//   { type: 'ready' }                               the module is loaded
//   { type: 'made', page, csv, messages, status }   the page (HTML), the CSV ('' when the
//                                                   records are of several lessons), what
//                                                   pilot-test would say on standard error,
//                                                   and its exit status
//   { type: 'crashed', message }                    the module failed
'use strict';

importScripts('pilot-web.js');

let module = null;
const moduleReady = createPilotModule().then((loaded) => {
  module = loaded;
  self.postMessage({ type: 'ready' });
});

function crash(error) {
  self.postMessage({ type: 'crashed', message: String(error?.message ?? error) });
}

// Hands the file's bytes to the module's function `name`, after the file's own name.
async function handOver(name, fileName, file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  const result = module.ccall(name, 'number', ['string', 'number', 'number'], [fileName, at, bytes.length]);
  module._free(at);
  return result;
}

function text(pointer, length) {
  return new TextDecoder().decode(module.HEAPU8.subarray(pointer, pointer + length));
}

async function make({ lesson, files, now }) {
  await moduleReady;
  module._pilot_web_results_clear();
  const refused = (name, size, isLesson) => module.UTF8ToString(module.ccall('pilot_web_results_refuse',
    'number', ['string', 'number', 'number'], [name, size, isLesson ? 1 : 0]));
  if (lesson && !refused(lesson.name, lesson.size, true)) {
    await handOver('pilot_web_results_lesson', lesson.name, lesson);
  }
  for (const { name, file } of files) {
    if (!module.ccall('pilot_web_results_wants', 'number', ['string'], [name])) continue;
    if (refused(name, file.size, false)) continue;
    await handOver('pilot_web_results_add', name, file);
  }
  const status = module._pilot_web_results_make(now);
  self.postMessage({
    type: 'made', status,
    page: text(module._pilot_web_results_page(), module._pilot_web_results_page_length()),
    csv: text(module._pilot_web_results_csv(), module._pilot_web_results_csv_length()),
    messages: module.UTF8ToString(module._pilot_web_results_messages()),
  });
}

moduleReady.catch(crash);
self.onmessage = (event) => {
  if (event.data.type === 'make') make(event.data).catch(crash);
};
