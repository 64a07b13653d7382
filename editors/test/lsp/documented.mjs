// The configurations of docs/editors.md, as a user copies them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from '../lib/paths.mjs';

// The first block fenced as `language` after the text `from` in docs/editors.md.
export function documentedBlock(from, language) {
  const guide = readFileSync(join(REPO, 'docs', 'editors.md'), 'utf8');
  const at = guide.indexOf(from);
  assert.ok(at >= 0, `docs/editors.md has ${from}`);
  const block = new RegExp('```' + language + '\\n([\\s\\S]*?)```').exec(guide.slice(at));
  assert.ok(block, `docs/editors.md has a ${language} block after ${from}`);
  return block[1];
}
