// web/page/line_map.js: where the lines of a text are after an edit, so that a report on a
// line of the text that ran stays on that line while the teacher edits.

// The lines that differ between `before` and `after`: the first `head` lines are the same in
// both, and so are the lines after them once `removed` lines of `before` have been replaced
// by `added` lines of `after`.
export function changedLines(before, after) {
  const a = before.split('\n');
  const b = after.split('\n');
  const most = Math.min(a.length, b.length);
  let head = 0;
  while (head < most && a[head] === b[head]) head++;
  let tail = 0;
  while (tail < most - head && a[a.length - 1 - tail] === b[b.length - 1 - tail]) tail++;
  return { head, removed: a.length - head - tail, added: b.length - head - tail };
}

// Line `line` (1-based) of the text before `change`, in the text after it; null when the
// change took the line away, or cut it or joined it with others. Lines replaced one for one
// are edited in place and keep their numbers.
export function lineAfter(line, { head, removed, added }) {
  if (line <= head) return line;
  if (line > head + removed) return line + added - removed;
  return removed === added ? line : null;
}

// The same as changedLines, for CodeMirror's documents `before` and `after` (Text) and the
// `changes` (ChangeSet) that made one from the other: only the lines the changes touch are
// compared.
export function changedLinesOf(before, after, changes) {
  let fromA = Infinity;
  let toA = -1;
  let fromB = Infinity;
  let toB = -1;
  changes.iterChangedRanges((fA, tA, fB, tB) => {
    fromA = Math.min(fromA, fA);
    toA = Math.max(toA, tA);
    fromB = Math.min(fromB, fB);
    toB = Math.max(toB, tB);
  });
  if (toA < 0) return { head: before.lines, removed: 0, added: 0 };
  let a1 = before.lineAt(fromA).number;
  let a2 = before.lineAt(toA).number;
  let b1 = after.lineAt(fromB).number;
  let b2 = after.lineAt(toB).number;
  while (a1 <= a2 && b1 <= b2 && before.line(a1).text === after.line(b1).text) {
    a1++;
    b1++;
  }
  while (a2 >= a1 && b2 >= b1 && before.line(a2).text === after.line(b2).text) {
    a2--;
    b2--;
  }
  return { head: a1 - 1, removed: a2 - a1 + 1, added: b2 - b1 + 1 };
}
