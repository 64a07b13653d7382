// web/page/reports.js: the interpreter's own reports in a run's output, as findings for the
// editor's lines.
//
// A finding is { line, severity, message, source }: severity 'error' or 'fatal' here (a
// checker adds 'warning' and others), source 'run'. An ordinary report names its line
// ("** Error: <message> on line N"); a fatal one does not, and stops the run, so it belongs
// to the last line run, which the module tells at the end. A report is a whole line of
// output, after the prompts ("> ") of answers read on that line, since the answers' own line
// feeds are the learner's; it is found even when it arrives in pieces. (A lesson that types
// a text looking like a report is taken as one; the checker's findings need no such reading.)

import { utf8Length } from './lesson_size.js';

const ERROR_REPORT = /^(?:> )*\*\* Error: (.*) on line (\d+)$/;
const FATAL_REPORT = /^(?:> )*\*\* FATAL Error: (.*)$/;

export class ReportScanner {
  constructor() {
    this.partial = '';
    this.findings = [];
    this.fatal = null;
  }

  // Takes the next piece of output.
  add(text) {
    const lines = (this.partial + text).split('\n');
    this.partial = lines.pop();
    for (const line of lines) this.scanLine(line);
  }

  scanLine(line) {
    let m = ERROR_REPORT.exec(line);
    if (m) {
      this.findings.push({ line: Number(m[2]), severity: 'error', message: m[1], source: 'run' });
      return;
    }
    m = FATAL_REPORT.exec(line);
    if (m && this.fatal === null) this.fatal = m[1];
  }

  // The ordinary reports found so far, while the run goes on.
  current() {
    return [...this.findings];
  }

  // The findings of the whole run, once it has ended with `lastLine` the last line run.
  finish(lastLine) {
    if (this.partial !== '') this.scanLine(this.partial);
    this.partial = '';
    const all = [...this.findings];
    if (this.fatal !== null && lastLine > 0) {
      all.push({ line: lastLine, severity: 'fatal', message: this.fatal, source: 'run' });
    }
    return all;
  }
}

// The program's lines as the interpreter counts them hold at most this many bytes, the line
// feed included; a longer line of the editor is several lines to the interpreter.
const MAX_LINE_BYTES = 255;

// For each line the interpreter counts in `text`, the editor's line (1-based) it lies on:
// result[n - 1] is the editor's line of the interpreter's line n.
export function editorLines(text) {
  const map = [];
  const lines = text.split('\n');
  lines.forEach((line, index) => {
    const bytes = utf8Length(line);
    const last = index === lines.length - 1;
    // Pieces of MAX_LINE_BYTES; a line with its line feed makes one more piece when its
    // text fills whole pieces; the text's end makes none after it.
    const pieces = last ? Math.ceil(bytes / MAX_LINE_BYTES)
      : Math.floor(bytes / MAX_LINE_BYTES) + 1;
    for (let i = 0; i < pieces; i++) map.push(index + 1);
  });
  return map;
}
