// web/test/case-files.mjs: reads the transcript cases of tests/transcripts/*.t (the format is
// in tests/transcripts/README.md) for the browser tests, and picks those a learner could
// give the page: the program typed into the editor, the answers typed into the answer field.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

// Bodies larger than this are not typed into the page (the hostile cases' huge files).
const MAX_TYPED_BYTES = 64 * 1024;

const ESCAPES = { '\\': '\\', s: ' ', t: '\t', r: '\r', n: '\n', 0: '\0', z: '\x1a', '-': '-',
  '=': '=' };

class TooLarge extends Error {}

// The bytes of one body line (with its line feed unless it ends in a lone backslash).
function decodeBodyLine(line, parts) {
  let pos = 0;
  const add = (bytes) => {
    parts.size += bytes.length;
    if (parts.size > MAX_TYPED_BYTES) throw new TooLarge();
    parts.list.push(bytes);
  };
  while (pos < line.length) {
    const c = line[pos];
    if (c !== '\\') {
      let next = line.indexOf('\\', pos + 1);
      if (next < 0) next = line.length;
      add(Buffer.from(line.slice(pos, next), 'latin1'));
      pos = next;
      continue;
    }
    if (pos + 1 === line.length) return;  // no line feed after this line
    const e = line[pos + 1];
    if (e in ESCAPES) {
      add(Buffer.from(ESCAPES[e], 'latin1'));
      pos += 2;
    } else if (e === 'x') {
      add(Buffer.from([parseInt(line.slice(pos + 2, pos + 4), 16)]));
      pos += 4;
    } else if (e === '{') {
      const colon = line.indexOf(':', pos);
      const close = line.indexOf('}', pos);
      const count = Number(line.slice(pos + 2, colon));
      const text = Buffer.from(line.slice(colon + 1, close), 'latin1');
      if (count * text.length + parts.size > MAX_TYPED_BYTES) throw new TooLarge();
      for (let i = 0; i < count; i++) add(text);
      pos = close + 1;
    } else {
      throw new Error(`unknown escape \\${e}`);
    }
  }
  add(Buffer.from('\n'));
}

// Every case of one file: { file, name, args, program (Buffer or null when missing),
// input (Buffer or null when closed), tooLarge }.
export function readCaseFile(root, file) {
  // Read as latin1, so every byte stays one character and bodies keep their exact bytes.
  const lines = readFileSync(join(root, 'tests/transcripts', file), 'latin1').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  const cases = [];
  let current = null;
  let section = null;
  let parts = null;
  const store = () => {
    if (current && section && parts && !current.tooLarge) {
      current[section] = Buffer.concat(parts.list);
    }
    section = null;
    parts = null;
  };
  for (const line of lines) {
    if (line.startsWith('===')) {
      store();
      current = { file, name: line.slice(3).trim(), args: '{prog}', program: Buffer.alloc(0),
        input: Buffer.alloc(0), tooLarge: false };
      cases.push(current);
    } else if (line.startsWith('---')) {
      store();
      const [word, ...rest] = line.slice(3).trim().split(/[ \t]+/);
      const option = rest.join(' ');
      if (word === 'program' && option === 'none') current.program = null;
      else if (word === 'program' && option.startsWith('file ')) {
        current.programFile = option.slice(5).trim();
        current.program = readFileSync(join(root, current.programFile));
      } else if (word === 'input' && option === 'closed') current.input = null;
      else if (word === 'program' || word === 'input') {
        section = word;
        parts = { list: [], size: 0 };
      }
    } else if (current && section && !current.tooLarge) {
      try {
        decodeBodyLine(line, parts);
      } catch (error) {
        if (!(error instanceof TooLarge)) throw error;
        current.tooLarge = true;
      }
    } else if (current && !section && /^\s*args:/.test(line)) {
      current.args = line.replace(/^\s*args:/, '').trim();
    }
  }
  store();
  return cases;
}

export function readAllCases(root) {
  return readdirSync(join(root, 'tests/transcripts'))
    .filter((name) => name.endsWith('.t'))
    .sort()
    .flatMap((name) => readCaseFile(root, name));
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
// line (or none, for a closed input).
export function pageCases(cases) {
  return cases.filter((c) => (c.args === '{prog}' || c.args === '-d {prog}') &&
    !c.tooLarge && c.program !== null && isTypable(c.program) &&
    (c.input === null || isTypable(c.input)));
}

// The answers of a case as the learner types them: whole lines, and the rest of a last line
// without its line feed, typed before the input is closed.
export function answerLines(input) {
  if (input === null) return { lines: [], rest: '' };
  const lines = input.toString('utf8').split('\n');
  return { lines: lines.slice(0, -1), rest: lines[lines.length - 1] };
}
