// The native pilot-check as every editor test runs it: its path ($PILOT_CHECK, by default
// build/pilot-check) and its findings on a lesson file as JSON.
import { spawnSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { REPO } from './paths.mjs';

export const PILOT_CHECK = resolve(REPO, process.env.PILOT_CHECK || join('build', 'pilot-check'));
// The interpreter, for the editors that run a lesson ($PILOT, by default build/pilot).
export const PILOT = resolve(REPO, process.env.PILOT || join('build', 'pilot'));

// The most the checker's JSON may take (the default of spawnSync is 1 MiB).
const OUTPUT_BYTES = 1 << 26;

// pilot-check's findings on the lesson `file`, with `options` before it, as JSON. Its status
// is 0, or 1 when a finding is an error; any other status throws.
export function checkNative(file, options = []) {
  const run = spawnSync(PILOT_CHECK, ['--format=json', ...options, file],
    { encoding: 'utf8', maxBuffer: OUTPUT_BYTES });
  if (run.error) throw run.error;
  if (run.status !== 0 && run.status !== 1) {
    throw new Error(`pilot-check ${[...options, file].join(' ')}: status ${run.status}: ${run.stderr}`);
  }
  return JSON.parse(run.stdout);
}
