// web/page/lesson_size.js: the most a lesson may be in the page, and a text's size in UTF-8,
// the bytes the interpreter and the checker read.

// No lesson comes near (the examples are under 2 KiB, under 40 lines), and the checker and
// the editor's findings are worked again at each pause in typing: the pilot command runs
// larger lessons. A link, a file or a paste that would make the lesson larger is refused with
// a message, and the text in the editor stays.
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

// The column in characters (a UTF-8 sequence is one) of byte `byteColumn` (from 1) of line
// `line` (from 1) of `text`.
export function charColumnOfByte(text, line, byteColumn) {
  let start = 0;
  for (let i = 1; i < line && start !== -1; i++) start = text.indexOf('\n', start) + 1 || -1;
  if (start === -1) return byteColumn;
  let bytes = 1;
  let column = 1;
  for (const char of text.slice(start)) {
    if (bytes >= byteColumn || char === '\n') break;
    bytes += utf8Length(char);
    column++;
  }
  return column + Math.max(0, byteColumn - bytes);
}
