// web/build.sh: quiet when the build goes well, its whole output when it fails. Each test
// removes the module's loader so that the module is linked again (a few seconds), and the
// last one leaves the page built as before.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { homedir, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';
import { ROOT, SITE } from './helpers.mjs';

const BUILD = dirname(SITE);
const LOADER = join(SITE, 'pilot-web.js');
const BUILT = existsSync(join(BUILD, 'CMakeCache.txt')) &&
  spawnSync('emcmake', ['--help'], { stdio: 'ignore' }).error === undefined;

function build(env = {}) {
  const result = spawnSync(join(ROOT, 'web/build.sh'), [BUILD],
    { env: { ...process.env, ...env }, encoding: 'utf8', timeout: 300_000 });
  if (result.error) throw result.error;
  return result;
}

// Emscripten's configuration file, as emcc finds it.
function emscriptenConfig() {
  const root = spawnSync('em-config', ['EMSCRIPTEN_ROOT'], { encoding: 'utf8' }).stdout?.trim();
  return [process.env.EM_CONFIG, join(homedir(), '.emscripten'), root && join(root, '.emscripten')]
    .find((path) => path && existsSync(path));
}

describe('web/build.sh', { skip: !BUILT && `no Emscripten build in ${BUILD}` }, () => {
  test('a failing link is shown whole, with a non-zero status', { skip: !emscriptenConfig() },
    () => {
      // A configuration whose node cannot be found makes the link itself fail.
      const dir = mkdtempSync(join(tmpdir(), 'pilot-em-'));
      try {
        const config = join(dir, 'emscripten-config');
        writeFileSync(config, readFileSync(emscriptenConfig(), 'utf8')
          .replace(/^NODE_JS *=.*$/m, "NODE_JS = '/nonexistent/node'"));
        rmSync(LOADER, { force: true });
        const result = build({ EM_CONFIG: config });
        assert.notEqual(result.status, 0);
        assert.match(result.stderr, /FAILED: .*pilot-web\.js/);
        assert.match(result.stderr, /em\+\+: error: .*\/nonexistent\/node/);
        assert.match(result.stderr, /web\/build\.sh: the build failed/);
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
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
