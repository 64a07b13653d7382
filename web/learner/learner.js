// web/learner/learner.js: the learner page, one file made by pilot-page or the playground: the
// lesson's title and the lesson itself (web/learner/lesson_view.js), its answers kept in the
// browser's storage, and a learning platform told how it goes when the page runs in one.
import { LessonView } from './lesson_view.js';
import { LearningPlatform, findApi } from './lms.js';
import { DamagedPage, readPayload } from './payload.js';
import { SavedAnswers, lessonDigest } from './saved_answers.js';

const $ = (id) => document.getElementById(id);

// The page's workers come from a blob: URL (a page opened from a file may load nothing else),
// with the module compiled once here and handed to each.
async function workerSource(files) {
  const module = await WebAssembly.compile(files['pilot-learner.wasm']);
  const script = new Blob(['const PILOT_WASM_BY_MESSAGE = true;\n', files['pilot-learner.js'], '\n',
    files['worker.js']], { type: 'text/javascript' });
  return { url: URL.createObjectURL(script), greeting: { type: 'wasm', module } };
}

function showDamaged(why) {
  $('loading').hidden = true;
  $('lesson').hidden = true;
  $('damaged').hidden = false;
  $('damaged').dataset.why = why;
  document.body.dataset.ready = 'damaged';
}

async function open() {
  let payload;
  let source;
  try {
    payload = await readPayload(document);
    source = await workerSource(payload.files);
  } catch (error) {
    showDamaged(error instanceof DamagedPage ? error.message : String(error));
    return;
  }
  const { settings, lesson } = payload;
  const title = settings.title || settings.lesson || 'Lesson';
  document.title = title;
  $('title').textContent = title;
  const saved = new SavedAnswers(lessonDigest(lesson));
  const api = findApi();
  const platform = api ? new LearningPlatform(api, settings) : null;
  let platformAnswers = 0;       // answers reported to the platform in this session
  const platformIndex = new Map();  // the view's answer index: the platform's
  const view = new LessonView($('lesson'), lesson, {
    title, lessonName: settings.lesson, learner: settings.learner, score: settings.score,
    outOf: settings.outOf, workerSource: source,
    events: {
      answersChanged: (answers) => saved.save(answers),
      restarted: () => saved.clear(),
      answered: (index, line, text, replayed) => {
        if (!platform || replayed) return;
        platformIndex.set(index, platformAnswers);
        platform.answered(platformAnswers++, line, text);
      },
      graded: (index, matched) => {
        if (platformIndex.has(index)) platform.graded(platformIndex.get(index), matched);
      },
      ended: (status, values) => platform?.ended(values),
    },
  });
  $('loading').hidden = true;
  $('lesson').hidden = false;
  if (platform) {
    platform.start();
    window.addEventListener('pagehide', () => platform.finish());
  }
  const kept = saved.load();
  view.offer(kept.answers, kept.savedAt);
  document.body.dataset.ready = 'true';
}

window.pilotPage = true;  // the page's script has run: the guard in <head> need not speak
if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', open);
} else {
  open();
}
