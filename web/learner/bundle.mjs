// web/learner/bundle.mjs: the learner page's modules made into one classic script, for a page
// that is one file (a browser loads no module beside a page opened from a file) and for
// <pilot-lesson>'s one script. It takes only the forms these modules use:
//   import { a, b } from './name.js';   (name.js looked for in each folder given, in order)
//   export class|function|async function|const|let NAME
// and fails on any other import or export. Each module becomes a function of its own, so
// their top-level names do not meet; they run in the order their imports need. Lines that
// are only a comment are left out (outside template literals): the page carries its script
// as it is, and the comments are for the sources.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+\.js)';[ \t]*$/gm;
const EXPORT = /^export\s+(?:async\s+function|function|class|const|let)\s+([A-Za-z_$][\w$]*)/gm;

// `source` without its lines that hold only a // comment, those inside a template literal
// kept (a line is inside one after an odd number of backquotes).
function withoutCommentLines(source) {
  let inTemplate = false;
  return source.split('\n').filter((line) => {
    const keep = inTemplate || !/^\s*\/\/.*$/.test(line);
    if ((line.replace(/\\`/g, '').match(/`/g) ?? []).length % 2 === 1) inTemplate = !inTemplate;
    return keep;
  }).join('\n');
}

// `entry`: a file name; `folders`: where modules are looked for; `extra`: { name: source }
// of modules made on the spot. Returns the script's text.
export function bundle(entry, folders, extra = {}) {
  const order = [];
  const seen = new Map();  // name: its variable, once its module is placed
  const visiting = new Set();
  const read = (name) => {
    if (name in extra) return extra[name];
    const folder = folders.find((f) => existsSync(join(f, name)));
    if (!folder) throw new Error(`bundle: ${name} is in none of ${folders.join(', ')}`);
    return readFileSync(join(folder, name), 'utf8');
  };
  const place = (name) => {
    if (seen.has(name)) return seen.get(name);
    if (visiting.has(name)) throw new Error(`bundle: ${name} imports itself through others`);
    visiting.add(name);
    const source = withoutCommentLines(read(name));
    const imports = [...source.matchAll(IMPORT)].map((m) => ({ names: m[1].trim(), from: m[2] }));
    const lines = imports.map((i) => `const { ${i.names.replace(/\s+/g, ' ')} } = ${place(i.from)};`);
    const exports = [...source.matchAll(EXPORT)].map((m) => m[1]);
    const body = source.replace(IMPORT, '').replace(/^export\s+/gm, '');
    if (/^\s*(import|export)\b/m.test(body)) {
      throw new Error(`bundle: ${name} has an import or export of a form this bundler does not take`);
    }
    const variable = `module_${order.length}_${name.replace(/\W/g, '_')}`;
    order.push(`// ---- ${name}\nconst ${variable} = (() => {\n${lines.join('\n')}\n${body}\n` +
      `return { ${exports.join(', ')} };\n})();\n`);
    visiting.delete(name);
    seen.set(name, variable);
    return variable;
  };
  place(entry);
  return `(() => {\n'use strict';\n${order.join('\n')}})();\n`;
}
