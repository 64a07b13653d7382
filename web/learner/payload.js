// web/learner/payload.js: what a learner page made by pilot-page (or the playground) carries,
// read back. The page holds two payloads, each in a <script type="application/octet-stream">
// as base64 of zlib-compressed bytes:
//   #pilot-module  the interpreter: a JSON line [{ "name", "size" }...], then the files' bytes
//                  one after the other (pilot-learner.js, worker.js, pilot-learner.wasm)
//   #pilot-lesson  the lesson: a JSON line of the page's settings (title, lesson, score,
//                  outOf, mastery, learner), then the lesson's bytes
// Either may be damaged or cut short, if the file was: reading it then fails.

export class DamagedPage extends Error {}

function fromBase64(text) {
  const binary = atob(text.replace(/\s+/g, ''));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The JSON of the first line, and the bytes after it.
function splitHeader(bytes) {
  const end = bytes.indexOf(10);
  if (end < 0) throw new DamagedPage('no header');
  const header = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(0, end)));
  return { header, rest: bytes.subarray(end + 1) };
}

async function readPart(doc, id) {
  const element = doc.getElementById(id);
  if (!element) throw new DamagedPage(`${id} is missing`);
  return splitHeader(await inflate(fromBase64(element.textContent)));
}

// The first line of a lesson file that pilot-page --element writes for <pilot-lesson>: the
// lesson's part of a page follows, as the page holds it.
export const LESSON_FILE_MARK = 'pilot-lesson 1\n';

// { settings, lesson (bytes) } of such a file's `text` (behind its first line); throws
// DamagedPage when it cannot be read.
export async function readLessonFile(text) {
  try {
    const { header, rest } = splitHeader(await inflate(fromBase64(text)));
    return { settings: header, lesson: rest };
  } catch (error) {
    throw error instanceof DamagedPage ? error : new DamagedPage(String(error?.message ?? error));
  }
}

// { settings, lesson (bytes), files: { name: bytes } }; throws DamagedPage when anything of it
// cannot be read.
export async function readPayload(doc) {
  try {
    const module = await readPart(doc, 'pilot-module');
    const files = {};
    let at = 0;
    for (const { name, size } of module.header) {
      files[name] = module.rest.subarray(at, at + size);
      at += size;
    }
    if (at !== module.rest.length) throw new DamagedPage('the module has the wrong size');
    const lesson = await readPart(doc, 'pilot-lesson');
    return { settings: lesson.header, lesson: lesson.rest, files };
  } catch (error) {
    throw error instanceof DamagedPage ? error : new DamagedPage(String(error?.message ?? error));
  }
}
