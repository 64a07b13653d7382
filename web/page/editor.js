// web/page/editor.js: the lesson editor: a textarea with line numbers, findings marked beside
// their lines and listed below, each source in a list of its own, each finding a button that
// takes the cursor to its line.
//
// Findings come from sources that replace their own: 'check' (the checker, re-run as the
// lesson changes) and 'run' (the interpreter's reports of the last run, which grow stale
// when the lesson changes). Each is { line, severity, message, source } with the editor's
// line numbers, and may have a `column` and `notes` ({ line, column, message } each). While
// the teacher edits, the findings of a stale source follow their lines; one whose line was
// taken away, cut or joined has no line (null) to go to, and keeps the last it had (`lastLine`).

import { countLines } from './lesson_size.js';
import { changedLines, lineAfter } from './line_map.js';

const SEVERITY_ORDER = ['fatal', 'error', 'warning', 'note'];
const SEVERITY_WORDS = { fatal: 'Fatal error', error: 'Error', warning: 'Warning', note: 'Note' };
// Sources whose findings follow the text by themselves: they are not dimmed while it changes.
const LIVE_SOURCES = new Set(['check']);
// The gutter holds the numbers and markers of the lines in view and of this many lines above
// and below: a lesson of thousands of lines, numbered whole, was laid out again at each key
// and scroll (seconds for 200,000 lines).
const GUTTER_MARGIN_LINES = 30;
// A text put in so that Ctrl-Z takes it out again goes through the browser's typing, which
// takes about a millisecond a line (Chromium 156) and more for longer texts: a longer text is
// put in at once, and cannot be taken out with Ctrl-Z.
const UNDOABLE_LINES = 100;
// Each list shows at most this many findings, the first by line; the gutter marks them all.
const MAX_LISTED_FINDINGS = 200;

export class LessonEditor {
  // `lists`: the list of each source's findings, { check, run }; `note` says the findings of
  // a source are of an older text.
  constructor({ textarea, gutter, numbers, markers, lists, note }) {
    Object.assign(this, { textarea, gutter, numbers, markers, lists, note });
    this.lineCount = 0;
    this.drawn = null;          // { first, last }: the lines the gutter holds
    this.marked = [];           // [line, finding]: the most severe finding of each line, by line
    this.findings = new Map();  // source -> findings
    this.stale = new Set();     // the sources whose findings are of an older text
    this.changeListeners = [];
    this.settingText = false;
    this.shownText = textarea.value;  // the text the findings' lines are lines of
    textarea.addEventListener('input', () => {
      if (this.settingText) return;
      const before = this.shownText;
      this.shownText = this.text;
      this.renumber();
      let moved = false;
      for (const [source, findings] of this.findings) {
        if (LIVE_SOURCES.has(source)) continue;
        this.stale.add(source);
        if (findings.length > 0) {
          this.findings.set(source, this.followEdit(findings, before));
          moved = true;
        }
      }
      if (moved) this.show();
      else this.showStale();
      this.followScroll();
      for (const listener of this.changeListeners) listener();
    });
    textarea.addEventListener('scroll', () => this.followScroll());
    new ResizeObserver(() => this.followScroll()).observe(textarea);
    this.renumber();
  }

  get text() {
    return this.textarea.value;
  }

  // Replaces the whole text and forgets the findings of the old one. With `undoable`, the
  // replacement of a text of at most UNDOABLE_LINES can be undone with Ctrl-Z where the
  // browser keeps it in the textarea's undo history. Change listeners are not told: the
  // caller knows.
  setText(text, undoable = true) {
    const area = this.textarea;
    this.settingText = true;
    undoable &&= countLines(text) <= UNDOABLE_LINES;
    if (undoable) {
      area.focus();
      area.select();
    }
    if (!undoable || !document.execCommand('insertText', false, text) || area.value !== text) {
      area.value = text;
    }
    this.settingText = false;
    this.shownText = area.value;
    area.setSelectionRange(0, 0);
    area.scrollTop = 0;
    this.renumber();
    this.findings.clear();
    this.stale.clear();
    this.show();
  }

  onChange(listener) {
    this.changeListeners.push(listener);
  }

  renumber() {
    const text = this.text;
    let count = 1;
    for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count++;
    if (count === this.lineCount) return;
    this.lineCount = count;
    // As wide as the widest number, whichever are in view.
    this.numbers.style.setProperty('--digits', String(String(count).length));
    this.drawn = null;
    this.followScroll();
  }

  lineHeight() {
    return parseFloat(getComputedStyle(this.textarea).lineHeight);
  }

  // Moves the gutter with the text, and fills it with the lines in view. Lines that go on
  // past the right edge are shown by a shade there (on a phone, a scroll bar may not be).
  followScroll() {
    const area = this.textarea;
    const lineHeight = this.lineHeight();
    this.gutter.firstElementChild.style.transform = `translateY(${-area.scrollTop}px)`;
    area.parentElement.classList.toggle('more-right',
      area.scrollLeft + area.clientWidth < area.scrollWidth - 1);
    const first = Math.max(1, Math.floor(area.scrollTop / lineHeight) + 1 - GUTTER_MARGIN_LINES);
    const last = Math.min(this.lineCount,
      Math.ceil((area.scrollTop + area.clientHeight) / lineHeight) + GUTTER_MARGIN_LINES);
    if (this.drawn?.first === first && this.drawn?.last === last) return;
    this.drawn = { first, last };
    const rows = [];
    for (let line = first; line <= last; line++) rows.push(String(line));
    this.numbers.textContent = rows.join('\n');
    this.numbers.style.transform = `translateY(${(first - 1) * lineHeight}px)`;
    const markers = [];
    for (let i = firstMarkedAtOrAfter(this.marked, first);
      i < this.marked.length && this.marked[i][0] <= last; i++) {
      const [line, finding] = this.marked[i];
      const marker = document.createElement('div');
      marker.className = `marker ${finding.severity}`;
      marker.dataset.line = String(line);
      marker.style.top = `${(line - 1) * lineHeight}px`;
      marker.style.height = `${lineHeight}px`;
      marker.title = finding.message;
      marker.textContent = String(line);
      markers.push(marker);
    }
    this.markers.replaceChildren(...markers);
  }

  // The findings of `source` for the text now in the editor, replacing the ones it gave
  // before.
  setFindings(source, findings) {
    this.findings.set(source, findings);
    this.stale.delete(source);
    this.show();
  }

  // `findings` of the text `before`, on the lines of the text now in the editor.
  followEdit(findings, before) {
    const change = changedLines(before, this.shownText);
    return findings.map((f) => f.line === null ? f
      : { ...f, lastLine: f.line, line: lineAfter(f.line, change) });
  }

  // The findings of `source`, or of all sources, by line and then by severity.
  sortedFindings(source = null) {
    const all = source === null ? [...this.findings.values()].flat()
      : [...(this.findings.get(source) ?? [])];
    return all.sort((a, b) => (a.line ?? a.lastLine) - (b.line ?? b.lastLine) ||
      SEVERITY_ORDER.indexOf(a.severity) - SEVERITY_ORDER.indexOf(b.severity));
  }

  // Findings of an older text are dimmed, and a note says the lesson has changed.
  showStale() {
    let any = false;
    for (const [source, list] of Object.entries(this.lists)) {
      const stale = this.stale.has(source) && list.children.length > 0;
      list.classList.toggle('stale', stale);
      any ||= stale;
    }
    this.note.hidden = !any;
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

  show() {
    const marked = new Map();  // line -> the most severe finding on it
    for (const finding of this.sortedFindings()) {
      if (finding.line === null) continue;
      const line = this.onText(finding.line);
      const known = marked.get(line);
      if (!known || SEVERITY_ORDER.indexOf(finding.severity) <
          SEVERITY_ORDER.indexOf(known.severity)) {
        marked.set(line, finding);
      }
    }
    this.marked = [...marked].sort((a, b) => a[0] - b[0]);
    for (const [source, list] of Object.entries(this.lists)) {
      const findings = this.sortedFindings(source);
      const items = findings.slice(0, MAX_LISTED_FINDINGS).map((finding) => this.listItem(finding));
      if (findings.length > MAX_LISTED_FINDINGS) {
        const more = document.createElement('li');
        more.className = 'more';
        more.textContent = `The first ${MAX_LISTED_FINDINGS} of ` +
          `${findings.length.toLocaleString('en')} are listed; the line numbers mark them all.`;
        items.push(more);
      }
      list.replaceChildren(...items);
      list.hidden = findings.length === 0;
    }
    this.drawn = null;
    this.followScroll();
    this.showStale();
  }

  // `line` kept within the text's lines.
  onText(line) {
    return Math.min(Math.max(line, 1), this.lineCount);
  }

  listItem(finding) {
    const item = document.createElement('li');
    item.dataset.source = finding.source;
    const what = `${SEVERITY_WORDS[finding.severity] ?? finding.severity}: ${finding.message}`;
    if (finding.line === null) {
      // Its line is no longer in the text: nowhere to go.
      const gone = document.createElement('span');
      gone.className = `finding gone ${finding.severity}`;
      gone.textContent = `${this.place(finding.lastLine, finding.column)}, changed since: ${what}`;
      item.append(gone);
      return item;
    }
    const line = this.onText(finding.line);
    item.append(this.lineButton(`finding ${finding.severity}`, line,
      `${this.place(line, finding.column)}: ${what}`));
    for (const note of finding.notes ?? []) {
      const noteLine = this.onText(note.line);
      item.append(this.lineButton('finding-note', noteLine,
        `${this.place(noteLine, note.column)}: Note: ${note.message}`));
    }
    return item;
  }

  // Selects line `line` (1-based) and scrolls it into the middle of the editor.
  goToLine(line) {
    const lines = this.text.split('\n');
    const target = Math.min(Math.max(line, 1), lines.length);
    let start = 0;
    for (let i = 0; i < target - 1; i++) start += lines[i].length + 1;
    const area = this.textarea;
    area.focus();
    area.setSelectionRange(start, start + lines[target - 1].length);
    area.scrollTop = Math.max(0, (target - 1) * this.lineHeight() - area.clientHeight / 2);
    this.followScroll();
  }
}

// The index in `marked` (by line) of the first line at or after `line`.
function firstMarkedAtOrAfter(marked, line) {
  let low = 0;
  let high = marked.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (marked[middle][0] < line) low = middle + 1;
    else high = middle;
  }
  return low;
}
