// The VS Code problem matcher of the extension, applied to one line of output as VS Code
// applies it: the finding it reads, in the form of lib/findings.mjs, or null.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { EDITORS } from './paths.mjs';

const manifest = JSON.parse(readFileSync(join(EDITORS, 'vscode', 'package.json'), 'utf8'));
const { pattern } = manifest.contributes.problemMatchers.find(({ name }) => name === 'pilot-check');
const regexp = new RegExp(pattern.regexp);

export function matchProblem(line) {
  const found = regexp.exec(line);
  if (!found) return null;
  const code = found[pattern.code];
  return {
    file: found[pattern.file],
    line: Number(found[pattern.line]),
    column: Number(found[pattern.column]),
    severity: found[pattern.severity],
    message: code === undefined ? found[pattern.message] : `${found[pattern.message]} [${code}]`,
  };
}
