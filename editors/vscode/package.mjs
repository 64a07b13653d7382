// Packs the extension into a .vsix with @vscode/vsce, for installing by hand; it is not
// published. Run it as `npm run package` (after `npm ci`), or `npm run package -- --out FILE`.
// The project's LICENSE, at the top of the sources, goes into the package with the rest.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const projectLicense = join(here, '..', '..', 'LICENSE');
const packagedLicense = join(here, 'LICENSE');

let vsce;
try {
  vsce = join(dirname(createRequire(import.meta.url).resolve('@vscode/vsce/package.json')), 'vsce');
} catch {
  console.error('package.mjs: @vscode/vsce is not installed; run `npm ci` in editors/vscode first');
  process.exit(1);
}

const copied = existsSync(projectLicense) && !existsSync(packagedLicense);
if (copied) copyFileSync(projectLicense, packagedLicense);
try {
  const licenseOption = existsSync(packagedLicense) ? [] : ['--skip-license'];
  const { status, error } = spawnSync(
    process.execPath,
    [vsce, 'package', '--allow-missing-repository', ...licenseOption, ...process.argv.slice(2)],
    { cwd: here, stdio: ['ignore', 'inherit', 'inherit'] },
  );
  if (error) console.error(`package.mjs: cannot run vsce: ${error.message}`);
  process.exitCode = status ?? 1;
} finally {
  if (copied) rmSync(packagedLicense);
}
