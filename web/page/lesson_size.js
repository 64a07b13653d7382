// web/page/lesson_size.js: the most a lesson may be in the page, and a text's size in UTF-8,
// the bytes the interpreter and the checker read.

// The page's editor is a textarea: with a lesson of 1 MiB it answers a key in about 30 ms and
// takes about 0.4 s to show the text (both grow with the size: 5 MiB take 160 ms a key). No
// lesson comes near (the examples are under 2 KiB). A link, a file or a paste that would make
// the lesson larger is refused with a message; the text in the editor stays.
export const MAX_LESSON_BYTES = 1 << 20;
export const MAX_LESSON_SIZE = '1 MiB';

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
