// web/page/debug_marks.js: the debugger's marks in the editor (CodeMirror): the breakpoints,
// on the gutter of line numbers (a click on a line's number, or F9 on the cursor's line, sets
// or removes one: the gutter the editor has, so that a phone loses no column of text to
// another), the line the run is paused before, and the text kept from edits while a lesson is
// debugged (the run goes on with the text it started with).
//
// Breakpoints are kept by their lines, which follow edits. Once the run has placed them, one
// that stood on a line the run never stops on (a remark, an empty line, a label) stands on
// the line where it stops the run, and one with no such line after it is marked hollow.

import { Compartment, EditorState, MapMode, RangeSet, StateEffect, StateField }
  from '@codemirror/state';
import { Decoration, EditorView, GutterMarker, gutterLineClass, keymap, lineNumbers }
  from '@codemirror/view';

const toggleBreakpoint = StateEffect.define();  // a place on the line
const replaceBreakpoints = StateEffect.define();  // [{ line, unplaced }]
const pauseAt = StateEffect.define();  // a line, or null

// A class on a line's elements of the gutters; the line number's is styled.
class BreakpointMarker extends GutterMarker {
  constructor(unplaced) {
    super();
    this.unplaced = unplaced;
    this.elementClass = unplaced ? 'cm-pilot-breakpoint cm-pilot-unplaced' : 'cm-pilot-breakpoint';
  }

  eq(other) {
    return other.unplaced === this.unplaced;
  }
}
// A breakpoint moves with its line's text: text put in at the line's start goes before it,
// and a line joined to the one above takes it along.
BreakpointMarker.prototype.startSide = 1;
BreakpointMarker.prototype.mapMode = MapMode.Simple;

const BREAKPOINT = new BreakpointMarker(false);
const UNPLACED = new BreakpointMarker(true);

class PausedMarker extends GutterMarker {
  eq() {
    return true;
  }
}
PausedMarker.prototype.elementClass = 'cm-pilot-paused-here';
const PAUSED = new PausedMarker();

// The breakpoints' lines in `doc`, at most one a line: { line -> marker }.
function byLine(set, doc) {
  const lines = new Map();
  for (let at = set.iter(); at.value !== null; at.next()) {
    const line = doc.lineAt(at.from).number;
    if (!lines.has(line) || !at.value.unplaced) lines.set(line, at.value);
  }
  return lines;
}

function setOf(lines, doc) {
  const ranges = [...lines].sort(([a], [b]) => a - b)
    .map(([line, marker]) => marker.range(doc.line(line).from));
  return RangeSet.of(ranges);
}

const breakpointsField = StateField.define({
  create: () => RangeSet.empty,
  update(set, tr) {
    const doc = tr.state.doc;
    // Two lines joined into one keep one breakpoint, at the line's start; where the run will
    // stop for each is known again at the next run.
    if (tr.docChanged) {
      const lines = byLine(set.map(tr.changes), doc);
      for (const line of lines.keys()) lines.set(line, BREAKPOINT);
      set = setOf(lines, doc);
    }
    for (const effect of tr.effects) {
      if (effect.is(toggleBreakpoint)) {
        const lines = byLine(set, doc);
        const line = doc.lineAt(Math.min(effect.value, doc.length)).number;
        if (lines.has(line)) lines.delete(line);
        else lines.set(line, BREAKPOINT);
        set = setOf(lines, doc);
      } else if (effect.is(replaceBreakpoints)) {
        set = setOf(new Map(effect.value.filter(({ line }) => line >= 1 && line <= doc.lines)
          .map(({ line, unplaced }) => [line, unplaced ? UNPLACED : BREAKPOINT])), doc);
      }
    }
    return set;
  },
});

const pausedLine = Decoration.line({ class: 'cm-pilot-paused', attributes: { 'aria-current': 'step' } });

// The start of the line the run is paused before, or null.
const pausedField = StateField.define({
  create: () => null,
  update(at, tr) {
    let next = at === null ? null : tr.changes.mapPos(at);
    for (const effect of tr.effects) {
      if (effect.is(pauseAt)) {
        next = effect.value === null ? null
          : tr.state.doc.line(Math.min(Math.max(effect.value, 1), tr.state.doc.lines)).from;
      }
    }
    return next;
  },
  provide: (field) => EditorView.decorations.from(field,
    (at) => at === null ? Decoration.none : Decoration.set([pausedLine.range(at)])),
});

const gutterClasses = gutterLineClass.compute([breakpointsField, pausedField], (state) => {
  const at = state.field(pausedField);
  const marks = [];
  for (let i = state.field(breakpointsField).iter(); i.value !== null; i.next()) {
    marks.push(i.value.range(state.doc.lineAt(i.from).from));
  }
  if (at !== null) marks.push(PAUSED.range(at));
  return RangeSet.of(marks, true);
});

const readOnly = new Compartment();

const theme = EditorView.theme({
  '.cm-lineNumbers .cm-gutterElement': { cursor: 'pointer' },
  '.cm-lineNumbers .cm-gutterElement.cm-pilot-breakpoint': { backgroundColor: 'var(--breakpoint)',
    color: 'var(--on-breakpoint)', borderRadius: '0 0.6em 0.6em 0' },
  // Where no line runs: a ring, the number as it was.
  '.cm-lineNumbers .cm-gutterElement.cm-pilot-breakpoint.cm-pilot-unplaced': {
    backgroundColor: 'transparent', color: 'inherit', boxShadow: 'inset 0 0 0 0.12em var(--breakpoint)' },
  // The paused line: its number in bold with a bar before it, the line's background.
  '.cm-lineNumbers .cm-gutterElement.cm-pilot-paused-here': { fontWeight: '700',
    borderLeft: '0.3em solid var(--paused)' },
  '.cm-pilot-paused, .cm-pilot-paused.cm-activeLine': { backgroundColor: 'var(--paused-bg)',
    outline: '1px solid var(--paused)' },
});

// The marks' extension; `changed()` is told whenever the breakpoints change.
export function debugMarks(changed) {
  return [
    breakpointsField,
    pausedField,
    gutterClasses,
    // The line numbers' gutter, with a click on a number for a breakpoint.
    lineNumbers({ domEventHandlers: { mousedown(view, line) {
      view.dispatch({ effects: toggleBreakpoint.of(line.from) });
      return true;
    } } }),
    keymap.of([{ key: 'F9', run: (view) => {
      view.dispatch({ effects: toggleBreakpoint.of(view.state.selection.main.head) });
      return true;
    } }]),
    readOnly.of([]),
    EditorView.updateListener.of((update) => {
      if (update.startState.field(breakpointsField) !== update.state.field(breakpointsField)) changed();
    }),
    theme,
  ];
}

// The lines with a breakpoint, in order.
export function breakpointLines(state) {
  return [...byLine(state.field(breakpointsField, false) ?? RangeSet.empty, state.doc).keys()]
    .sort((a, b) => a - b);
}

// Whether the breakpoint on `line` stands where no line runs.
export function isUnplaced(state, line) {
  return byLine(state.field(breakpointsField), state.doc).get(line)?.unplaced === true;
}

export function toggleBreakpointOn(view, line) {
  view.dispatch({ effects: toggleBreakpoint.of(view.state.doc.line(line).from) });
}

// Where the run put each breakpoint it was given ([{ asked, line }], line 0 for none): each
// moves there, or is marked hollow where it was.
export function placeBreakpoints(view, placed) {
  const doc = view.state.doc;
  const lines = byLine(view.state.field(breakpointsField), doc);
  for (const { asked, line } of placed) {
    if (!lines.has(asked)) continue;  // taken away since
    lines.delete(asked);
    if (line === 0) lines.set(asked, UNPLACED);
    else if (line <= doc.lines && !lines.has(line)) lines.set(line, BREAKPOINT);
  }
  view.dispatch({ effects: replaceBreakpoints.of([...lines].map(([line, marker]) =>
    ({ line, unplaced: marker.unplaced }))) });
}

// Marks the editor's `line` as the one the run is paused before (null: none), and shows it.
export function showPausedLine(view, line) {
  const effects = [pauseAt.of(line)];
  if (line !== null) {
    const doc = view.state.doc;
    effects.push(EditorView.scrollIntoView(doc.line(Math.min(Math.max(line, 1), doc.lines)).from,
      { y: 'center' }));
  }
  view.dispatch({ effects });
}

// Keeps the text from edits (or lets them again).
export function keepText(view, kept) {
  view.dispatch({ effects: readOnly.reconfigure(kept
    ? [EditorState.readOnly.of(true), EditorView.contentAttributes.of({ 'aria-readonly': 'true' })]
    : []) });
}
