// web/page/debug_panel.js: the playground's debugger: the panel (Continue, Step, Step over,
// Step out and Pause, with their keys; the variables, the last answer and the match flag;
// the routines open; the breakpoints) and its marks in the editor (debug_marks.js), over a
// DebugRunner (debug_runner.js). The lesson's output and answers go to the pane as in a run;
// the page starts a debugged run as it starts a run, through `start`.
//
// Debug stops at the lesson's first line when no breakpoint is set, else at the first
// breakpoint the run comes to. While a lesson is debugged its text cannot be edited.

import { breakpointLines, debugMarks, isUnplaced, keepText, placeBreakpoints, showPausedLine,
  toggleBreakpointOn } from './debug_marks.js';

// The panel's buttons: what each does and its key (anywhere on the page while a lesson is
// debugged).
const ACTIONS = [
  { how: 'continue', label: 'Continue', key: 'F5', id: 'debug-continue' },
  { how: 'stepIn', label: 'Step', key: 'F11', id: 'debug-step-in' },
  { how: 'stepOver', label: 'Step over', key: 'F10', id: 'debug-step-over' },
  { how: 'stepOut', label: 'Step out', key: 'Shift+F11', id: 'debug-step-out' },
  { how: 'pause', label: 'Pause', key: 'F6', id: 'debug-pause' },
];
const REASONS = {
  entry: 'its first line',
  breakpoint: 'a breakpoint',
  label: "a breakpoint on the routine's label",
  step: 'the step is done',
  pause: 'paused as asked',
};
// A line's text in the list of breakpoints is cut after this many characters.
const SHOWN_LINE_CHARS = 40;

function element(tag, props = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(props)) {
    if (name === 'class') made.className = value;
    else if (/^(aria-|data-)|^(role|scope)$/.test(name)) made.setAttribute(name, value);
    else made[name] = value;
  }
  made.append(...children);
  return made;
}

function place(view) {
  return view.column > 1 ? `line ${view.physical}, from column ${view.column}` : `line ${view.physical}`;
}

export class DebugPanel {
  // `mount`: the element the panel is made in; `editor`: the LessonEditor; `runner`: the
  // DebugRunner; `setStatus(state, text)`: the page's status line; `debugButton`: the page's
  // Debug, which has the focus when the run is over while a button of the panel had it.
  constructor({ mount, editor, runner, setStatus, debugButton }) {
    Object.assign(this, { editor, runner, setStatus, debugButton });
    this.state = 'idle';  // 'idle', 'running' (a debugged run going on) or 'paused'
    this.lesson = null;   // the text the debugged run started with
    this.sent = '';       // the breakpoints the run was given last
    this.started = false; // a lesson has been debugged
    this.seenPause = false;
    this.build(mount);
    editor.addExtension(debugMarks(() => this.breakpointsChanged()));
    runner.listen({
      paused: (reason, view) => this.paused(reason, view),
      placed: (placed) => this.placed(placed),
      over: () => this.over(),
    });
    document.addEventListener('keydown', (event) => this.key(event));
    this.showBreakpoints();
    this.showState();
  }

  build(mount) {
    this.buttons = new Map();
    const toolbar = element('div', { class: 'toolbar', role: 'group', 'aria-label': 'Debugger' });
    this.toolbar = toolbar;
    for (const action of ACTIONS) {
      const button = element('button', { type: 'button', id: action.id,
        'aria-keyshortcuts': action.key }, action.label,
      element('span', { class: 'keys' }, ` (${action.key})`));
      button.addEventListener('click', () => this.act(action.how));
      this.buttons.set(action.how, button);
      toolbar.append(button);
    }
    this.where = element('p', { class: 'note', id: 'debug-where' });
    this.variables = element('tbody', { id: 'debug-variables' });
    this.runState = element('tbody', { id: 'debug-run-state' });
    this.routines = element('ol', { class: 'debug-list', id: 'debug-routines' });
    this.breakpoints = element('ul', { class: 'debug-list', id: 'debug-breakpoints' });
    const part = (id, heading, ...content) => element('section', { class: 'debug-part',
      'aria-labelledby': id }, element('h3', { id }, heading), ...content);
    this.values = element('div', { class: 'debug-values' },
      part('debug-variables-heading', 'Variables',
        element('table', { class: 'debug-table' },
          element('thead', {}, element('tr', {}, element('th', { scope: 'col' }, 'Name'),
            element('th', { scope: 'col' }, 'Value'))),
          this.variables, this.runState)),
      part('debug-routines-heading', 'Routines', this.routines));
    mount.append(element('section', { class: 'debug', 'aria-labelledby': 'debug-heading' },
      element('h2', { id: 'debug-heading' }, 'Debugger'), toolbar, this.where, this.values,
      part('debug-breakpoints-heading', 'Breakpoints', this.breakpoints),
      element('p', { class: 'hint keys' }, 'Debug (Ctrl+Shift+Enter) stops at the first line, ' +
        "or at the first breakpoint when some are set. F9 in the editor, or a click on a line's " +
        'number, sets or removes a breakpoint. While the lesson is debugged, its text ' +
        'cannot be changed.')));
  }

  // Runs `lesson` under the debugger (the page has made the pane and the status ready, as for
  // a run).
  start(lesson, trace) {
    const lines = breakpointLines(this.editor.view.state);
    this.lesson = lesson;
    this.sent = lines.join(' ');
    this.state = 'running';
    this.started = true;
    this.seenPause = false;
    this.where.dataset.pauses = '0';  // for tests, and for a pause to be told from the one before
    keepText(this.editor.view, true);
    this.runner.debug(lesson, trace, lines, lines.length === 0);
    this.values.classList.remove('stale');
    this.variables.replaceChildren();
    this.runState.replaceChildren();
    this.routines.replaceChildren();
    this.showState();
  }

  // Whether the editor shows the text being debugged, whose lines the run's are.
  showsLesson() {
    return this.lesson !== null && this.editor.text === this.lesson;
  }

  act(how) {
    if (how === 'pause') {
      if (this.state === 'running' && this.runner.pause()) {
        this.where.textContent = 'Pausing: the lesson stops before the next line it runs.';
      }
      return;
    }
    if (this.state !== 'paused' || !this.runner.resume(how)) return;
    this.state = 'running';
    showPausedLine(this.editor.view, null);
    this.values.classList.add('stale');
    this.setStatus('running', 'Running.');
    this.showState();
  }

  key(event) {
    if (this.state === 'idle' || event.altKey || event.ctrlKey || event.metaKey) return;
    const name = (event.shiftKey ? 'Shift+' : '') + event.key;
    const action = ACTIONS.find((a) => a.key === name);
    if (!action) return;
    event.preventDefault();  // the browser's own use of the key (F5 reloads the page)
    this.act(action.how);
  }

  paused(reason, view) {
    this.state = 'paused';
    this.seenPause = true;
    this.where.dataset.pauses = String(Number(this.where.dataset.pauses) + 1);
    this.where.dataset.line = String(view.physical);
    if (this.showsLesson()) showPausedLine(this.editor.view, view.physical);
    const text = `Paused before ${place(view)}: ${REASONS[reason] ?? reason}.`;
    this.where.textContent = text;
    this.setStatus('paused', text);
    this.showValues(view);
    this.showRoutines(view);
    this.showState();
  }

  placed(placed) {
    if (this.showsLesson()) placeBreakpoints(this.editor.view, placed);
  }

  over() {
    if (this.state === 'idle') return;
    const hadFocus = this.toolbar.contains(document.activeElement);
    this.state = 'idle';
    showPausedLine(this.editor.view, null);
    keepText(this.editor.view, false);
    this.values.classList.add('stale');
    this.where.textContent = this.seenPause
      ? 'The debugged run is over; the values are those of its last pause.'
      : 'The debugged run is over.';
    this.showState();
    if (hadFocus) this.debugButton?.focus();
  }

  showState() {
    const available = (how) => how === 'pause' ? this.state === 'running' : this.state === 'paused';
    // While a lesson is debugged, none is disabled, so that the focus stays on a button while
    // the run takes a step; they are only marked so.
    for (const [how, button] of this.buttons) {
      button.disabled = this.state === 'idle';
      if (this.state === 'idle') button.removeAttribute('aria-disabled');
      else button.setAttribute('aria-disabled', String(!available(how)));
    }
    if (!this.started) {
      this.where.textContent = 'Not debugging: press Debug to run the lesson under the debugger.';
    } else if (this.state === 'running' && !this.seenPause) {
      this.where.textContent = 'Running under the debugger.';
    }
    this.values.hidden = !this.seenPause;
  }

  showValues(view) {
    const row = (name, value, className = '') => element('tr', { class: className },
      element('th', { scope: 'row' }, element('code', {}, name)),
      element('td', {}, element('code', {}, value)));
    const rows = [...view.texts.map((v) => row(v.name, JSON.stringify(v.text), 'text')),
      ...view.numbers.map((v) => row(v.name, String(v.number), 'number'))];
    if (rows.length === 0) {
      rows.push(element('tr', {}, element('td', { colSpan: 2, class: 'note' }, 'No variable yet.')));
    }
    this.variables.replaceChildren(...rows);
    // Before any match the flag is up, as a match that found a keyword leaves it.
    const flag = view.match === 1
      ? 'Y: lines with Y run (the last match found a keyword, or none has run yet)'
      : 'N: lines with N run (the last match found no keyword)';
    this.runState.replaceChildren(
      element('tr', { 'data-name': 'answer' }, element('th', { scope: 'row' }, 'The last answer'),
        element('td', {}, element('code', {}, JSON.stringify(view.answer)))),
      element('tr', { 'data-name': 'match' }, element('th', { scope: 'row' }, 'The match flag'),
        element('td', {}, flag)));
    this.values.classList.remove('stale');
  }

  // The routines open, the innermost first: each where it stands, and the U: that entered it.
  showRoutines(view) {
    const frames = [];
    let line = view.physical;
    for (let i = view.routines.length - 1; i >= -1; i--) {
      const routine = i >= 0 ? view.routines[i].routine : null;
      const entered = i + 1 < view.routines.length ? ` (U: ${view.routines[i + 1].routine})` : '';
      frames.push({ line, text: `${routine ?? 'The main part'}, at line ${line}${entered}` });
      if (i >= 0) line = view.routines[i].physical;
    }
    const lessonShown = this.showsLesson();
    this.routines.replaceChildren(...frames.map((frame) => element('li', {},
      lessonShown ? this.lineButton(frame.line, frame.text) : frame.text)));
  }

  lineButton(line, text) {
    const button = element('button', { type: 'button', class: 'debug-line' }, text);
    button.addEventListener('click', () => this.editor.goToLine(line));
    return button;
  }

  breakpointsChanged() {
    this.showBreakpoints();
    if (this.state === 'idle') return;
    const lines = breakpointLines(this.editor.view.state);
    if (lines.join(' ') === this.sent) return;
    this.sent = lines.join(' ');
    this.runner.setBreakpoints(lines);
  }

  // Takes the breakpoint on `line` away; the focus goes to the next one's Remove, or to the
  // editor when none is left.
  remove(line) {
    const index = breakpointLines(this.editor.view.state).indexOf(line);
    toggleBreakpointOn(this.editor.view, line);
    const left = this.breakpoints.querySelectorAll('.debug-remove');
    if (left.length > 0) left[Math.min(index, left.length - 1)].focus();
    else this.editor.focus();
  }

  showBreakpoints() {
    const state = this.editor.view.state;
    const lines = breakpointLines(state);
    if (lines.length === 0) {
      this.breakpoints.replaceChildren(element('li', { class: 'note' }, 'None set.'));
      return;
    }
    this.breakpoints.replaceChildren(...lines.map((line) => {
      let text = state.doc.line(line).text;
      if (text.length > SHOWN_LINE_CHARS) text = text.slice(0, SHOWN_LINE_CHARS) + '…';
      const unplaced = isUnplaced(state, line) ? ' (no line runs here or after it)' : '';
      const remove = element('button', { type: 'button', class: 'debug-remove',
        'aria-label': `Remove the breakpoint on line ${line}` }, 'Remove');
      remove.addEventListener('click', () => this.remove(line));
      return element('li', { 'data-line': String(line) },
        this.lineButton(line, `Line ${line}: ${text}${unplaced}`), remove);
    }));
  }
}
