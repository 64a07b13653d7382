// web/learner/learner.js: the learner page, one file made by pilot-page or the playground: the
// lesson's title and the lesson itself (web/learner/lesson_view.js), the answers of a run not
// yet over kept in the browser's storage, and a learning platform told how it goes when the
// page runs in one.
import { LessonView } from './lesson_view.js';
import { LearningPlatform, findApi } from './lms.js';
import { DamagedPage, readPayload } from './payload.js';
import { SavedAnswers, lessonDigest } from './saved_answers.js';
import { packAnswers, unpackAnswers } from './suspend_data.js';
import { interfaceText } from './interface_text.js';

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
  const say = (key, fill) => interfaceText(settings.texts, key, fill);
  const title = settings.title || settings.lesson || 'Lesson';
  document.title = title;
  $('title').textContent = title;
  const digest = lessonDigest(lesson);

  let view = null;
  const notes = new Set();
  const note = (key) => {
    notes.add(say(key));
    view?.note([...notes].join(' '));
  };
  const api = findApi();
  let platform = api ? new LearningPlatform(api, settings, () => note('notReported')) : null;
  const known = platform?.start() ?? null;
  if (!known) platform = null;

  const saved = new SavedAnswers(digest, known?.learnerId ?? '');
  let platformAnswers = 0;          // answers reported to the platform in this session
  const platformIndex = new Map();  // the view's answer index: the platform's
  view = new LessonView($('lesson'), lesson, {
    title, lessonName: settings.lesson, learner: settings.learner, score: settings.score,
    outOf: settings.outOf, mastery: settings.mastery, lang: settings.lang ?? 'en',
    texts: settings.texts,
    learnerName: known?.learnerName || null, workerSource: source,
    events: {
      answersChanged: (answers, name) => {
        saved.save(answers, name);
        if (platform) {
          const packed = packAnswers(digest, answers);
          packed.then(({ fits }) => { if (!fits) note('notTravelling'); });
          platform.keep(packed.then(({ data }) => data));
        }
      },
      restarted: () => {
        saved.clear();
        platform?.keep(Promise.resolve(''));
        // The platform's session closed with the run that ended: a run after it is not told.
        if (platform?.over) note('notReported');
      },
      answered: (index, line, text, replayed) => {
        if (!platform || replayed) return;
        platformIndex.set(index, platformAnswers);
        platform.answered(platformAnswers++, line, text);
      },
      graded: (index, matched) => {
        if (platformIndex.has(index)) platform?.graded(platformIndex.get(index), matched);
      },
      ended: (status, values) => {
        saved.clear();  // a finished run is offered to no one
        platform?.ended(values);
      },
    },
  });
  if (notes.size > 0) view.note([...notes].join(' '));
  $('loading').hidden = true;
  $('lesson').hidden = false;
  if (platform) window.addEventListener('pagehide', () => platform.finish());

  // A platform that takes up a session left goes on from its answers, on any computer; one
  // whose answers were too many to travel, from the browser's storage, as a plain page does.
  const resumed = known?.resume ? await unpackAnswers(digest, known.resume) : null;
  if (resumed?.answers) {
    view.start(resumed.answers);
  } else if (resumed?.local || !platform) {
    const kept = saved.load();
    // Taken up on another computer than the one the answers are kept on: say where they are.
    if (resumed?.local && kept.answers.length === 0) note('keptElsewhere');
    view.offer(kept);
  } else {
    view.start([]);
  }
  document.body.dataset.ready = 'true';
}

window.pilotPage = true;  // the page's script has run: the guard in <head> need not speak
if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', open);
} else {
  open();
}
