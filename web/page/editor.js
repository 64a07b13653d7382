// web/page/editor.js: the lesson editor, on CodeMirror 6: the text with its line numbers,
// findings underlined in it (CodeMirror's lint: the message, the notes and the fix in the
// tooltip), marked beside their lines and listed below, each source in a list of its own, each
// finding a button that takes the cursor to its line.
//
// Findings come from sources that replace their own: 'check' (the checker, re-run as the
// lesson changes) and 'run' (the interpreter's reports of the last run, which grow stale
// when the lesson changes). Each is given as { line, severity, message, source } with the
// editor's line numbers, and may have a `column` (in characters, as the checker counts them),
// an `endColumn`, a `rule`, `notes` ({ line, column, message } each) and a `fix` ({ line,
// column, endColumn, text }). The checker's findings follow the text by their places; a stale
// source's findings follow their lines, and one whose line was taken away, cut or joined has
// no line (null) to go to, and keeps the last it had (`lastLine`).
//
// More can be added to the editor without changing it: `addExtension` takes any CodeMirror
// extension (a gutter, line decorations, key bindings) into a compartment of its own, and
// `view` is the CodeMirror view (docs/architecture.md says how a panel builds on it).

import { autocompletion, completionKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching } from '@codemirror/language';
import { lintKeymap, setDiagnostics } from '@codemirror/lint';
import { highlightSelectionMatches, search, searchKeymap } from '@codemirror/search';
import { Annotation, Compartment, EditorState, RangeSet, StateEffect, StateField }
  from '@codemirror/state';
import { Decoration, EditorView, GutterMarker, drawSelection, dropCursor, gutter, highlightActiveLine,
  highlightActiveLineGutter, highlightSpecialChars, keymap, lineNumbers } from '@codemirror/view';
import { LESSON_LIMITS, MAX_LESSON_BYTES, MAX_LESSON_LINES, utf8Length } from './lesson_size.js';
import { changedLinesOf, lineAfter } from './line_map.js';

const SEVERITY_ORDER = ['fatal', 'error', 'warning', 'note'];
const SEVERITY_WORDS = { fatal: 'Fatal error', error: 'Error', warning: 'Warning', note: 'Note' };
const LINT_SEVERITY = { fatal: 'error', error: 'error', warning: 'warning', note: 'info' };
// Sources whose findings follow the text by themselves: they are not dimmed while it changes.
const LIVE_SOURCES = new Set(['check']);
// Each list shows at most this many findings, the first by line; the gutter marks them all.
const MAX_LISTED_FINDINGS = 200;

// ---- places: the checker's columns count characters (a UTF-16 pair is one) ----

// The offset in the document of column `column` (from 1, in characters) of line `line`, kept
// within the text.
export function offsetOf(doc, line, column = 1) {
  const at = doc.line(Math.min(Math.max(line, 1), doc.lines));
  let offset = 0;
  for (let chars = 1; chars < column && offset < at.length; chars++) {
    const unit = at.text.charCodeAt(offset);
    offset += unit >= 0xd800 && unit < 0xdc00 && offset + 1 < at.length ? 2 : 1;
  }
  return at.from + offset;
}

// The line and the column (in characters) of `offset`.
export function placeOf(doc, offset) {
  const line = doc.lineAt(offset);
  let column = 1;
  for (let i = 0; i < offset - line.from; i++) {
    const unit = line.text.charCodeAt(i);
    if (!(unit >= 0xdc00 && unit < 0xe000)) column++;
  }
  return { line: line.number, column };
}

// ---- the findings, in the editor's state ----

const setSource = StateEffect.define();  // { source, findings } in the document's places
let nextId = 0;

// A finding given in lines and columns, in places of `doc`.
function placed(doc, finding) {
  const placedFinding = { ...finding, id: ++nextId };
  if (finding.source === 'run' || finding.line === null) return placedFinding;
  placedFinding.from = offsetOf(doc, finding.line, finding.column ?? 1);
  placedFinding.to = finding.endColumn === undefined ? placedFinding.from
    : Math.max(placedFinding.from, offsetOf(doc, finding.line, finding.endColumn));
  placedFinding.notes = (finding.notes ?? []).map((note) =>
    ({ ...note, at: offsetOf(doc, note.line, note.column ?? 1) }));
  if (finding.fix) {
    placedFinding.fix = { text: finding.fix.text, from: offsetOf(doc, finding.fix.line, finding.fix.column),
      to: offsetOf(doc, finding.fix.line, finding.fix.endColumn) };
  }
  return placedFinding;
}

// A finding of the text before `tr`, in the text after it.
function follow(finding, tr, lineChange) {
  if (finding.source === 'run' || finding.from === undefined) {
    if (finding.line === null) return finding;
    const line = lineAfter(finding.line, lineChange());
    return line === finding.line ? finding : { ...finding, lastLine: finding.line, line };
  }
  const map = (at, side) => tr.changes.mapPos(at, side);
  const from = map(finding.from, 1);
  return { ...finding, from, to: Math.max(from, map(finding.to, -1)),
    notes: finding.notes.map((note) => ({ ...note, at: map(note.at, 1) })),
    fix: finding.fix && { ...finding.fix, from: map(finding.fix.from, 1), to: map(finding.fix.to, -1) } };
}

// { bySource: Map(source -> findings), stale: Set(source) }
const findingsField = StateField.define({
  create: () => ({ bySource: new Map(), stale: new Set() }),
  update(value, tr) {
    let next = value;
    if (tr.docChanged && value.bySource.size > 0) {
      let change = null;
      const lineChange = () => (change ??= changedLinesOf(tr.startState.doc, tr.newDoc, tr.changes));
      const bySource = new Map();
      const stale = new Set(value.stale);
      for (const [source, findings] of value.bySource) {
        bySource.set(source, findings.map((f) => follow(f, tr, lineChange)));
        if (!LIVE_SOURCES.has(source)) stale.add(source);
      }
      next = { bySource, stale };
    }
    for (const effect of tr.effects) {
      if (!effect.is(setSource)) continue;
      const bySource = new Map(next.bySource);
      const stale = new Set(next.stale);
      if (effect.value === null) {
        bySource.clear();
        stale.clear();
      } else {
        bySource.set(effect.value.source, effect.value.findings);
        stale.delete(effect.value.source);
      }
      next = { bySource, stale };
    }
    return next;
  },
});

// Whether a finding of a stale source lost its line between `before` and `after`.
function lostLine(before, after) {
  for (const [source, findings] of after.bySource) {
    const old = before.bySource.get(source);
    if (old && findings.some((f, i) => f.line === null && old[i]?.line !== null)) return true;
  }
  return false;
}

function bySeverity(a, b) {
  return SEVERITY_ORDER.indexOf(a.severity) - SEVERITY_ORDER.indexOf(b.severity);
}

// The line a finding stands on in `doc`, or null.
function lineOf(doc, finding) {
  if (finding.from !== undefined) return doc.lineAt(Math.min(finding.from, doc.length)).number;
  return finding.line === null ? null : Math.min(Math.max(finding.line, 1), doc.lines);
}

// ---- colours: the parts of the lines, as the module reads them ----

// The kinds of the module's tokens, in its order (tools/pilot-web/lesson_tokens.h).
const TOKEN_KINDS = ['letter', 'conditioner', 'label', 'label-use', 'variable-set', 'variable',
  'keywords', 'remark'];
const TOKEN_MARKS = TOKEN_KINDS.map((kind) => Decoration.mark({ class: `cm-pilot-${kind}` }));
const setTokens = StateEffect.define();  // an Int32Array: start, end and kind of each

// Between two readings the colours follow the text; what is typed has none until the next.
const tokensField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    for (const effect of tr.effects) {
      if (!effect.is(setTokens)) continue;
      const values = effect.value;
      const length = tr.state.doc.length;
      const ranges = [];
      for (let i = 0; i + 2 < values.length; i += 3) {
        const from = values[i];
        const to = Math.min(values[i + 1], length);
        if (from < to) ranges.push(TOKEN_MARKS[values[i + 2]].range(from, to));
      }
      return Decoration.set(ranges, true);
    }
    return tr.docChanged ? marks.map(tr.changes) : marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// ---- the gutter: the most severe finding of each line ----

class FindingMarker extends GutterMarker {
  constructor(line, finding) {
    super();
    this.line = line;
    this.finding = finding;
  }

  eq(other) {
    return other.line === this.line && other.finding.severity === this.finding.severity &&
      other.finding.message === this.finding.message;
  }

  toDOM() {
    const marker = document.createElement('div');
    marker.className = `marker ${this.finding.severity}`;
    marker.dataset.line = String(this.line);
    marker.title = this.finding.message;
    return marker;
  }
}

// As wide as a marker, for the gutter's width before any is shown.
class SpacerMarker extends GutterMarker {
  toDOM() {
    const spacer = document.createElement('div');
    spacer.className = 'marker-spacer';
    return spacer;
  }
}

const markersField = StateField.define({
  create: () => RangeSet.empty,
  update(markers, tr) {
    const before = tr.startState.field(findingsField);
    const after = tr.state.field(findingsField);
    if (before === after) return markers;
    const doc = tr.state.doc;
    const most = new Map();  // line -> the most severe finding on it
    for (const findings of after.bySource.values()) {
      for (const finding of findings) {
        const line = lineOf(doc, finding);
        if (line === null) continue;
        const known = most.get(line);
        if (!known || bySeverity(finding, known) < 0) most.set(line, finding);
      }
    }
    const lines = [...most.keys()].sort((a, b) => a - b);
    return RangeSet.of(lines.map((line) =>
      new FindingMarker(line, most.get(line)).range(doc.line(line).from)));
  },
});

const findingGutter = gutter({
  class: 'cm-pilot-marks',
  markers: (view) => view.state.field(markersField),
  initialSpacer: () => new SpacerMarker(),
});

// ---- the lesson's limits: a change past them is not made ----

// A transaction that puts a whole text in that the caller has checked.
const wholeText = Annotation.define();

const sizeField = StateField.define({
  create: (state) => utf8Length(state.doc.toString()),
  update(bytes, tr) {
    if (!tr.docChanged) return bytes;
    tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
      bytes += utf8Length(inserted.toString()) - utf8Length(tr.startState.sliceDoc(fromA, toA));
    });
    return bytes;
  },
});

function limitFilter(refused) {
  return EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged || tr.annotation(wholeText)) return tr;
    let bytes = tr.startState.field(sizeField);
    tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
      bytes += utf8Length(inserted.toString()) - utf8Length(tr.startState.sliceDoc(fromA, toA));
    });
    // A last line that is empty is no line of the lesson.
    const lines = tr.newDoc.lines - (tr.newDoc.line(tr.newDoc.lines).length === 0 ? 1 : 0);
    if (lines <= MAX_LESSON_LINES && bytes <= MAX_LESSON_BYTES) return tr;
    refused();
    return [];
  });
}


// ---- the look ----

// In the editor's shadow root, where the page's style sheet does not reach (its colours and
// fonts do, as custom properties).
const theme = EditorView.theme({
  '&': { height: '100%', fontSize: 'var(--editor-font-size, 0.95rem)', backgroundColor: 'var(--bg)',
    color: 'var(--fg)' },
  '&.cm-focused': { outline: '0.2rem solid var(--accent)', outlineOffset: '-0.2rem' },
  '.cm-scroller': { fontFamily: 'var(--mono)', lineHeight: 'var(--code-lines)' },
  '.cm-content': { caretColor: 'var(--fg)' },
  '.cm-gutters': { backgroundColor: 'var(--panel)', color: 'var(--muted)',
    borderRight: '1px solid var(--line)' },
  '.cm-activeLine': { backgroundColor: 'var(--active-line)' },
  '.cm-activeLineGutter': { backgroundColor: 'var(--active-line)', color: 'var(--fg)' },
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection':
    { backgroundColor: 'var(--selection)' },
  '.cm-tooltip': { backgroundColor: 'var(--panel)', color: 'var(--fg)',
    border: '1px solid var(--line)' },
  '.cm-tooltip-lint': { maxWidth: '40rem' },
  '.cm-pilot-note': { marginTop: '0.2rem', fontSize: '0.9em' },
  '.cm-panels': { backgroundColor: 'var(--panel)', color: 'var(--fg)' },
  // The most severe finding of a line: its severity in a sign as well as in colour, x an
  // error, ! a warning, i a note.
  '.cm-pilot-marks .cm-gutterElement': { padding: '0 0.15em' },
  '&.cm-pilot-more-right::after': { content: '""', position: 'absolute', top: '0', right: '0',
    bottom: '0', width: '1.5rem', pointerEvents: 'none', zIndex: '300',
    background: 'linear-gradient(to right, transparent, var(--panel))' },
  '.cm-pilot-letter': { color: 'var(--code-letter)', fontWeight: '700' },
  '.cm-pilot-conditioner': { color: 'var(--code-conditioner)', fontWeight: '700' },
  '.cm-pilot-label': { color: 'var(--code-label)', fontWeight: '700' },
  '.cm-pilot-label-use': { color: 'var(--code-label)' },
  '.cm-pilot-variable-set': { color: 'var(--code-variable)', fontWeight: '700' },
  '.cm-pilot-variable': { color: 'var(--code-variable)' },
  '.cm-pilot-keywords': { color: 'var(--code-keywords)' },
  '.cm-pilot-remark': { color: 'var(--code-remark)', fontStyle: 'italic' },
  '.marker, .marker-spacer': { width: '1.1em' },
  '.marker': { textAlign: 'center', fontWeight: '700', color: 'var(--error)',
    backgroundColor: 'var(--error-bg)' },
  '.marker::before': { content: '"\\00d7"' },
  '.marker.warning::before': { content: '"!"' },
  '.marker.note::before': { content: '"i"' },
  '.marker.fatal': { color: 'var(--fatal)', backgroundColor: 'var(--fatal-bg)' },
  '.marker.warning, .marker.note': { color: 'var(--warning)', backgroundColor: 'var(--warning-bg)' },
});

export class LessonEditor {
  // `parent`: the element the editor goes in; `lists`: the list of each source's findings,
  // { check, run }; `note` says the findings of a source are of an older text; `refused` is
  // told when a change would make the lesson larger than the page takes (LESSON_LIMITS).
  constructor({ parent, lists, note, refused = () => {}, attributes = {} }) {
    Object.assign(this, { box: parent, lists, note });
    this.changeListeners = [];
    this.extensionSlot = new Compartment();
    this.extensions = [
      lineNumbers(),
      findingGutter,
      highlightActiveLineGutter(),
      highlightSpecialChars(),
      history(),
      drawSelection(),
      dropCursor(),
      bracketMatching(),
      highlightActiveLine(),
      highlightSelectionMatches(),
      search({ top: true }),
      autocompletion({ activateOnTyping: true, icons: false }),
      // A lesson's lines end at a line feed alone: a carriage return stays in the text, shown.
      EditorState.lineSeparator.of('\n'),
      sizeField,
      tokensField,
      findingsField,
      markersField,
      limitFilter(refused),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...completionKeymap,
        ...lintKeymap]),
      EditorView.contentAttributes.of({ spellcheck: 'false', autocapitalize: 'off',
        autocorrect: 'off', translate: 'no', ...attributes }),
      EditorView.updateListener.of((update) => this.updated(update)),
      theme,
      this.extensionSlot.of([]),
    ];
    // In a shadow root, CodeMirror's styles are sheets of its own, which the page's content
    // security policy allows (it refuses <style> elements).
    const root = parent.attachShadow({ mode: 'open' });
    this.view = new EditorView({ parent: root, root, state: this.newState('') });
    this.view.dom.classList.add('lesson-editor');
    this.view.scrollDOM.addEventListener('scroll', () => this.shade(), { passive: true });
    new ResizeObserver(() => this.shade()).observe(this.view.scrollDOM);
  }

  newState(text) {
    return EditorState.create({ doc: text, extensions: this.extensions });
  }

  get text() {
    return this.view.state.doc.toString();
  }

  selectedText() {
    const { from, to } = this.view.state.selection.main;
    return this.view.state.sliceDoc(from, to);
  }

  // Adds `extension` (a gutter, decorations, key bindings ...) to the editor, beside what it
  // holds already.
  addExtension(extension) {
    this.added = [...(this.added ?? []), extension];
    this.view.dispatch({ effects: this.extensionSlot.reconfigure(this.added) });
  }

  // Replaces the whole text and forgets the findings of the old one. With `undoable`, Ctrl-Z
  // brings the old text back; without, the undo history starts anew. Change listeners are not
  // told: the caller knows.
  setText(text, undoable = true) {
    if (undoable) {
      this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text },
        selection: { anchor: 0 }, annotations: wholeText.of(true), effects: setSource.of(null),
        scrollIntoView: true });
    } else {
      this.view.setState(this.newState(text));
      if (this.added) this.view.dispatch({ effects: this.extensionSlot.reconfigure(this.added) });
    }
    this.showFindings();
    this.view.scrollDOM.scrollTop = 0;
    this.view.scrollDOM.scrollLeft = 0;
  }

  // Replaces the whole text as a paste of `text` would: within the lesson's limits, undoable.
  paste(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text },
      selection: { anchor: text.length }, userEvent: 'input.paste', scrollIntoView: true });
  }

  onChange(listener) {
    this.changeListeners.push(listener);
  }

  focus() {
    this.view.focus();
  }

  updated(update) {
    if (update.docChanged && !update.transactions.some((tr) => tr.annotation(wholeText))) {
      for (const listener of this.changeListeners) listener();
    }
    const before = update.startState.field(findingsField);
    const after = update.state.field(findingsField);
    if (before !== after) {
      this.drawLists();
      // CodeMirror moves the underlines with the text; a report whose line went takes its
      // underline along.
      if (update.docChanged && lostLine(before, after)) queueMicrotask(() => this.showFindings());
    }
    if (update.geometryChanged) this.shade();
  }

  // Lines that go on past the right edge are shown by a shade there (on a phone, a scroll bar
  // may not be).
  shade() {
    const scroller = this.view.scrollDOM;
    const more = scroller.scrollLeft + scroller.clientWidth < scroller.scrollWidth - 1;
    this.box.classList.toggle('more-right', more);
    this.view.dom.classList.toggle('cm-pilot-more-right', more);
  }

  // The colours of the text now in the editor: the module's tokens (an Int32Array of start,
  // end and kind of each).
  setTokens(tokens) {
    this.view.dispatch({ effects: setTokens.of(tokens) });
  }

  // The findings of `source` for the text now in the editor, replacing the ones it gave
  // before.
  setFindings(source, findings) {
    const doc = this.view.state.doc;
    const placedFindings = findings.map((f) => placed(doc, { ...f, source }));
    const at = (f) => f.from ?? doc.line(Math.min(Math.max(f.line ?? 1, 1), doc.lines)).from;
    placedFindings.sort((a, b) => at(a) - at(b) || bySeverity(a, b));
    this.view.dispatch({ effects: setSource.of({ source, findings: placedFindings }) });
    this.showFindings();
  }

  findings(source) {
    return this.view.state.field(findingsField).bySource.get(source) ?? [];
  }

  // The findings underlined in the text, with their tooltips.
  showFindings() {
    const state = this.view.state;
    const diagnostics = [];
    for (const findings of state.field(findingsField).bySource.values()) {
      for (const finding of findings) {
        const diagnostic = this.diagnostic(state, finding);
        if (diagnostic) diagnostics.push(diagnostic);
      }
    }
    diagnostics.sort((a, b) => a.from - b.from || a.to - b.to);
    this.view.dispatch(setDiagnostics(state, diagnostics));
    this.drawLists();
  }

  diagnostic(state, finding) {
    const doc = state.doc;
    let from = finding.from;
    let to = finding.to;
    if (from === undefined) {
      if (finding.line === null) return null;
      const line = doc.line(lineOf(doc, finding));
      from = line.from;
      to = line.to;
    }
    const diagnostic = { from, to, severity: LINT_SEVERITY[finding.severity] ?? 'error',
      source: finding.source === 'run' ? 'the last run' : 'the checker', message: this.words(finding),
      markClass: `cm-pilot-${finding.severity}${finding.source === 'run' ? ' cm-pilot-run' : ''}` };
    if (finding.notes?.length > 0) {
      diagnostic.renderMessage = () => {
        const box = document.createElement('div');
        const head = document.createElement('div');
        head.textContent = diagnostic.message;
        box.append(head);
        for (const note of this.notesOf(finding)) {
          const line = document.createElement('div');
          line.className = 'cm-pilot-note';
          line.textContent = `${this.place(note.line, note.column)}: Note: ${note.message}`;
          box.append(line);
        }
        return box;
      };
    }
    if (finding.fix) {
      const id = finding.id;
      const name = finding.fix.text === '' ? 'Fix: take it out' : `Fix: put in “${finding.fix.text}”`;
      diagnostic.actions = [{ name, apply: (view) => this.applyFix(view, id) }];
    }
    return diagnostic;
  }

  applyFix(view, id) {
    const finding = this.findings('check').find((f) => f.id === id);
    if (!finding?.fix) return;
    const { from, to, text } = finding.fix;
    view.dispatch({ changes: { from, to, insert: text }, userEvent: 'input.fix' });
  }

  words(finding) {
    const rule = finding.rule ? ` [${finding.rule}]` : '';
    return `${finding.message}${rule}`;
  }

  notesOf(finding) {
    const doc = this.view.state.doc;
    return (finding.notes ?? []).map((note) => note.at === undefined ? note
      : { ...placeOf(doc, Math.min(note.at, doc.length)), message: note.message });
  }

  // ---- the lists below the editor ----

  drawLists() {
    const state = this.view.state;
    const { bySource, stale } = state.field(findingsField);
    let anyStale = false;
    for (const [source, list] of Object.entries(this.lists)) {
      // In order since they were set: their places and lines keep their order through edits.
      const findings = bySource.get(source) ?? [];
      const items = findings.slice(0, MAX_LISTED_FINDINGS).map((finding) => this.listItem(finding));
      if (findings.length > MAX_LISTED_FINDINGS) {
        const more = document.createElement('li');
        more.className = 'more';
        more.textContent = `The first ${MAX_LISTED_FINDINGS} of ` +
          `${findings.length.toLocaleString('en')} are listed; the gutter marks them all.`;
        items.push(more);
      }
      list.replaceChildren(...items);
      list.hidden = findings.length === 0;
      const isStale = stale.has(source) && findings.length > 0;
      list.classList.toggle('stale', isStale);
      anyStale ||= isStale;
    }
    this.note.hidden = !anyStale;
  }

  place(line, column) {
    return column ? `Line ${line}, column ${column}` : `Line ${line}`;
  }

  lineButton(className, line, text) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = className;
    button.textContent = text;
    button.addEventListener('click', () => this.goToLine(line));
    return button;
  }

  listItem(finding) {
    const doc = this.view.state.doc;
    const item = document.createElement('li');
    item.dataset.source = finding.source;
    const what = `${SEVERITY_WORDS[finding.severity] ?? finding.severity}: ${this.words(finding)}`;
    const line = lineOf(doc, finding);
    if (line === null) {
      // Its line is no longer in the text: nowhere to go.
      const gone = document.createElement('span');
      gone.className = `finding gone ${finding.severity}`;
      gone.textContent = `${this.place(finding.lastLine, finding.column)}, changed since: ${what}`;
      item.append(gone);
      return item;
    }
    const column = finding.from === undefined ? finding.column
      : placeOf(doc, Math.min(finding.from, doc.length)).column;
    item.append(this.lineButton(`finding ${finding.severity}`, line,
      `${this.place(line, column)}: ${what}`));
    for (const note of this.notesOf(finding)) {
      const noteLine = Math.min(Math.max(note.line, 1), doc.lines);
      item.append(this.lineButton('finding-note', noteLine,
        `${this.place(noteLine, note.column)}: Note: ${note.message}`));
    }
    return item;
  }

  // Selects line `line` (1-based) and scrolls it into the middle of the editor.
  goToLine(line) {
    const doc = this.view.state.doc;
    const target = doc.line(Math.min(Math.max(line, 1), doc.lines));
    this.view.dispatch({ selection: { anchor: target.from, head: target.to },
      effects: EditorView.scrollIntoView(target.from, { y: 'center' }) });
    this.view.focus();
  }
}
