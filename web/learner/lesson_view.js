// web/learner/lesson_view.js: a lesson as a learner takes it: its output, the prompt with the
// answer field beside it, Start again, Save a record, and Stop for a lesson that runs on; the
// learner page and the <pilot-lesson> element are both made of one.
//
// The view runs the lesson in a Runner (web/page/runner.js) and keeps the answers given, in
// order, so that a record can be made of them and a reload can give them again ("Go on"):
// the run is deterministic, so the same answers bring the lesson back to where it was.
import { Runner } from './runner.js';
import { Terminal } from './terminal.js';
import { Recorder } from './recorder.js';

// A lesson that runs this long without asking for an answer or ending shows Stop (ms).
const BUSY_MS = 1000;

const TEMPLATE = `
<div class="pilot-bar">
  <button type="button" data-part="again">Start again</button>
  <button type="button" data-part="save" disabled>Save a record</button>
  <button type="button" data-part="stop" hidden>Stop</button>
</div>
<div class="pilot-resume" data-part="resume" role="group" hidden>
  <p data-part="resume-text"></p>
  <button type="button" data-part="go-on">Go on</button>
  <button type="button" data-part="fresh">Start again</button>
</div>
<div class="pilot-pane" data-part="pane">
  <div class="pilot-screen" data-part="screen" role="log" aria-live="polite"></div>
  <div class="pilot-current"><span class="pilot-tail" data-part="tail"></span><input
    data-part="answer" type="text" autocomplete="off" autocapitalize="off" spellcheck="false"
    enterkeyhint="send" aria-label="Your answer (Enter sends it)" readonly></div>
</div>
<p class="pilot-status" data-part="status" role="status"></p>`;

export class LessonView {
  // `root`: the element to fill. `lesson`: the lesson's bytes. `options`: { title, lessonName,
  // learner, score, outOf, workerSource, events }, the events being optional functions:
  // answered(index, line, text, replayed), graded(index, matched), ended(status, values),
  // answersChanged(answers), restarted().
  constructor(root, lesson, options) {
    this.lesson = lesson;
    this.options = options;
    this.events = options.events ?? {};
    root.insertAdjacentHTML('beforeend', TEMPLATE);
    this.part = Object.fromEntries([...root.querySelectorAll('[data-part]')]
      .map((element) => [element.dataset.part, element]));
    this.part.screen.setAttribute('aria-label', `What the lesson "${options.title}" says`);
    this.terminal = new Terminal({ pane: this.part.pane, screen: this.part.screen,
      tail: this.part.tail });
    this.recorder = new Recorder(options.workerSource);
    this.runner = new Runner({
      version: () => {},
      output: (text, skipped) => this.output(text, skipped),
      waiting: () => this.waiting(),
      answered: (line) => this.answered(line),
      matched: (line, matched) => this.matched(matched),
      ended: (result) => this.ended(result),
      crashed: (message) => this.crashed(message),
    }, options.workerSource);
    this.state = 'idle';
    this.answers = [];
    this.wire();
  }

  wire() {
    const { answer, again, save, stop, fresh } = this.part;
    answer.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      if (this.state === 'waiting' && this.replay.length === 0) this.send(answer.value);
    });
    // The on-screen keyboard of a phone takes the lower part of the screen: the field is kept
    // in sight above it.
    answer.addEventListener('focus', () => this.keepAnswerInSight());
    window.visualViewport?.addEventListener('resize', () => {
      if (this.part.pane.getRootNode().activeElement === answer) this.keepAnswerInSight();
    });
    again.addEventListener('click', () => this.start([]));
    fresh.addEventListener('click', () => this.start([]));
    this.part['go-on'].addEventListener('click', () => this.start(this.kept));
    stop.addEventListener('click', () => this.stop());
    save.addEventListener('click', () => this.saveRecord());
  }

  // Offers to go on with `answers` given before, or to start again; starts at once when
  // there are none.
  offer(answers, savedAt) {
    if (answers.length === 0) {
      this.start([]);
      return;
    }
    this.kept = answers;
    const count = answers.length === 1 ? 'one answer' : `${answers.length} answers`;
    const when = savedAt ? ` (${new Date(savedAt).toLocaleString()})` : '';
    this.part['resume-text'].textContent = `You have taken this lesson before${when} and gave ` +
      `${count}. Go on from there, or start again?`;
    this.part.resume.hidden = false;
    this.setStatus('offer', 'Go on, or start again?');
    this.part['go-on'].focus();
  }

  // Runs the lesson from its start, giving it `replay` (answers given before) as it asks.
  start(replay) {
    this.part.resume.hidden = true;
    this.runner.stop();
    this.terminal.clear();
    this.answers = [];
    this.graded = [];
    this.replay = [...replay];
    this.replayCount = replay.length;
    if (replay.length === 0) this.events.restarted?.();
    this.runner.start(this.lesson, false, [this.options.learner, this.options.score].filter(Boolean));
    this.setState('running');
    this.part.answer.value = '';
    this.part.answer.focus({ preventScroll: true });
  }

  send(text) {
    this.part.answer.value = '';
    this.terminal.echo(text + '\n');
    this.answers.push(text);
    this.runner.send(text + '\n');
    this.setState('running');
    if (this.replay.length === 0) this.events.answersChanged?.(this.answers);
  }

  output(text, skipped) {
    this.terminal.write(text, skipped);
    if (this.state === 'waiting' || this.state === 'running') this.keepAnswerInSight();
  }

  waiting() {
    if (this.replay.length > 0) {
      this.send(this.replay.shift());
      return;
    }
    this.setState('waiting');
    this.keepAnswerInSight();
  }

  // The `index`th answer was read on `line`; `replayed` when it was given before this session.
  answered(line) {
    const index = this.graded.length;
    this.graded.push(null);
    this.events.answered?.(index, line, this.answers[index] ?? '', index < this.replayCount);
  }

  matched(matched) {
    const index = this.graded.length - 1;
    if (index < 0 || this.graded[index] !== null) return;
    this.graded[index] = matched;
    this.events.graded?.(index, matched);
  }

  ended({ status, values }) {
    this.setState('ended', status);
    this.terminal.remark(status === 0 ? '\n(The end of the lesson.)\n'
      : '\n(The lesson has ended with an error.)\n');
    this.endValues = values;
    this.events.ended?.(status, values);
    this.part.save.focus();
  }

  crashed(message) {
    this.setState('crashed');
    this.setStatus('crashed', `The lesson could not go on (${message}). Start again, or ` +
      'open the page again.');
    this.part.again.focus();
  }

  stop() {
    if (!this.runner.stop()) return;
    this.terminal.remark('\n(stopped)\n');
    this.setState('stopped');
    this.part.again.focus();
  }

  setState(state, exitStatus) {
    this.state = state;
    clearTimeout(this.busyTimer);
    const { answer, save, stop } = this.part;
    const waiting = state === 'waiting';
    answer.readOnly = !waiting;
    answer.setAttribute('aria-disabled', String(!waiting));
    answer.hidden = !(waiting || state === 'running');
    save.disabled = !(waiting || state === 'ended');
    stop.hidden = true;
    if (state === 'running') {
      this.busyTimer = setTimeout(() => {
        stop.hidden = false;
        this.setStatus('busy', 'The lesson is busy. Stop ends it.');
      }, BUSY_MS);
      this.setStatus('running', '');
    } else if (waiting) {
      this.setStatus('waiting', 'Type your answer, then press Enter.');
    } else if (state === 'ended') {
      this.part.status.dataset.exitStatus = String(exitStatus);
      this.setStatus('ended', exitStatus === 0 ? 'The lesson is over.'
        : 'The lesson is over: it ended with an error.');
    } else if (state === 'stopped') {
      this.setStatus('stopped', 'Stopped: the lesson did not come to its end.');
    }
  }

  // The state is kept on the status line for scripts (data-state) as well as said in words.
  setStatus(state, text) {
    this.part.status.dataset.state = state;
    if (this.part.status.textContent !== text) this.part.status.textContent = text;
  }

  keepAnswerInSight() {
    const { answer } = this.part;
    if (answer.hidden) return;
    answer.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  async saveRecord() {
    const { options } = this;
    const date = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
    this.setStatus(this.state, 'Saving the record…');
    try {
      const { bytes, name } = await this.recorder.record({
        program: this.lesson, answers: [...this.answers], lessonName: options.lessonName,
        title: options.title, learner: options.learner, score: options.score,
        outOf: options.outOf, date });
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      link.download = name;
      link.hidden = true;
      this.part.pane.parentNode.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
      this.setStatus(this.state, `The record is saved as ${name}. Hand it to your teacher.`);
    } catch (error) {
      this.setStatus(this.state, `No record could be saved: ${error.message}.`);
    }
  }
}
