// web/page/lesson_size.js: the most a lesson may be in the page, and a text's size in UTF-8,
// the bytes the interpreter and the checker read.

// The page's editor is a textarea, whose work at each key grows with the lines of its text
// (Chromium 156: about 45 ms a key at 20,000 lines, 90 ms at 50,000, 230 ms at 140,000) and
// whose first showing of a text grows with its bytes (0.4 s for 1 MiB). No lesson comes near
// (the examples are under 2 KiB, under 40 lines); the pilot command runs larger ones. A link,
// a file or a paste that would make the lesson larger is refused with a message, and the text
// in the editor stays.
export const MAX_LESSON_BYTES = 1 << 20;
export const MAX_LESSON_LINES = 20_000;
export const LESSON_LIMITS = '1 MiB or 20,000 lines';

// The lines of `text`: its line feeds, and a last line without one.
export function countLines(text) {
  let count = text === '' || text.endsWith('\n') ? 0 : 1;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count++;
  return count;
}

// True when `text` is within both limits.
export function fitsLesson(text) {
  // A UTF-16 unit is at most three bytes of UTF-8, and a line takes at least one unit.
  if (text.length <= MAX_LESSON_LINES) return true;
  return countLines(text) <= MAX_LESSON_LINES && utf8Length(text) <= MAX_LESSON_BYTES;
}

// The length of `text` in UTF-8 (a lone surrogate is written as U+FFFD, three bytes).
export function utf8Length(text) {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length &&
             (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      bytes += 4;
      i++;
    } else bytes += 3;
  }
  return bytes;
}
