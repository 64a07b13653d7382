// web/page/editor.js: the lesson editor, on CodeMirror 6: the text with its line numbers,
// findings underlined in it (CodeMirror's lint: the message, the notes and the fix in the
// tooltip), marked beside their lines and listed below, each source in a list of its own, each
// finding a button that takes the cursor to its line.
//
// Findings come from sources that replace their own: 'check' (the checker, re-run as the
// lesson changes) and 'run' (the interpreter's reports of the last run, which grow stale
// when the lesson changes). The checker's are given by their places in the text: { from, to,
// severity, message, rule, notes: [{ at, message }], fix: { title, edits: [{ from, to, text }]
// } }, offsets in UTF-16 units as the module tells them; they follow the text by their
// places. The run's are given by line: { line, severity, message } and may have a `column` (in
// characters, as the checker counts them); as a stale source's, they follow their lines, and
// one whose line was taken away, cut or joined has no line (null) to go to, and keeps the last
// it had (`lastLine`).
//
// Everything else the editor knows of the lesson is asked of the library through `assistant`
// (checker.js): hovers, completions, the definition of a label or a variable (F12 or
// Ctrl+click), renames (F2).
//
// More can be added to the editor without changing it: `addExtension` takes any CodeMirror
// extension (a gutter, line decorations, key bindings) into a compartment of its own, and
// `view` is the CodeMirror view (docs/architecture.md says how a panel builds on it).

import { autocompletion, completionKeymap, startCompletion } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching } from '@codemirror/language';
import { lintKeymap, setDiagnostics } from '@codemirror/lint';
import { highlightSelectionMatches, search, searchKeymap } from '@codemirror/search';
import { Annotation, Compartment, EditorState, RangeSet, StateEffect, StateField }
  from '@codemirror/state';
import { Decoration, EditorView, GutterMarker, drawSelection, dropCursor, gutter, highlightActiveLine,
  highlightActiveLineGutter, highlightSpecialChars, hoverTooltip, keymap, lineNumbers, showPanel }
  from '@codemirror/view';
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

// A finding as given, kept within `doc`.
function placed(doc, finding) {
  const placedFinding = { ...finding, id: ++nextId };
  if (finding.source === 'run' || finding.line === null) return placedFinding;
  const within = (at) => Math.min(Math.max(at, 0), doc.length);
  placedFinding.from = within(finding.from);
  placedFinding.to = Math.max(placedFinding.from, within(finding.to));
  placedFinding.notes = (finding.notes ?? []).map((note) => ({ ...note, at: within(note.at) }));
  if (finding.fix) {
    placedFinding.fix = { ...finding.fix, edits: finding.fix.edits.map((edit) =>
      ({ ...edit, from: within(edit.from), to: within(edit.to) })) };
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
    fix: finding.fix && { ...finding.fix, edits: finding.fix.edits.map((edit) =>
      ({ ...edit, from: map(edit.from, 1), to: Math.max(map(edit.from, 1), map(edit.to, -1)) })) } };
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

const setTokens = StateEffect.define();  // { tokens, kinds }: see LessonEditor.setTokens
// The marks of each kind the module names, and of a name that is defined there.
const tokenMarks = new Map();
function tokenMark(kind, defines) {
  const key = `${kind}${defines ? ' defines' : ''}`;
  if (!tokenMarks.has(key)) {
    tokenMarks.set(key, Decoration.mark({ class: `cm-pilot-${kind}${defines ? ' cm-pilot-defines' : ''}` }));
  }
  return tokenMarks.get(key);
}

// Between two readings the colours follow the text; what is typed has none until the next.
const tokensField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    for (const effect of tr.effects) {
      if (!effect.is(setTokens)) continue;
      const { tokens, kinds } = effect.value;
      const length = tr.state.doc.length;
      const ranges = [];
      for (let i = 0; i + 3 < tokens.length; i += 4) {
        const from = tokens[i];
        const to = Math.min(tokens[i + 1], length);
        const kind = kinds[tokens[i + 2]];
        if (from < to && kind !== 'none') ranges.push(tokenMark(kind, tokens[i + 3] === 1).range(from, to));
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


// ---- the rename panel: the new name asked for, the refusal said ----

// { at, name, rename(name): a promise of the refusal, or null } opens it; null closes it.
const openRename = StateEffect.define();
const renameField = StateField.define({
  create: () => null,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(openRename)) value = effect.value;
    return value && tr.docChanged ? null : value;
  },
  provide: (field) => showPanel.from(field, (value) => value && ((view) => renameDom(view, value))),
});
const renamePanel = renameField;

function renameDom(view, { name, rename }) {
  const dom = document.createElement('form');
  dom.className = 'cm-pilot-rename';
  const label = document.createElement('label');
  label.textContent = `Rename ${name} to `;
  const input = document.createElement('input');
  input.value = name;
  input.spellcheck = false;
  label.append(input);
  const go = document.createElement('button');
  go.type = 'submit';
  go.textContent = 'Rename';
  const cancel = document.createElement('button');
  cancel.type = 'button';
  cancel.textContent = 'Cancel';
  const said = document.createElement('span');
  said.setAttribute('role', 'status');
  dom.append(label, go, cancel, said);
  const close = () => {
    view.dispatch({ effects: openRename.of(null) });
    view.focus();
  };
  cancel.addEventListener('click', close);
  dom.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  });
  dom.addEventListener('submit', async (event) => {
    event.preventDefault();
    said.textContent = (await rename(input.value)) ?? '';
  });
  return { dom, top: true, mount: () => { input.focus(); input.select(); } };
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
  '.cm-pilot-instruction': { color: 'var(--code-letter)', fontWeight: '700' },
  '.cm-pilot-conditioner': { color: 'var(--code-conditioner)', fontWeight: '700' },
  '.cm-pilot-colon, .cm-pilot-paren': { color: 'var(--muted)' },
  '.cm-pilot-operator': { color: 'var(--code-conditioner)' },
  '.cm-pilot-number': { color: 'var(--code-number)' },
  '.cm-pilot-variable': { color: 'var(--code-variable)' },
  '.cm-pilot-label, .cm-pilot-routine': { color: 'var(--code-label)' },
  '.cm-pilot-routine': { fontStyle: 'italic' },
  '.cm-pilot-text': { color: 'var(--fg)' },
  '.cm-pilot-comment': { color: 'var(--code-remark)', fontStyle: 'italic' },
  '.cm-pilot-defines': { fontWeight: '700' },
  '.cm-pilot-hover': { padding: '0.1rem 0.5rem', maxWidth: '40rem', maxHeight: '12rem',
    overflowY: 'auto', whiteSpace: 'pre-wrap' },
  '.cm-pilot-guide summary': { cursor: 'pointer', marginTop: '0.2rem' },
  '.cm-pilot-hover p': { margin: '0.2rem 0' },
  '.cm-pilot-rename': { padding: '0.3rem 0.5rem', display: 'flex', flexWrap: 'wrap', gap: '0.4rem',
    alignItems: 'center' },
  '.cm-pilot-rename input': { font: 'inherit' },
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
  // `assistant` answers what the library says of a place ({ ask(text, what, at, name) },
  // checker.js); `announce` is told a sentence for the teacher (a rename refused, no
  // definition to go to).
  constructor({ parent, lists, note, assistant, announce = () => {}, refused = () => {},
    attributes = {} }) {
    Object.assign(this, { box: parent, lists, note, assistant, announce });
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
      autocompletion({ activateOnTyping: true, icons: false,
        override: [(context) => this.completions(context)] }),
      hoverTooltip((view, at) => this.hover(view, at), { hoverTime: 400 }),
      renamePanel,
      EditorView.clickAddsSelectionRange.of((event) => event.altKey),
      EditorView.domEventHandlers({
        mousedown: (event, view) => {
          if (!(event.ctrlKey || event.metaKey) || event.button !== 0) return false;
          const at = view.posAtCoords({ x: event.clientX, y: event.clientY });
          if (at === null) return false;
          event.preventDefault();
          this.goToDefinition(at);
          return true;
        },
      }),
      // A lesson's lines end at a line feed alone: a carriage return stays in the text, shown.
      EditorState.lineSeparator.of('\n'),
      sizeField,
      tokensField,
      findingsField,
      markersField,
      limitFilter(refused),
      keymap.of([
        { key: 'F12', run: (view) => this.goToDefinition(view.state.selection.main.head) },
        { key: 'F2', run: (view) => this.startRename(view.state.selection.main.head) },
        { key: 'Mod-k Mod-i', run: (view) => this.sayHover(view.state.selection.main.head) },
        { key: 'Ctrl-Space', run: startCompletion },
        ...defaultKeymap, ...historyKeymap, ...searchKeymap, ...completionKeymap, ...lintKeymap]),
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

  // The colours of the text now in the editor: the module's tokens (an Int32Array of the
  // start, end, kind and whether it defines its name, of each), the kinds named by `kinds`.
  setTokens(tokens, kinds) {
    this.view.dispatch({ effects: setTokens.of({ tokens, kinds }) });
  }

  // The findings of `source` for the text now in the editor, replacing the ones it gave
  // before.
  setFindings(source, findings) {
    const doc = this.view.state.doc;
    const placedFindings = findings.map((f) => placed(doc, { ...f, source }));
    // The checker's in its order, by place, as pilot-check lists them; the run's, in the
    // order they were made, by line, the most severe first.
    if (source === 'run') {
      placedFindings.sort((a, b) => (a.line ?? 0) - (b.line ?? 0) || bySeverity(a, b));
    }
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
    if (finding.source !== 'run') {
      // The message, the notes where they are now, and what the library says of the place
      // (the guide's words on the finding's rule), which comes a moment later into the same
      // tooltip.
      const id = finding.id;
      diagnostic.renderMessage = () => {
        const current = this.findings('check').find((f) => f.id === id) ?? finding;
        const box = document.createElement('div');
        const head = document.createElement('div');
        head.textContent = diagnostic.message;
        box.append(head);
        for (const note of this.notesOf(current)) {
          const line = document.createElement('div');
          line.className = 'cm-pilot-note';
          line.textContent = `${this.place(note.line, note.column)}: Note: ${note.message}`;
          box.append(line);
        }
        // What the library says of the place, the guide's words on the rule among it: asked
        // for when opened, so that the tooltip stays small and still.
        const guide = document.createElement('details');
        guide.className = 'cm-pilot-guide';
        const summary = document.createElement('summary');
        summary.textContent = finding.rule ? `What the guide says of ${finding.rule}` : 'More';
        guide.append(summary);
        guide.addEventListener('toggle', () => {
          if (!guide.open || guide.childElementCount > 1) return;
          this.ask('hover', current.from).then((answer) => {
            const text = document.createElement('div');
            text.className = 'cm-pilot-hover';
            for (const part of answer?.text ? answer.text.split('\n\n') : []) {
              const p = document.createElement('p');
              p.textContent = part;
              text.append(p);
            }
            guide.append(text);
          });
        });
        box.append(guide);
        return box;
      };
    }
    if (finding.fix) {
      const id = finding.id;
      diagnostic.actions = [{ name: finding.fix.title, apply: (view) => this.applyFix(view, id) }];
    }
    return diagnostic;
  }

  applyFix(view, id) {
    const finding = this.findings('check').find((f) => f.id === id);
    if (!finding?.fix) return;
    view.dispatch({ changes: finding.fix.edits.map(({ from, to, text }) => ({ from, to, insert: text })),
      userEvent: 'input.fix' });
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

  // ---- what the library says of a place ----

  async ask(what, at, name) {
    return this.assistant ? this.assistant.ask(this.text, what, at, name) : null;
  }

  async hover(view, at) {
    // Over a finding, its own tooltip says it all.
    const doc = view.state.doc;
    for (const findings of view.state.field(findingsField).bySource.values()) {
      for (const f of findings) {
        if (f.from !== undefined ? f.from <= at && at <= f.to : f.line === doc.lineAt(at).number) {
          return null;
        }
      }
    }
    const answer = await this.ask('hover', at);
    if (!answer?.text || view.state.doc !== doc) return null;
    return { pos: at, above: true, create: () => {
      const dom = document.createElement('div');
      dom.className = 'cm-pilot-hover';
      for (const part of answer.text.split('\n\n')) {
        const p = document.createElement('p');
        p.textContent = part;
        dom.append(p);
      }
      return { dom };
    } };
  }

  // The hover of the place at the cursor, said for the keyboard: in the line under the editor,
  // which screen readers read out.
  sayHover(at) {
    this.ask('hover', at).then((answer) => {
      if (answer) this.announce(answer.text || 'The library has nothing to say of the place at the cursor.');
    });
    return true;
  }

  async completions(context) {
    const doc = context.state.doc;
    const answer = await this.ask('complete', context.pos);
    if (!answer || answer.items.length === 0 || context.aborted || context.state.doc !== doc) {
      return null;
    }
    const from = Math.min(...answer.items.map((item) => item.from));
    return { from, filter: false, options: answer.items.map((item) => ({
      label: item.label, detail: item.detail, type: item.kind,
      apply: (view, _completion, _from, to) => view.dispatch({
        changes: { from: item.from, to, insert: item.text },
        selection: { anchor: item.from + item.text.length }, userEvent: 'input.complete' }),
    })) };
  }

  // Takes the cursor to the definition of what `at` names: the first, or the next after the
  // cursor where there are several (a variable's C: and A: lines).
  goToDefinition(at) {
    const doc = this.view.state.doc;
    this.ask('definition', at).then((answer) => {
      if (!answer || this.view.state.doc !== doc) return;
      if (answer.ranges.length === 0) {
        this.announce('Nothing is defined there to go to: a label, a jump to one or a ' +
          'variable is.');
        return;
      }
      const next = answer.ranges.find((r) => r.from > at) ?? answer.ranges[0];
      this.view.dispatch({ selection: { anchor: next.from, head: next.to },
        effects: EditorView.scrollIntoView(next.from, { y: 'center' }), userEvent: 'select.definition' });
      this.view.focus();
    });
    return true;
  }

  // Asks for the new name of what `at` names, in a panel over the editor.
  startRename(at) {
    const doc = this.view.state.doc;
    this.ask('prepare-rename', at).then((answer) => {
      if (!answer || this.view.state.doc !== doc) return;
      if (answer.refusal || !answer.range) {
        this.announce(answer.refusal || 'Nothing there can be renamed.');
        return;
      }
      this.view.dispatch({ effects: openRename.of({ at, name: answer.name,
        rename: (name) => this.rename(at, doc, name) }) });
    });
    return true;
  }

  async rename(at, doc, name) {
    const answer = await this.ask('rename', at, name);
    if (!answer || this.view.state.doc !== doc) return 'The lesson changed meanwhile: press F2 again.';
    if (answer.refusal) return answer.refusal;
    this.view.dispatch({
      changes: answer.edits.map(({ from, to, text }) => ({ from, to, insert: text })),
      effects: openRename.of(null), userEvent: 'input.rename' });
    this.announce(`Renamed in ${answer.edits.length} ${answer.edits.length === 1 ? 'place' : 'places'}.`);
    this.view.focus();
    return null;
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
