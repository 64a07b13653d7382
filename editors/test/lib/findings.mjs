// pilot-check's findings as its documentation gives them: a line
//   FILE:LINE:COLUMN: error|warning|note: MESSAGE [rule-name]
// then the source line and a caret line, which are no findings. A note with a fix may
// follow as a line of its own in the same form.
const FINDING = /^(.+?):(\d+):(\d+): (error|warning|note): (.*)$/;

export function parseFindings(output) {
  return output.split('\n').flatMap((line) => {
    const found = FINDING.exec(line);
    return found
      ? [{ file: found[1], line: Number(found[2]), column: Number(found[3]), severity: found[4], message: found[5] }]
      : [];
  });
}

export const isFinding = (line) => FINDING.test(line);
