// web/bundle-page.mjs: the playground's modules and the CodeMirror packages they import made
// into one script (esbuild, from web/node_modules: npm ci in web/ installs it), with the
// licences of the packages in it written beside it. The example lessons (examples.js, made
// by embed-examples.mjs) stay a module of their own.
//
//   node web/bundle-page.mjs SITE        (writes SITE/app.js and SITE/app-licences.txt)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const WEB = dirname(fileURLToPath(import.meta.url));
const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bundle-page.mjs SITE');
  process.exit(2);
}

const keepExamples = {
  name: 'examples',
  setup(on) {
    on.onResolve({ filter: /^\.\/examples\.js$/ }, () => ({ path: './examples.js', external: true }));
  },
};
const result = await build({
  entryPoints: [join(WEB, 'page/app.js')],
  outfile: join(site, 'app.js'),
  bundle: true,
  format: 'esm',
  minify: true,
  target: 'es2022',
  legalComments: 'none',
  metafile: true,
  logLevel: 'warning',
  plugins: [keepExamples],
  banner: { js: '// Built by web/bundle-page.mjs from web/page/ and the packages named in ' +
    'app-licences.txt, which holds their licences.' },
});

// Each package in the bundle, once, with its licence.
const packages = new Map();
for (const input of Object.keys(result.metafile.inputs)) {
  const found = /node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input);
  if (!found || packages.has(found[1])) continue;
  const folder = join(WEB, 'node_modules', found[1]);
  const manifest = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  let licence = `(${manifest.license})`;
  for (const name of ['LICENSE', 'LICENSE.md', 'LICENSE.txt']) {
    try {
      licence = readFileSync(join(folder, name), 'utf8').trim();
      break;
    } catch {
      // not under this name
    }
  }
  packages.set(found[1], `${found[1]} ${manifest.version}\n\n${licence}\n`);
}
writeFileSync(join(site, 'app-licences.txt'), 'The playground\'s script (app.js) holds these ' +
  'packages:\n\n' + [...packages.keys()].sort().map((name) => packages.get(name))
  .join('\n' + '-'.repeat(72) + '\n\n'));
