// web/learner/lms.js: the learning platform's side of a lesson, for a page in a SCORM 1.2
// package: the platform's API found as SCORM 1.2 says (window.API in a parent frame, or in the
// opener's), and what the learner does reported to it as it happens: each answer when it is
// given, committed at once, with the answers so far in cmi.suspend_data, so that a learner
// who leaves in the middle goes on where they were at the next launch, on any computer.
//
// A platform whose API fails (a call that throws, a method missing, a value that is no
// string, an LMSInitialize that says false) is left alone from then on: the lesson runs as a
// plain page, and says that its results are not reported.

// How many frames up the API is looked for, as the SCORM run-time's own example does.
const MAX_FRAMES_UP = 500;
// The platform keeps at most this many characters of an answer (CMIFeedback).
const MAX_RESPONSE_CHARS = 255;
// The platform keeps at most this many characters of cmi.suspend_data (CMIString4096).
export const MAX_SUSPEND_CHARS = 4096;
const METHODS = ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish'];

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
  try {
    return findInFrames(window.parent !== window ? window.parent : null) ??
      findInFrames(window.opener);
  } catch {
    return null;
  }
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

// `score` out of `outOf` as a percentage, as a platform grades it: from 0 to 100, rounded to
// hundredths, without trailing zeros. The twin of platform_percent in
// src/page/scorm_package.cpp, which writes the mastery score of the manifest by this rule
// (web/test/learner-scorm.test.mjs holds the two together). Without a maximum, the score
// itself, kept from 0 to 100.
export function platformScore(score, outOf) {
  if (!(outOf > 0)) return String(Math.min(100, Math.max(0, score)));
  const s = Math.min(outOf, Math.max(0, score));
  const hundredths = Math.floor((20000 * s + outOf) / (2 * outOf));
  const rest = hundredths % 100;
  const decimals = rest === 0 ? '' : `.${String(rest).padStart(2, '0').replace(/0$/, '')}`;
  return `${Math.floor(hundredths / 100)}${decimals}`;
}

// "Smith, Ann", as platforms keep a name (last, first), as a learner writes it: "Ann Smith".
export function writtenName(studentName) {
  const parts = studentName.split(',').map((part) => part.trim());
  return parts.length === 2 && parts[0] && parts[1] ? `${parts[1]} ${parts[0]}` : studentName.trim();
}

class PlatformFailed extends Error {}

export class LearningPlatform {
  // `api`: the platform's API object; `options`: { score, outOf, mastery } of the page;
  // `failed(why)`: told once when the platform fails and is no longer reported to.
  constructor(api, options, failed) {
    this.api = api;
    this.options = options;
    this.failed = failed;
    this.open = false;
    this.broken = false;
    this.saving = Promise.resolve();
  }

  // Calls the API's `method`; a failure of the platform ends the session with it.
  call(method, ...args) {
    if (this.broken) throw new PlatformFailed('the platform failed before');
    try {
      if (typeof this.api?.[method] !== 'function') throw new PlatformFailed(`no ${method}`);
      return this.api[method](...args);
    } catch (error) {
      this.fail(error);
      throw error instanceof PlatformFailed ? error : new PlatformFailed(String(error));
    }
  }

  fail(error) {
    if (this.broken) return;
    this.broken = true;
    this.open = false;
    this.failed?.(String(error?.message ?? error));
  }

  // Runs `report`; a platform that fails there is left alone, and the lesson goes on.
  guard(report) {
    if (!this.open) return undefined;
    try {
      return report();
    } catch (error) {
      this.fail(error);
      return undefined;
    }
  }

  get(name) {
    const value = this.call('LMSGetValue', name);
    if (typeof value !== 'string') throw new PlatformFailed(`${name} is no string`);
    return value;
  }

  set(name, value) {
    this.call('LMSSetValue', name, String(value));
  }

  commit() {
    this.call('LMSCommit', '');
  }

  // The session starts. Returns what the platform knows: { learnerName, learnerId, resume }
  // (resume: cmi.suspend_data of the session left, when it is taken up), or null when the
  // platform cannot be used.
  start() {
    this.started = Date.now();
    try {
      if (METHODS.some((method) => typeof this.api?.[method] !== 'function')) {
        throw new PlatformFailed('the platform\'s API lacks its methods');
      }
      const opened = this.call('LMSInitialize', '');
      if (String(opened) !== 'true') throw new PlatformFailed('LMSInitialize said no');
      this.open = true;
      this.first = Number(this.get('cmi.interactions._count')) || 0;
      const status = this.get('cmi.core.lesson_status');
      const entry = this.get('cmi.core.entry');
      const known = {
        learnerName: writtenName(this.get('cmi.core.student_name')),
        learnerId: this.get('cmi.core.student_id'),
        resume: entry === 'resume' ? this.get('cmi.suspend_data') : null,
      };
      // A lesson passed or completed before stays so until this run ends otherwise.
      if (['', 'not attempted', 'incomplete', 'browsed'].includes(status)) {
        this.set('cmi.core.lesson_status', 'incomplete');
      }
      this.set('cmi.core.exit', '');
      this.commit();
      return known;
    } catch (error) {
      this.fail(error);
      return null;
    }
  }

  // The learner's answer number `index` of this session, given on the A: at `line`.
  answered(index, line, text) {
    this.guard(() => {
      const n = `cmi.interactions.${this.first + index}`;
      this.set(`${n}.id`, `line_${line}`);
      this.set(`${n}.type`, 'fill-in');
      this.set(`${n}.student_response`, text.slice(0, MAX_RESPONSE_CHARS));
      this.commit();
    });
  }

  graded(index, matched) {
    this.guard(() => {
      this.set(`cmi.interactions.${this.first + index}.result`, matched ? 'correct' : 'wrong');
      this.commit();
    });
  }

  // Keeps `suspendData` (a promise of the answers so far, packed) as the session's
  // cmi.suspend_data, in the order the answers were given.
  keep(suspendData) {
    this.saving = this.saving.then(() => suspendData).then((data) => this.guard(() => {
      this.set('cmi.suspend_data', data);
      this.commit();
    }));
  }

  // The lesson has ended; `values`: the watched variables at its end.
  ended(values) {
    this.over = true;
    this.guard(() => {
      const { score, outOf, mastery } = this.options;
      let status = 'completed';
      const value = score ? values[score] : undefined;
      if (value) {
        this.set('cmi.core.score.raw', platformScore(value.number, outOf));
        this.set('cmi.core.score.min', 0);
        this.set('cmi.core.score.max', 100);
        if (mastery !== null && mastery !== undefined) {
          status = value.number >= mastery ? 'passed' : 'failed';
        }
      }
      this.set('cmi.core.lesson_status', status);
      // A finished run is never taken up again.
      this.set('cmi.suspend_data', '');
    });
    this.finish();
  }

  // Ends the session: at the end of the lesson, or when the page goes away before it (the
  // learner leaves: the session is suspended, to go on from at the next launch).
  finish() {
    this.guard(() => {
      this.set('cmi.core.exit', this.over ? '' : 'suspend');
      this.set('cmi.core.session_time', timespan(Date.now() - this.started));
      this.commit();
      this.call('LMSFinish', '');
    });
    this.open = false;
  }
}
