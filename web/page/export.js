// web/page/export.js: the playground's "For learners": the lesson in the editor made into a
// learner page of one file, by the library's own builder (src/learner/learner_page.h, the one
// pilot-page uses), which the checker's worker holds: the page built with the module
// (learner.html, from web/learner/make-page.mjs) is filled in there with the title, the
// language and the lesson's part, compressed with the browser's CompressionStream. The page
// is made here in the browser and downloaded; nothing is sent.

const LESSON_NAME = 'lesson.pil';

// The learner page of `lesson` (a text) in the language `lang`, as a Blob of HTML, made by
// `checker` (web/page/checker.js).
export async function learnerPage(lesson, checker, lang = 'en') {
  const response = await fetch('learner.html');
  if (!response.ok) throw new Error('the learner page was not built with this playground');
  const template = new Uint8Array(await response.arrayBuffer());
  const bytes = await checker.learnerPage(lesson, template, LESSON_NAME, lang || 'en');
  if (bytes.length === 0) throw new Error('the learner page it was built with has no place for the lesson');
  return new Blob([bytes], { type: 'text/html' });
}

// Downloads the learner page of `lesson` in the language `lang` as lesson.html.
export async function downloadLearnerPage(lesson, checker, lang) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await learnerPage(lesson, checker, lang));
  link.download = LESSON_NAME.replace(/\.pil$/, '.html');
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}
