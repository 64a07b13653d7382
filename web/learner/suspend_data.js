// web/learner/suspend_data.js: the answers of a run that has not come to its end, packed for a
// learning platform's cmi.suspend_data (at most 4,096 characters), and read back at the next
// launch. The lesson's digest goes with them, so that answers are never given to a lesson that
// has changed since. Three forms:
//   pilot1 DIGEST ["answer", ...]        the answers as JSON, when that fits
//   pilot1z DIGEST BASE64                the same JSON deflated, when that fits
//   pilot1local DIGEST COUNT             too many to fit: kept in the browser's storage only
import { MAX_SUSPEND_CHARS } from './lms.js';

async function transform(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

// The suspend data of `answers` given to the lesson of `digest`: { data, fits }.
export async function packAnswers(digest, answers) {
  const json = JSON.stringify(answers);
  const plain = `pilot1 ${digest} ${json}`;
  if (plain.length <= MAX_SUSPEND_CHARS) return { data: plain, fits: true };
  const packed = toBase64(await transform(new TextEncoder().encode(json),
    new CompressionStream('deflate')));
  const deflated = `pilot1z ${digest} ${packed}`;
  if (deflated.length <= MAX_SUSPEND_CHARS) return { data: deflated, fits: true };
  return { data: `pilot1local ${digest} ${answers.length}`, fits: false };
}

// What `data` holds for the lesson of `digest`: { answers } or { local: true } (the answers
// are in the browser's storage only), or null when it holds nothing for this lesson.
export async function unpackAnswers(digest, data) {
  const match = /^(pilot1|pilot1z|pilot1local) ([0-9a-f]+) ([^]*)$/.exec(data ?? '');
  if (!match || match[2] !== digest) return null;
  try {
    if (match[1] === 'pilot1local') return { local: true };
    const json = match[1] === 'pilot1' ? match[3] : new TextDecoder().decode(await transform(
      Uint8Array.from(atob(match[3]), (c) => c.charCodeAt(0)), new DecompressionStream('deflate')));
    const answers = JSON.parse(json);
    if (Array.isArray(answers) && answers.every((a) => typeof a === 'string')) return { answers };
  } catch {
    // Damaged: nothing to go on with.
  }
  return null;
}
