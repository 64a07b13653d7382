// web/learner/pilot-lesson.js: <pilot-lesson src="capitals.pil"></pilot-lesson>, a lesson
// inside any page of a teacher's site. This script (built into one file, pilot-lesson.js) and
// the module's files beside it (worker.js, pilot-web.js, pilot-web.wasm) are all it needs;
// each element runs its lesson in a worker of its own. Attributes: src (the lesson, relative
// to the page), label (what a screen reader calls it; the file name when not given), and, for
// its records, learner ('$NAME', the variable holding the learner's name), score ('#SCORE')
// and out-of (the score's maximum).
import { LessonView } from './lesson_view.js';
import { LEARNER_STYLE } from './learner_style.js';

// The worker's script beside this one, wherever the page that uses it is.
const WORKER_SOURCE = { url: new URL('worker.js', document.currentScript.src).href, greeting: null };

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
    if (!src) throw new Error('the element names no lesson (src="lesson.pil")');
    const url = new URL(src, document.baseURI);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${src} was not found (${response.status})`);
    const lesson = new Uint8Array(await response.arrayBuffer());
    const lessonName = decodeURIComponent(url.pathname.split('/').pop());
    const outOf = this.getAttribute('out-of');
    this.view = new LessonView(shadow.querySelector('.pilot-lesson'), lesson, {
      title: this.getAttribute('label') || lessonName, lessonName,
      learner: this.getAttribute('learner'), score: this.getAttribute('score'),
      outOf: outOf === null ? null : Number(outOf), workerSource: WORKER_SOURCE,
    });
    this.view.start([]);
    this.dataset.state = 'ready';
  }
}

customElements.define('pilot-lesson', PilotLessonElement);
