// web/learner/lms.js: the learning platform's side of a lesson, for a page in a SCORM 1.2
// package: the platform's API found as SCORM 1.2 says (window.API in a parent frame, or in the
// opener's), and what the learner does reported to it.

// How many frames up the API is looked for, as the SCORM run-time's own example does.
const MAX_FRAMES_UP = 500;
// The platform keeps at most this many characters of an answer (CMIFeedback).
const MAX_RESPONSE_CHARS = 255;

function findInFrames(win) {
  for (let hops = 0; win && hops <= MAX_FRAMES_UP; hops++) {
    try {
      if (win.API) return win.API;
    } catch {
      return null;  // a frame of another origin: the API cannot be there for this page
    }
    if (win.parent === win) break;
    win = win.parent;
  }
  return null;
}

export function findApi() {
  return findInFrames(window.parent !== window ? window.parent : null) ??
    findInFrames(window.opener);
}

// A time span as CMITimespan: HHHH:MM:SS.SS.
export function timespan(ms) {
  const hundredths = Math.floor(ms / 10);
  const hours = Math.floor(hundredths / 360000);
  const minutes = Math.floor(hundredths / 6000) % 60;
  const seconds = (hundredths % 6000) / 100;
  const two = (n) => String(n).padStart(2, '0');
  return `${String(hours).padStart(4, '0')}:${two(minutes)}:${seconds.toFixed(2).padStart(5, '0')}`;
}

// The score as the platform takes it: raw, min and max from 0 to 100. A score and maximum
// in that range go as they are; others as a percentage of the maximum (or clamped, without
// one).
export function platformScore(score, outOf) {
  const clamp = (n) => Math.min(100, Math.max(0, n));
  if (outOf === null || outOf === undefined) return { raw: clamp(score), max: null };
  if (outOf > 0 && outOf <= 100 && score >= 0 && score <= outOf) return { raw: score, max: outOf };
  return { raw: outOf > 0 ? clamp(Math.round((100 * score) / outOf)) : clamp(score), max: 100 };
}

export class LearningPlatform {
  // `api`: the platform's API object; `options`: { score, outOf, mastery } of the page.
  constructor(api, options) {
    this.api = api;
    this.options = options;
    this.open = false;
  }

  set(name, value) {
    if (this.open) this.api.LMSSetValue(name, String(value));
  }

  // The session starts: the lesson is under way.
  start() {
    this.started = Date.now();
    this.open = String(this.api.LMSInitialize('')) === 'true';
    if (!this.open) return;
    this.first = Number(this.api.LMSGetValue('cmi.interactions._count')) || 0;
    this.set('cmi.core.lesson_status', 'incomplete');
    this.api.LMSCommit('');
  }

  // The learner's answer number `index` of this session, given on the A: at `line`.
  answered(index, line, text) {
    const n = `cmi.interactions.${this.first + index}`;
    this.set(`${n}.id`, `line_${line}`);
    this.set(`${n}.type`, 'fill-in');
    this.set(`${n}.student_response`, text.slice(0, MAX_RESPONSE_CHARS));
  }

  graded(index, matched) {
    this.set(`cmi.interactions.${this.first + index}.result`, matched ? 'correct' : 'wrong');
  }

  // The lesson has ended; `values`: the watched variables at its end.
  ended(values) {
    const { score, outOf, mastery } = this.options;
    let status = 'completed';
    const value = score ? values[score] : undefined;
    if (value) {
      const reported = platformScore(value.number, outOf);
      this.set('cmi.core.score.raw', reported.raw);
      this.set('cmi.core.score.min', 0);
      if (reported.max !== null) this.set('cmi.core.score.max', reported.max);
      if (mastery !== null && mastery !== undefined) {
        status = value.number >= mastery ? 'passed' : 'failed';
      }
    }
    this.set('cmi.core.lesson_status', status);
    this.finish();
  }

  // Ends the session: at the end of the lesson, or when the page goes away before it.
  finish() {
    if (!this.open) return;
    this.set('cmi.core.session_time', timespan(Date.now() - this.started));
    this.api.LMSCommit('');
    this.api.LMSFinish('');
    this.open = false;
  }
}
