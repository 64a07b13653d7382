// web/learner/pilot-lesson.js: <pilot-lesson src="capitals.lesson"></pilot-lesson>, a lesson
// inside any page of a teacher's site. This script (built into one file, pilot-lesson.js) and
// the learner's module beside it (learner-worker.js, worker.js, pilot-learner.js,
// pilot-learner.wasm) are all it needs; each element runs its lesson in a worker of its own.
//
// Attributes (the README's "A lesson inside a page" says the same):
//   src       the lesson, relative to the page: a file that `pilot-page --element` wrote (the
//             lesson compressed, with its settings, as a learner page holds it: its keywords
//             are not to be read with one request), or a lesson as it is (.pil)
//   label     what the lesson is called, to a screen reader (default: the file's title, else
//             its file name)
//   learner   '$NAME': the variable holding the learner's name, for the records
//   score     '#SCORE': the number variable holding the score, for the records
//   out-of    the score's maximum, for the records
//   lang      the language of the element's own texts (default: the file's, else the page's)
// The answers of a run not yet over are kept in the browser, as the learner page keeps them:
// a reload offers to go on. The first element of the page takes the focus; the others wait.
import { LessonView } from './lesson_view.js';
import { LEARNER_STYLE } from './learner_style.js';
import { LESSON_FILE_MARK, readLessonFile } from './payload.js';
import { SavedAnswers, lessonDigest } from './saved_answers.js';
import { startWorker } from './module_worker.js';

// The learner's worker beside this script, wherever the page that uses it is.
const WORKER_SOURCE = { url: new URL('learner-worker.js', document.currentScript.src).href,
  greeting: null };

// The interface texts of `lang`, from the library's table through the module.
function interfaceTexts(lang) {
  return new Promise((resolve, reject) => {
    const worker = startWorker((w, message) => {
      if (message.type !== 'texts' && message.type !== 'crashed') return;
      w.terminate();
      if (message.type === 'texts') resolve(JSON.parse(message.json));
      else reject(new Error(message.message));
    }, WORKER_SOURCE);
    worker.postMessage({ type: 'texts', lang });
  });
}

class PilotLessonElement extends HTMLElement {
  connectedCallback() {
    if (this.shadowRoot) return;
    const shadow = this.attachShadow({ mode: 'open' });
    shadow.innerHTML = '<style></style><section class="pilot-lesson"></section>' +
      '<p class="note pilot-damaged" role="alert" hidden></p>';
    shadow.querySelector('style').textContent = LEARNER_STYLE;
    this.load(shadow).catch((error) => {
      const note = shadow.querySelector('.pilot-damaged');
      note.textContent = `The lesson could not be loaded: ${error.message}.`;
      note.hidden = false;
      this.dataset.state = 'failed';
    });
  }

  async load(shadow) {
    const src = this.getAttribute('src');
    if (!src) throw new Error('the element names no lesson (src="lesson.lesson")');
    const url = new URL(src, document.baseURI);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${src} was not found (${response.status})`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    const mark = new TextEncoder().encode(LESSON_FILE_MARK);
    const packed = mark.every((byte, i) => bytes[i] === byte);
    const { settings, lesson } = packed
      ? await readLessonFile(new TextDecoder().decode(bytes.subarray(mark.length)))
      : { settings: { lesson: decodeURIComponent(url.pathname.split('/').pop()) }, lesson: bytes };
    const attribute = (name) => this.getAttribute(name);
    const lang = attribute('lang') || settings.lang || document.documentElement.lang || 'en';
    const texts = lang === settings.lang && settings.texts ? settings.texts : await interfaceTexts(lang);
    const outOf = attribute('out-of') ?? settings.outOf;
    const saved = new SavedAnswers(lessonDigest(lesson));
    if (!this.lang) shadow.querySelector('.pilot-lesson').lang = lang;
    this.view = new LessonView(shadow.querySelector('.pilot-lesson'), lesson, {
      title: attribute('label') || settings.title || settings.lesson, lessonName: settings.lesson,
      learner: attribute('learner') ?? settings.learner, score: attribute('score') ?? settings.score,
      outOf: outOf === null || outOf === undefined ? null : Number(outOf), lang, texts,
      workerSource: WORKER_SOURCE, focusAtStart: document.querySelector('pilot-lesson') === this,
      events: {
        answersChanged: (answers, name) => saved.save(answers, name),
        restarted: () => saved.clear(),
        ended: () => saved.clear(),
      },
    });
    this.view.offer(saved.load());
    this.dataset.state = 'ready';
  }
}

customElements.define('pilot-lesson', PilotLessonElement);
