// web/page/lesson_files.js: a lesson from a file the teacher opens or drops on the editor,
// and the lesson saved as a file (a download): nothing leaves the browser.

import { offerDownload } from './download.js';
import { LESSON_LIMITS, MAX_LESSON_BYTES, fitsLesson } from './lesson_size.js';

// The text of `file` (a File), as a lesson; throws an Error with a message for the teacher
// when it is no UTF-8 text or larger than a lesson may be. A byte-order mark is kept, so the
// lesson saved again has the same bytes (but for line ends: the editor makes each a line feed).
export async function readLessonFile(file) {
  const tooLarge = new Error(`The file ${file.name} is larger than a lesson may be here ` +
    `(${LESSON_LIMITS}): it was not opened.`);
  if (file.size > MAX_LESSON_BYTES) throw tooLarge;
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true })
      .decode(await file.arrayBuffer());
  } catch {
    throw new Error(`The file ${file.name} could not be opened: it is not text in UTF-8.`);
  }
  if (!fitsLesson(text)) throw tooLarge;
  return text;
}

// Offers `text` as a download named `name`.
export function saveLessonFile(text, name) {
  offerDownload(text, name, 'text/plain;charset=utf-8');
}
