// web/page/export.js: the playground's "For learners": the lesson in the editor made into a
// learner page of one file, as pilot-page makes it: the page built with the module
// (learner.html, from web/learner/make-page.mjs) with the title and the lesson's part filled
// in (a JSON line of settings and the lesson's bytes, zlib-compressed, in base64; read back by
// web/learner/payload.js). The title is the library's (the checker's worker gives it). The page
// is made here in the browser and downloaded; nothing is sent.

const TITLE_MARK = '@@PILOT_TITLE@@';
const LESSON_MARK = '@@PILOT_LESSON@@';
const LESSON_NAME = 'lesson.pil';
// Lines of base64 are cut at this length, as pilot-page cuts them.
const BASE64_LINE_CHARS = 100;

async function compress(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function base64Lines(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(new RegExp(`.{${BASE64_LINE_CHARS}}(?=.)`, 'g'), '$&\n');
}

const escapeHtml = (text) => text.replace(/[&<>"']/g,
  (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

// The learner page of `lesson` (a text) with the title `title` ("": the file name), as a Blob
// of HTML.
export async function learnerPage(lesson, title) {
  const response = await fetch('learner.html');
  if (!response.ok) throw new Error('the learner page was not built with this playground');
  const template = await response.text();
  const [head, middle, tail] = template.split(new RegExp(`${TITLE_MARK}|${LESSON_MARK}`));
  if (title === '') title = LESSON_NAME;
  const settings = { title, lesson: LESSON_NAME, score: null, outOf: null, mastery: null,
    learner: null };
  const packed = await compress(new TextEncoder().encode(JSON.stringify(settings) + '\n' + lesson));
  return new Blob([head, escapeHtml(title), middle, base64Lines(packed), tail],
    { type: 'text/html' });
}

// Downloads the learner page of `lesson`, titled `title`, as lesson.html.
export async function downloadLearnerPage(lesson, title) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await learnerPage(lesson, title));
  link.download = LESSON_NAME.replace(/\.pil$/, '.html');
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}
