// web/page/share.js: a lesson in the page address and back: the text compressed
// (deflate-raw), in base64url, in the fragment "#lesson=...". Nothing leaves the browser.

const FRAGMENT_KEY = 'lesson=';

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

// The lesson in `hash`; throws an Error with a message for the learner when it is damaged.
export async function lessonFromFragment(hash) {
  try {
    const packed = fromBase64Url(hash.slice(1 + FRAGMENT_KEY.length));
    const bytes = await transform(packed, new DecompressionStream('deflate-raw'));
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    throw new Error('The lesson in this link could not be read: the link is incomplete or damaged.');
  }
}
