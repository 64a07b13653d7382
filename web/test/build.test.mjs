// web/build.sh: quiet when the build goes well, its whole output when it fails. The good
// build removes the module's loader first, so that the module is linked again (a few
// seconds), as in a first build, and leaves the page built as before.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';
import { ROOT, SITE } from './helpers.mjs';

const BUILD = dirname(SITE);
const LOADER = join(SITE, 'pilot-web.js');
const CACHE = join(BUILD, 'CMakeCache.txt');
// An Emscripten build of this source tree, which the tests may build again.
const BUILT = existsSync(CACHE) &&
  readFileSync(CACHE, 'utf8').includes(`CMAKE_HOME_DIRECTORY:INTERNAL=${ROOT}\n`) &&
  spawnSync('emcmake', ['--help'], { stdio: 'ignore' }).error === undefined;

function build(env = {}) {
  const result = spawnSync(join(ROOT, 'web/build.sh'), [BUILD],
    { env: { ...process.env, ...env }, encoding: 'utf8', timeout: 300_000 });
  if (result.error) throw result.error;
  return result;
}

describe('web/build.sh', { skip: !BUILT && `no Emscripten build of this tree in ${BUILD}` }, () => {
  test('a failing build is shown whole, with a non-zero status', () => {
    // Emscripten without its configuration file fails as the build is configured.
    const result = build({ EM_CONFIG: '/nonexistent/emscripten-config' });
    assert.notEqual(result.status, 0);
    assert.match(result.stderr, /emcmake: error: config file not found: \/nonexistent\/emscripten-config/);
    assert.match(result.stderr, /web\/build\.sh: the build failed; its output is above\n$/);
  });

  test('a good build prints two lines and nothing on standard error', () => {
    rmSync(LOADER, { force: true });
    const result = build();
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stderr, '');
    assert.equal(result.stdout,
      `web/build.sh: building the module and the page in ${BUILD} (a first build takes minutes)\n` +
      `page built: ${BUILD}/site/index.html\n`);
    assert.ok(existsSync(LOADER));
  });
});
