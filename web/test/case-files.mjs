// web/test/case-files.mjs: the transcript cases of tests/transcripts/*.t and the scenarios of
// examples/*.scenarios for the browser tests, as the suite's own parsers read them: the
// C++ tool build/tests/case_json prints them as JSON (tests/case_json.cpp), so no second
// parser of either form lives here. Picks the cases a learner could give the page: the
// program typed into the editor, the answers typed into the answer field.
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { ROOT } from './helpers.mjs';

// Built with the tests (tests/CMakeLists.txt); PILOT_CASE_JSON names another build's.
export const CASE_JSON = resolve(process.env.PILOT_CASE_JSON ?? join(ROOT, 'build/tests/case_json'));

// Cases whose program, input and files together are larger than this are not typed into the
// page (the hostile cases' huge files); case_json leaves their bytes out.
const MAX_TYPED_BYTES = 64 * 1024;

const bytes = (base64) => (base64 === null ? null : Buffer.from(base64, 'base64'));

// The parsed files, in the order given: [{ path, cases } or { path, scenarios }].
function readFiles(paths) {
  const run = spawnSync(CASE_JSON, ['--max-bytes', String(MAX_TYPED_BYTES), ...paths],
    { cwd: ROOT, maxBuffer: 256 * 1024 * 1024 });
  if (run.error) throw new Error(`${CASE_JSON} could not be run (build the tests): ${run.error.message}`);
  if (run.status !== 0) throw new Error(`${CASE_JSON}: ${run.stderr.toString()}`);
  return JSON.parse(run.stdout.toString());
}

function filesIn(folder, suffix) {
  return readdirSync(join(ROOT, folder)).filter((name) => name.endsWith(suffix)).sort()
    .map((name) => `${folder}/${name}`);
}

// Every case of tests/transcripts/*.t: { file, name, tool, args (the words as written),
// program (Buffer, or null when missing), input (Buffer, or null when closed), files,
// tooLarge }.
export function readAllCases() {
  return readFiles(filesIn('tests/transcripts', '.t')).flatMap(({ path, cases }) =>
    cases.map((c) => ({ file: path.split('/').pop(), name: c.name, tool: c.tool, args: c.args,
      program: bytes(c.program), input: bytes(c.input), files: c.files, tooLarge: c.too_large })));
}

// Every scenario of examples/*.scenarios: { file, name, lesson, trace, answers (Buffers),
// inputEnds, output (Buffer, or null when the scenario writes no whole output), status }.
export function readExampleScenarios() {
  return readFiles(filesIn('examples', '.scenarios')).flatMap(({ path, scenarios }) =>
    scenarios.map((s) => ({ file: path.split('/').pop(), name: s.name, lesson: s.lesson,
      trace: s.trace, answers: s.answers.map(bytes), inputEnds: s.input_ends,
      output: bytes(s.output), status: s.status })));
}

// Text a learner can type or paste: valid UTF-8, tabs and line feeds the only control
// characters.
function isTypable(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return false;
  }
  return !/[\x00-\x08\x0b-\x1f\x7f]/.test(text);
}

// The cases the page can run as the pilot command does: `pilot FILE` or `pilot -d FILE`, a
// program typed into the editor (a textarea keeps no carriage return), answers typed line by
// line (or none, for a closed input), no other file beside the lesson.
export function pageCases(cases) {
  return cases.filter((c) => {
    const args = c.args.join(' ');
    return c.tool === 'pilot' && (args === '{prog}' || args === '-d {prog}') && !c.tooLarge &&
      c.files.length === 0 && c.program !== null && isTypable(c.program) &&
      (c.input === null || isTypable(c.input));
  });
}

// The answers of a case as the learner types them: whole lines, and the rest of a last line
// without its line feed, typed before the input is closed.
export function answerLines(input) {
  if (input === null) return { lines: [], rest: '' };
  const lines = input.toString('utf8').split('\n');
  return { lines: lines.slice(0, -1), rest: lines[lines.length - 1] };
}
