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
