// web/learner/saved_answers.js: the answers a learner has given, kept in the browser's
// storage so that a reload or a closed tab loses nothing. Every page opened from a file shares
// one storage, so each lesson's answers are kept under its own digest. Only a run that has not
// come to its end is kept: a finished one is forgotten, so that the next learner at the same
// browser starts afresh and sees nothing of it.

const KEY_PREFIX = 'pilot-learner:';

// A digest of `bytes`: two 32-bit FNV-1a hashes with different starts, as 16 hex digits. It
// tells lessons apart; it guards nothing, so it need not be a cryptographic one (and
// crypto.subtle is missing on pages served without https).
export function lessonDigest(bytes) {
  let a = 0x811c9dc5;
  let b = 0x01000193 ^ bytes.length;
  for (const byte of bytes) {
    a = Math.imul(a ^ byte, 0x01000193);
    b = Math.imul(b ^ byte, 0x5bd1e995) ^ (b >>> 15);
  }
  const hex = (n) => (n >>> 0).toString(16).padStart(8, '0');
  return hex(a) + hex(b);
}

export class SavedAnswers {
  // `digest`: the lesson's; `whose`: more of the key, for a platform's learner, or ''.
  constructor(digest, whose = '') {
    this.key = KEY_PREFIX + digest + (whose ? `:${whose}` : '');
  }

  // { answers, savedAt, name } as kept (name: the learner's, or null), or no answers when
  // there are none (or storage is off).
  load() {
    try {
      const kept = JSON.parse(localStorage.getItem(this.key) ?? 'null');
      if (Array.isArray(kept?.answers) && kept.answers.every((a) => typeof a === 'string')) {
        return { answers: kept.answers, savedAt: kept.savedAt ?? null,
          name: typeof kept.name === 'string' ? kept.name : null };
      }
    } catch {
      // Storage may be off, or hold something else under the key: nothing to go on with.
    }
    return { answers: [], savedAt: null, name: null };
  }

  // Keeps `answers`, given by the learner called `name` (null when the page knows no name).
  save(answers, name = null) {
    try {
      localStorage.setItem(this.key, JSON.stringify({ answers, savedAt: new Date().toISOString(),
        name }));
    } catch {
      // Storage may be off or full; the lesson goes on all the same.
    }
  }

  clear() {
    try {
      localStorage.removeItem(this.key);
    } catch {
      // as above
    }
  }
}
