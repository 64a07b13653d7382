// web/learner/lesson_view.js: a lesson as a learner takes it: its output, the prompt with the
// answer field beside it, Start again, Save a record, and Stop for a lesson that runs on; the
// learner page and the <pilot-lesson> element are both made of one.
//
// The view runs the lesson in a Runner (web/page/runner.js) and keeps the answers given, in
// order, so that a record can be made of them and a reload can give them again ("Go on"):
// the run is deterministic, so the same answers bring the lesson back to where it was. The
// answers given again are sent to the worker at once, which gives each to the A: that asks
// for it, and what comes back is laid out a frame at a time: going on takes time in
// proportion to the answers, and the page answers meanwhile.
//
// The worker guards each answer for an A: that reads a "#" variable (web/page/worker.js): the
// blanks around it are taken off, and one that is still no whole number is not sent; the
// field keeps it, with a word beside it, so one slip of a key does not end the lesson.
import { Runner } from './runner.js';
import { Terminal } from './terminal.js';
import { Recorder } from './recorder.js';
import { interfaceText } from './interface_text.js';

// A lesson that runs this long without asking for an answer or ending shows Stop (ms).
const BUSY_MS = 1000;

let hints = 0;  // a number for each view's hint, so that its field can name it

const TEMPLATE = `
<div class="pilot-bar">
  <button type="button" data-part="again" data-text="again"></button>
  <button type="button" data-part="save" data-text="save" disabled></button>
  <button type="button" data-part="stop" data-text="stop" hidden></button>
</div>
<div class="pilot-ask" data-part="ask" role="group" hidden>
  <p data-part="ask-text"></p>
  <button type="button" data-part="ask-keep" data-text="keepGoing"></button>
  <button type="button" data-part="ask-again" data-text="again"></button>
</div>
<div class="pilot-ask" data-part="resume" role="group" hidden>
  <p data-part="resume-text"></p>
  <button type="button" data-part="go-on" data-text="goOn"></button>
  <button type="button" data-part="fresh" data-text="again"></button>
</div>
<p class="pilot-note" data-part="note" hidden></p>
<div class="pilot-pane" data-part="pane">
  <div class="pilot-screen" data-part="screen" role="log" aria-live="polite"></div>
  <div class="pilot-current"><span class="pilot-tail" data-part="tail"></span><input
    data-part="answer" type="text" autocomplete="off" autocapitalize="off" spellcheck="false"
    enterkeyhint="send" readonly><span class="pilot-hint" data-part="hint" hidden></span></div>
</div>
<p class="pilot-status" data-part="status" role="status"></p>`;

export class LessonView {
  // `root`: the element to fill. `lesson`: the lesson's bytes. `options`: { title, lessonName,
  // learner, score, outOf, lang, texts, learnerName, focusAtStart, workerSource, events }:
  // `texts` the interface texts of the page's language (src/learner/interface_texts.cpp),
  // `learnerName` the name the answer for `learner` starts filled with, `focusAtStart` false
  // for a view that leaves the focus where it is until the learner starts it again, and the
  // events optional functions:
  // answered(index, line, text, replayed), graded(index, matched), ended(status, values),
  // answersChanged(answers, learnerName), restarted().
  constructor(root, lesson, options) {
    this.lesson = lesson;
    this.options = options;
    this.events = options.events ?? {};
    this.say = (key, fill) => interfaceText(options.texts, key, fill);
    root.insertAdjacentHTML('beforeend', TEMPLATE);
    this.part = Object.fromEntries([...root.querySelectorAll('[data-part]')]
      .map((element) => [element.dataset.part, element]));
    for (const element of root.querySelectorAll('[data-text]')) {
      element.textContent = this.say(element.dataset.text);
    }
    this.part.screen.setAttribute('aria-label', this.say('screenLabel', { title: options.title }));
    this.part.answer.setAttribute('aria-label', this.say('answerLabel'));
    this.part.hint.id = `pilot-hint-${++hints}`;
    this.terminal = new Terminal({ pane: this.part.pane, screen: this.part.screen,
      tail: this.part.tail });
    this.recorder = new Recorder(options.workerSource);
    this.runner = new Runner({
      version: () => {},
      output: (text, skipped) => this.output(text, skipped),
      waiting: (asked) => this.waiting(asked),
      taken: (text, target) => this.taken(text, target),
      refused: (text, dropped) => this.refused(text, dropped),
      answered: (line) => this.answered(line),
      matched: (line, matched) => this.matched(matched),
      ended: (result) => this.ended(result),
      crashed: (message) => this.crashed(message),
    }, options.workerSource);
    this.state = 'idle';
    this.quiet = options.focusAtStart === false;
    this.answers = [];
    this.shown = [];  // what waits to be laid out: [kind, text, skipped]
    this.wire();
  }

  wire() {
    const { answer, again, save, stop, fresh } = this.part;
    answer.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      if (this.state === 'waiting') this.send(answer.value);
    });
    answer.addEventListener('input', () => this.showHint(false));
    // The on-screen keyboard of a phone takes the lower part of the screen: the field is kept
    // in sight above it.
    answer.addEventListener('focus', () => this.keepAnswerInSight());
    window.visualViewport?.addEventListener('resize', () => {
      if (this.part.pane.getRootNode().activeElement === answer) this.keepAnswerInSight();
    });
    again.addEventListener('click', () => this.askAgain());
    this.part['ask-again'].addEventListener('click', () => this.start([]));
    this.part['ask-keep'].addEventListener('click', () => this.keepGoing());
    fresh.addEventListener('click', () => this.start([]));
    this.part['go-on'].addEventListener('click', () => this.start(this.kept));
    stop.addEventListener('click', () => this.stop());
    save.addEventListener('click', () => this.saveRecord());
  }

  // Offers to go on with the answers `kept` ({ answers, savedAt, name }) given before, or to
  // start again; starts at once when there are none. The pane waits out of sight.
  offer(kept) {
    const { answers, savedAt, name } = kept;
    if (answers.length === 0) {
      this.start([]);
      return;
    }
    this.kept = answers;
    const count = answers.length === 1 ? this.say('oneAnswer')
      : this.say('answers', { n: answers.length.toLocaleString(this.options.lang) });
    const when = savedAt ? new Date(savedAt).toLocaleString(this.options.lang,
      { dateStyle: 'long', timeStyle: 'short' }) : '?';
    this.part['resume-text'].textContent = name ? this.say('leftAtNamed', { name, when, count })
      : this.say('leftAt', { when, count });
    this.part.resume.hidden = false;
    this.part.pane.hidden = true;
    this.setStatus('offer', this.say('offered'));
    if (!this.quiet) this.part['go-on'].focus();
    this.quiet = false;
  }

  // Shows a note above the pane (the platform's troubles), or none.
  note(text) {
    this.part.note.textContent = text ?? '';
    this.part.note.hidden = !text;
  }

  // Runs the lesson from its start, giving it `replay` (answers given before) as it asks.
  start(replay) {
    this.part.resume.hidden = true;
    this.part.ask.hidden = true;
    this.part.pane.hidden = false;
    this.runner.stop();
    this.terminal.clear();
    this.shown = [];
    this.answers = [];
    this.graded = [];
    this.learnerName = null;
    this.replayCount = replay.length;
    if (replay.length === 0) this.events.restarted?.();
    this.runner.start(this.lesson, false, [this.options.learner, this.options.score].filter(Boolean));
    this.runner.answer(...replay);
    this.setState('running');
    this.part.answer.value = '';
    this.showHint(false);
    if (!this.quiet) this.part.answer.focus({ preventScroll: true });
    this.quiet = false;
  }

  // Start again in the middle of a lesson asks first: the answers given would be lost.
  askAgain() {
    if (!['waiting', 'running'].includes(this.state) || this.answers.length === 0) {
      this.start([]);
      return;
    }
    this.part['ask-text'].textContent = this.say('askAgain');
    this.part.ask.hidden = false;
    this.part['ask-keep'].focus();
  }

  keepGoing() {
    this.part.ask.hidden = true;
    if (this.state === 'waiting') this.part.answer.focus();
  }

  send(text) {
    this.showHint(false);
    this.setState('running');
    this.runner.answer(text);
  }

  // The worker took an answer for the A: that reads `target`: shown after the prompt, as a
  // terminal echoes it.
  taken(text, target) {
    this.show('echo', text + '\n');
    this.answers.push(text);
    if (target && target === this.options.learner) this.learnerName = text;
    if (this.answers.length > this.replayCount) {
      this.part.answer.value = '';
      this.events.answersChanged?.(this.answers, this.learnerName);
    }
  }

  // The answer was no whole number for a "#" variable: it stays in the field, with a word.
  refused(text, dropped) {
    if (dropped > 0 || this.answers.length < this.replayCount) this.replayCount = this.answers.length;
    this.setState('waiting');
    this.part.answer.value = text;
    this.showHint(true);
    this.part.answer.select();
  }

  showHint(shown) {
    const { answer, hint } = this.part;
    hint.textContent = shown ? this.say('wholeNumber') : '';
    hint.hidden = !shown;
    answer.setAttribute('aria-invalid', String(shown));
    if (shown) answer.setAttribute('aria-describedby', hint.id);
    else answer.removeAttribute('aria-describedby');
  }

  output(text, skipped) {
    this.show('output', text, skipped);
  }

  // Lays out what the lesson printed and the answers taken, a frame at a time.
  show(kind, text, skipped = 0) {
    this.shown.push([kind, text, skipped]);
    if (this.shown.length === 1) requestAnimationFrame(() => this.layOut());
  }

  // Lays out at once all that waits: before the lesson is seen to wait, end or stop.
  layOut() {
    if (this.shown.length === 0) return;
    const shown = this.shown;
    this.shown = [];
    this.terminal.batch(() => {
      for (const [kind, text, skipped] of shown) {
        if (kind === 'echo') this.terminal.echo(text);
        else if (kind === 'remark') this.terminal.remark(text);
        else this.terminal.write(text, skipped);
      }
    });
    if (this.state === 'waiting') this.keepAnswerInSight();
    else if (this.state === 'ended') this.keepEndInSight();
  }

  waiting(asked) {
    // Going on, the lesson may reach its first A: before the answers given before reach the
    // worker: that wait is over as soon as they come, and nothing is filled in for it.
    if (this.answers.length < this.replayCount) return;
    this.layOut();
    this.setState('waiting');
    const { answer } = this.part;
    if (asked.target && asked.target === this.options.learner && this.options.learnerName &&
        answer.value === '') {
      answer.value = this.options.learnerName;
      answer.select();
    }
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
    this.show('remark', '\n' + this.say(status === 0 ? 'endRemark' : 'endErrorRemark') + '\n');
    this.layOut();
    this.setState('ended', status);
    this.endValues = values;
    this.events.ended?.(status, values);
    // The score and the last lines stay in view; the focus goes to Save a record.
    this.part.save.focus({ preventScroll: true });
    this.keepEndInSight();
  }

  crashed(message) {
    this.layOut();
    this.setState('crashed');
    this.setStatus('crashed', this.say('crashed', { message }));
    this.part.again.focus();
  }

  stop() {
    if (!this.runner.stop()) return;
    this.show('remark', '\n' + this.say('stopRemark') + '\n');
    this.layOut();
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
    if (state !== 'waiting' && state !== 'running') this.part.ask.hidden = true;
    if (state === 'running') {
      this.busyTimer = setTimeout(() => {
        stop.hidden = false;
        this.setStatus('busy', this.say('busy'));
      }, BUSY_MS);
      this.setStatus('running', '');
    } else if (waiting) {
      this.setStatus('waiting', this.say('waiting'));
    } else if (state === 'ended') {
      this.part.status.dataset.exitStatus = String(exitStatus);
      this.setStatus('ended', this.say(exitStatus === 0 ? 'over' : 'overError'));
    } else if (state === 'stopped') {
      this.setStatus('stopped', this.say('stopped'));
    }
  }

  // The state is kept on the status line for scripts (data-state) as well as said in words.
  setStatus(state, text) {
    this.part.status.dataset.state = state;
    if (this.part.status.textContent !== text) this.part.status.textContent = text;
  }

  keepAnswerInSight() {
    const { answer } = this.part;
    if (answer.hidden || this.shown.length > 0) return;
    answer.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  keepEndInSight() {
    this.part.status.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  async saveRecord() {
    const { options } = this;
    const date = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
    this.setStatus(this.state, this.say('saving'));
    try {
      const { bytes, name } = await this.recorder.record({
        program: this.lesson, answers: [...this.answers], lessonName: options.lessonName,
        title: options.title, learner: options.learner, score: options.score,
        outOf: options.outOf, mastery: options.mastery, date });
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      link.download = name;
      link.hidden = true;
      this.part.pane.parentNode.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
      this.setStatus(this.state, this.say('saved', { file: name }));
    } catch (error) {
      this.setStatus(this.state, this.say('notSaved', { message: error.message }));
    }
  }
}
