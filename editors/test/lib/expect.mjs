// Checks one line's characters, as either editor shows them, against expectations of the
// form [piece, category]: each piece is looked for from where the previous one ended, and
// every character of it must have the category, but for the categories in `left`, whose
// pieces are only passed over. Returns what does not hold.
export function mismatches(chars, expect, left = new Set()) {
  const text = chars.map(({ char }) => char).join('');
  const problems = [];
  let from = 0;
  for (const [piece, category] of expect) {
    const at = text.indexOf(piece, from);
    if (at < 0) {
      problems.push(`${JSON.stringify(piece)} not found from column ${from + 1}`);
      continue;
    }
    from = at + piece.length;
    if (left.has(category)) continue;
    const wrong = chars.slice(at, at + piece.length).findIndex((char) => char.category !== category);
    if (wrong >= 0) {
      const { char, category: shown, scopes, group } = chars[at + wrong];
      const why = scopes ? scopes.join(' ') : group || '(no group)';
      problems.push(`column ${at + wrong + 1} (${JSON.stringify(char)} of ${JSON.stringify(piece)}) is ${shown}, not ${category}: ${why}`);
    }
  }
  return problems;
}

// Every character shown as an error or a warning, for lessons that must have none.
export function complaints(lines) {
  const found = [];
  lines.forEach((chars, index) => {
    const bad = chars.filter(({ category }) => category === 'error' || category === 'warning');
    if (bad.length > 0) {
      const text = chars.map(({ char }) => char).join('');
      found.push(`line ${index + 1}: ${bad[0].category} at ${JSON.stringify(bad.map(({ char }) => char).join(''))} in ${JSON.stringify(text)}`);
    }
  });
  return found;
}

// What a line begins with, after its blanks: every line of a sound lesson is an
// instruction, a label, a remark or a continuation line, or empty.
export function openingsOtherThanStatements(lines) {
  const statementStarts = new Set(['instruction', 'label', 'comment', 'colon']);
  return lines.flatMap((chars, index) => {
    const first = chars.find(({ char }) => char !== ' ' && char !== '\t');
    return first && !statementStarts.has(first.category) ? [`line ${index + 1} begins as ${first.category}`] : [];
  });
}

// The expectations of one line that colours alone can hold, for the highlighters that leave
// errors and warnings to the checker's diagnostics (the language server's semantic tokens,
// Emacs's pilot-mode): pieces found in order as `mismatches` finds them, those of `left`
// only passed over.
export function colourMismatches(chars, expect, left = new Set(['error', 'warning'])) {
  return mismatches(chars, expect, left);
}
