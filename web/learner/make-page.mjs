// web/learner/make-page.mjs: builds, from the page's sources and the built module, the two
// things the learner side needs:
//   SITE/learner.html   the learner page with everything in it but its lesson: pilot-page and
//                       the playground fill in @@PILOT_TITLE@@ (the title, as HTML text) and
//                       @@PILOT_LESSON@@ (the lesson part: web/learner/payload.js)
//   SITE/pilot-lesson.js   the <pilot-lesson> element's one script, and its worker's,
//                       learner-worker.js (worker.js with the learner's module)
//
//   node web/learner/make-page.mjs SITE     (SITE holds pilot-learner.js, pilot-learner.wasm,
//                                           worker.js)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { bundle } from './bundle.mjs';

const LEARNER = dirname(fileURLToPath(import.meta.url));
const PAGE = join(LEARNER, '../page');
const FOLDERS = [LEARNER, PAGE];
// The learner's module (the interpreter without the checker) and the worker's script, in the
// order web/learner/payload.js reads them.
const MODULE_FILES = ['pilot-learner.js', 'worker.js', 'pilot-learner.wasm'];

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node make-page.mjs SITE');
  process.exit(2);
}

// A script's text inside <script> must not close the element early.
function inScript(text) {
  if (/<\/script|<!--/i.test(text)) throw new Error('a script holds </script or <!--');
  return text;
}

function modulePart() {
  const files = MODULE_FILES.map((name) => readFileSync(join(site, name)));
  const header = JSON.stringify(MODULE_FILES.map((name, i) => ({ name, size: files[i].length })));
  const packed = deflateSync(Buffer.concat([Buffer.from(header + '\n'), ...files]), { level: 9 });
  return packed.toString('base64').replace(/.{1,100}/g, '$&\n').trimEnd();
}

const style = readFileSync(join(LEARNER, 'learner.css'), 'utf8');
const fill = {
  '@@PILOT_STYLE@@': style,
  '@@PILOT_SCRIPT@@': inScript(bundle('learner.js', FOLDERS)),
  '@@PILOT_MODULE@@': modulePart(),
};
let page = readFileSync(join(LEARNER, 'learner.html'), 'utf8');
for (const [mark, text] of Object.entries(fill)) {
  const parts = page.split(mark);
  if (parts.length !== 2) throw new Error(`learner.html must hold ${mark} once`);
  page = parts[0] + text + parts[1];
}
for (const mark of ['@@PILOT_TITLE@@', '@@PILOT_LESSON@@']) {
  if (page.split(mark).length !== 2) throw new Error(`the page must hold ${mark} once`);
}
writeFileSync(join(site, 'learner.html'), page);

const element = bundle('pilot-lesson.js', FOLDERS,
  { 'learner_style.js': `export const LEARNER_STYLE = ${JSON.stringify(style)};\n` });
writeFileSync(join(site, 'pilot-lesson.js'), '// Built by web/learner/make-page.mjs from web/learner/ ' +
  'and web/page/.\n' + element);
writeFileSync(join(site, 'learner-worker.js'), '// Built by web/learner/make-page.mjs: the worker of ' +
  '<pilot-lesson>, with the learner\'s module.\nimportScripts(\'pilot-learner.js\', \'worker.js\');\n');
