// web/page/share.js: a lesson in the page address and back: the text compressed
// (deflate-raw), in base64url, in the fragment "#lesson=...". Nothing leaves the browser.

import { LESSON_LIMITS, MAX_LESSON_BYTES, fitsLesson } from './lesson_size.js';

const FRAGMENT_KEY = 'lesson=';
// A link's payload is inflated this many bytes at a time, so that a payload crafted to
// inflate to gigabytes is never more than the lesson's limit and one piece's output (deflate
// inflates a byte to at most about 1,000) before it is stopped.
const INFLATE_PIECE_BYTES = 1024;

async function transform(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64Url(bytes) {
  let binary = '';
  const CHUNK = 0x8000;  // keeps String.fromCharCode's argument list short
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const base64 = text.replace(/-/g, '+').replace(/_/g, '/');
  const binary = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The fragment (with its "#") that carries `lesson`.
export async function lessonFragment(lesson) {
  const packed = await transform(new TextEncoder().encode(lesson),
    new CompressionStream('deflate-raw'));
  return '#' + FRAGMENT_KEY + toBase64Url(packed);
}

// True when `hash` (location.hash) carries a lesson.
export function hasLesson(hash) {
  return hash.startsWith('#' + FRAGMENT_KEY);
}

const DAMAGED = 'The lesson in this link could not be read: the link is incomplete or damaged.';

// The bytes `packed` inflate to, or null once they pass `limit` bytes: inflating stops there.
async function inflateAtMost(packed, limit) {
  let at = 0;
  const pieces = new ReadableStream({
    pull(controller) {
      if (at >= packed.length) {
        controller.close();
        return;
      }
      controller.enqueue(packed.slice(at, at + INFLATE_PIECE_BYTES));
      at += INFLATE_PIECE_BYTES;
    },
  }, { highWaterMark: 0 });
  const reader = pieces.pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      await reader.cancel();
      return null;
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(total);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}

// The lesson in `hash`; throws an Error with a message for the teacher when it is damaged
// or larger than a lesson may be (`limit` bytes, or more lines than the page takes).
export async function lessonFromFragment(hash, limit = MAX_LESSON_BYTES) {
  let bytes;
  try {
    bytes = await inflateAtMost(fromBase64Url(hash.slice(1 + FRAGMENT_KEY.length)), limit);
  } catch {
    throw new Error(DAMAGED);
  }
  let lesson = null;
  if (bytes !== null) {
    try {
      lesson = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      throw new Error(DAMAGED);
    }
  }
  if (lesson === null || !fitsLesson(lesson)) {
    throw new Error('The lesson in this link is larger than a lesson may be here ' +
      `(${LESSON_LIMITS}): it was not opened.`);
  }
  return lesson;
}
