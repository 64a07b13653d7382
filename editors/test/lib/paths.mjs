// Where things are, from the test folder.
import { readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const REPO = resolve(here, '..', '..', '..');
export const EDITORS = join(REPO, 'editors');
export const EXAMPLES = join(REPO, 'examples');
export const FIXTURES = join(EDITORS, 'test', 'fixtures');
export const exampleLessons = () => readdirSync(EXAMPLES).filter((name) => name.endsWith('.pil')).sort();
