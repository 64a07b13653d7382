// web/test/helpers.mjs: what the browser tests share: a static server for the built page, the
// system's Chromium, the native pilot for the expected output, and a learner at the page.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, createReadStream, mkdtempSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = resolve(process.env.PILOT_WEB_SITE ?? join(ROOT, 'build-web/site'));
export const PILOT = resolve(process.env.PILOT_BINARY ?? join(ROOT, 'build/pilot'));
export const PILOT_CHECK = resolve(process.env.PILOT_CHECK_BINARY ?? join(ROOT, 'build/pilot-check'));

// The flags that keep a headless Chromium from reaching anything but the test's server.
export const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// How long one step may take before a test fails (the run itself takes milliseconds).
export const STEP_MS = 20_000;
// The most a native run of a test may print (the default of spawnSync is 1 MiB).
export const NATIVE_OUTPUT_BYTES = 1 << 26;

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm' };

// Serves `root` on a free port of 127.0.0.1, as any static file server would.
export async function startServer(root = SITE) {
  statSync(join(root, 'index.html'));  // fails clearly when the page was not built
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = resolve(root, '.' + (path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not in this directory
      }
    }
  }
  throw new Error('chromium was not found on PATH (Debian: apt-get install chromium)');
}

export function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), args: CHROMIUM_FLAGS });
}

// A page of the playground, ready for input; failures inside it fail the test.
export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.setDefaultTimeout(STEP_MS);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

// One server, one browser and one page of the playground for the tests of a suite: call it
// inside describe(); the fields are set before the suite's first test.
export function usePlayground() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
    shared.page = await openPage(shared.browser, shared.server.url);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// What the native pilot prints for `program` (a Buffer or string) with `input`: bytes as typed
// (a Buffer or string), the learner's answers (an array, each ended by a line feed), or null
// for a closed standard input; `trace` runs it as pilot -d. { output (text), status }. The one
// way every browser test runs the native pilot, with room for a long output.
export function runNative(program, input, trace = false) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-web-'));
  try {
    const file = join(dir, 'lesson.pil');
    writeFileSync(file, program);
    const typed = Array.isArray(input) ? input.map((a) => a + '\n').join('') : input;
    const result = spawnSync(PILOT, trace ? ['-d', file] : [file], {
      input: typed ?? undefined, stdio: [typed === null ? 'ignore' : 'pipe', 'pipe', 'pipe'],
      timeout: STEP_MS, maxBuffer: NATIVE_OUTPUT_BYTES,
    });
    // A run that ends before it reads all the answers closes the pipe under the answers not
    // yet written: that is the run's own end, not a failure to run it.
    if (result.error && !(result.error.code === 'EPIPE' && result.status !== null)) throw result.error;
    return { output: new TextDecoder().decode(result.stdout), status: result.status };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// What the native pilot-check prints for `program` saved as lesson.pil: { json (parsed),
// text (the findings as compilers print them, without color), errors (its standard error),
// status }.
export function checkNative(program) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-web-'));
  try {
    writeFileSync(join(dir, 'lesson.pil'), program);
    const run = (format) => {
      const result = spawnSync(PILOT_CHECK, [`--format=${format}`, '--no-color', 'lesson.pil'],
        { cwd: dir, timeout: STEP_MS });
      if (result.error) throw result.error;
      return result;
    };
    const json = run('json');
    return { json: JSON.parse(json.stdout.toString()), text: run('text').stdout.toString(),
      errors: json.stderr.toString(), status: json.status };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The lesson's output in the pane, without the learner's echoed answers and the pane's
// own remarks.
export function paneOutput(page) {
  return page.evaluate(() => {
    let text = '';
    for (const part of [document.getElementById('screen'), document.getElementById('tail')]) {
      const walker = document.createTreeWalker(part, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.parentElement.closest('.echo, .notice')) text += node.data;
      }
    }
    return text;
  });
}

export function runState(page) {
  return page.$eval('#status', (s) => s.dataset.state);
}

// Waits until the run waits for an answer or is over; returns the state.
export async function nextPause(page) {
  await page.waitForFunction(() => ['waiting', 'ended', 'stopped', 'crashed']
    .includes(document.getElementById('status').dataset.state));
  return runState(page);
}

// Puts `text` into the editor as a paste would (every byte as it is, a carriage return and a
// NUL too, which a browser's clipboard would not carry).
export async function setLesson(page, text) {
  await page.$eval('#editor', (editor, lesson) => editor.pasteLesson(lesson), text);
}

// The lesson in the editor.
export function lessonText(page) {
  return page.$eval('#editor', (editor) => editor.lessonText());
}

// The text selected in the editor.
export function selectedText(page) {
  return page.$eval('#editor', (editor) => editor.selectedText());
}

// Waits until the editor holds `text`.
export async function waitForLesson(page, text) {
  await page.waitForFunction((lesson) => document.getElementById('editor-box')?.shadowRoot
    ?.getElementById('editor')?.lessonText() === lesson, text);
}

// The element that has the focus, inside the editor's shadow root too.
export function focusedId(page) {
  return page.evaluate(() => {
    let at = document.activeElement;
    while (at?.shadowRoot?.activeElement) at = at.shadowRoot.activeElement;
    return at?.id || at?.ariaLabel || at?.textContent;
  });
}

// Runs the lesson in the editor as a learner would: presses Run, types each answer when the
// lesson waits for one, and once they are used up types `rest` and closes the input with
// Ctrl-D. Returns { output, status } when the run is over.
export async function playLesson(page, { trace = false, lines = [], rest = '' } = {}) {
  await page.setChecked('#trace', trace);
  await page.click('#run');
  const answers = [...lines];
  for (;;) {
    const state = await nextPause(page);
    if (state !== 'waiting') break;
    if (answers.length > 0) {
      await page.fill('#answer', answers.shift());
      await page.press('#answer', 'Enter');
    } else {
      await page.fill('#answer', rest);
      await page.press('#answer', 'Control+D');
      await page.waitForFunction(() => document.getElementById('status').dataset.state !== 'waiting');
    }
  }
  const state = await runState(page);
  if (state !== 'ended') throw new Error(`the run did not end but was ${state}`);
  return {
    output: await paneOutput(page),
    status: Number(await page.$eval('#status', (s) => s.dataset.exitStatus)),
  };
}
