// web/page/results.js: the results page of the playground: a lesson and its learners' records
// (files, folders or zips, opened or dropped) in, the page pilot-test --report makes of them
// out, shown here and saved as a file, with the CSV of --results. The records are read, marked
// and written up by the module in a worker (results_worker.js); nothing here reads a record.

import { offerDownload } from './download.js';

const $ = (id) => document.getElementById(id);

// The lesson chosen, and the files of the records by their paths (a folder's files keep theirs).
let lesson = null;
const files = new Map();
let made = null;  // { page, csv } of the last results shown

const worker = new Worker('results_worker.js');
let pending = null;
worker.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'ready') {
    document.body.dataset.ready = 'true';
  } else if (message.type === 'made' || message.type === 'crashed') {
    pending?.(message);
    pending = null;
  }
};
worker.onerror = (event) => {
  event.preventDefault();
  pending?.({ type: 'crashed', message: event.message || 'the worker failed' });
  pending = null;
};

function show() {
  $('lesson-chosen').textContent = lesson ? lesson.name : 'none yet';
  $('records-chosen').textContent = files.size === 0 ? 'none yet'
    : files.size === 1 ? '1 file' : `${files.size} files`;
  $('make').disabled = !lesson || files.size === 0;
}

function isLesson(name) {
  return /\.pil$/i.test(name);
}

// Takes files opened or dropped: a lesson (the first .pil, when none is chosen yet) and the
// rest, which the module sorts into records, zips and what it does not read.
function take(entries) {
  for (const { path, file } of entries) {
    if (isLesson(path) && !lesson) lesson = file;
    else if (!isLesson(path)) files.set(path, file);
  }
  show();
}

// The files below a folder dropped, with their paths in it.
async function folderFiles(entry, prefix) {
  const found = [];
  const reader = entry.createReader();
  for (;;) {
    const batch = await new Promise((done, fail) => reader.readEntries(done, fail));
    if (batch.length === 0) return found;
    for (const child of batch) {
      const path = `${prefix}${child.name}`;
      if (child.isDirectory) found.push(...await folderFiles(child, `${path}/`));
      else found.push({ path, file: await new Promise((done, fail) => child.file(done, fail)) });
    }
  }
}

async function dropped(transfer) {
  const entries = [];
  const items = [...transfer.items].map((item) => item.webkitGetAsEntry?.() ?? null);
  for (const [i, entry] of items.entries()) {
    if (entry?.isDirectory) entries.push(...await folderFiles(entry, `${entry.name}/`));
    else if (transfer.files[i]) entries.push({ path: transfer.files[i].name, file: transfer.files[i] });
  }
  take(entries);
}

async function makeResults() {
  $('make').disabled = true;
  $('status').textContent = 'Reading the records…';
  const message = await new Promise((done) => {
    pending = done;
    worker.postMessage({
      type: 'make', lesson, now: Math.floor(Date.now() / 1000),
      files: [...files].map(([name, file]) => ({ name, file })),
    });
  });
  show();
  if (message.type === 'crashed') {
    $('status').textContent = `The results could not be made: ${message.message}`;
    return;
  }
  made = message;
  $('messages').textContent = message.messages;
  $('messages-part').hidden = message.messages === '';
  $('status').textContent = message.status === 0 ? 'The results are below.'
    : 'The results are below; see what pilot-test says of the records.';
  $('report').srcdoc = message.page;
  $('report-part').hidden = false;
  $('save-csv').disabled = message.csv === '';
}

$('lesson-file').addEventListener('change', (event) => {
  lesson = event.target.files[0] ?? lesson;
  show();
});
$('record-files').addEventListener('change', (event) => {
  take([...event.target.files].map((file) => ({ path: file.name, file })));
});
$('record-folder').addEventListener('change', (event) => {
  take([...event.target.files].map((file) => ({ path: file.webkitRelativePath || file.name, file })));
});
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  dropped(event.dataTransfer);
});
$('make').addEventListener('click', () => makeResults());
$('clear').addEventListener('click', () => {
  lesson = null;
  files.clear();
  made = null;
  for (const id of ['lesson-file', 'record-files', 'record-folder']) $(id).value = '';
  $('report-part').hidden = true;
  $('messages-part').hidden = true;
  $('status').textContent = '';
  show();
});
$('save-page').addEventListener('click', () => made && offerDownload(made.page, 'results.html', 'text/html;charset=utf-8'));
$('save-csv').addEventListener('click', () => made && offerDownload(made.csv, 'results.csv', 'text/csv;charset=utf-8'));
$('no-script').hidden = true;
show();
