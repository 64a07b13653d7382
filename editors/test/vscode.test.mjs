// The VS Code extension folder: its manifest, language configuration, snippets, problem
// matcher and language client, and the .vsix that `npm run package` makes of it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { JSON_PATH } from '../textmate/grammar.mjs';
import { complaints, openingsOtherThanStatements } from './lib/expect.mjs';
import { isFinding, parseFindings } from './lib/findings.mjs';
import { EDITORS, FIXTURES } from './lib/paths.mjs';
import { matchProblem } from './lib/problem-matcher.mjs';
import { loadGrammar } from './lib/textmate.mjs';
import { zipEntries } from './lib/zip.mjs';

const EXTENSION = join(EDITORS, 'vscode');
const readJson = (path) => JSON.parse(readFileSync(path, 'utf8'));
const manifest = readJson(join(EXTENSION, 'package.json'));
const { contributes } = manifest;
const PACKAGE_TIMEOUT_MS = 60_000;

// A snippet body as VS Code inserts it when every placeholder keeps its default.
function expandSnippet(body) {
  const text = body.join('\n');
  const defaults = {};
  for (const [, number, value] of text.matchAll(/\$\{(\d+):([^}]*)\}/g)) defaults[number] ??= value;
  return text
    .replace(/\$\{(\d+):([^}]*)\}/g, (_, number, value) => value)
    .replace(/\$(\d+)/g, (_, number) => defaults[number] ?? '')
    .replace(/\\\$/g, '$');
}


describe('VS Code extension', async () => {
  const grammar = await loadGrammar(JSON_PATH);

  test('the manifest ties .pil files to the grammar, the configuration and the snippets', () => {
    const [language] = contributes.languages;
    assert.deepEqual(language.extensions, ['.pil']);
    assert.equal(manifest.license, 'MIT');
    for (const { path } of [...contributes.grammars, ...contributes.snippets, { path: language.configuration }]) {
      assert.ok(existsSync(join(EXTENSION, path)), path);
    }
    const [{ scopeName, path, language: grammarLanguage }] = contributes.grammars;
    assert.equal(grammarLanguage, language.id);
    assert.equal(readJson(join(EXTENSION, path)).scopeName, scopeName);
    assert.equal(join(EXTENSION, path), JSON_PATH);
  });

  test('starts pilot-lsp through vscode-languageclient only when a setting names it', () => {
    assert.equal(manifest.main, './extension.js');
    assert.deepEqual(manifest.activationEvents, ['onLanguage:pilot', 'onDebugResolve:pilot', 'onCommand:pilot.debugLesson', 'onCommand:pilot.runLesson']);
    const { properties } = contributes.configuration;
    assert.deepEqual(Object.keys(properties), ['pilot.languageServer.path', 'pilot.warnings', 'pilot.interpreter.path', 'pilot.debugAdapter.path']);
    assert.equal(properties['pilot.languageServer.path'].default, '');
    assert.deepEqual(properties['pilot.warnings'].default, []);
    // The client library is a dependency of the extension itself, for a VS Code as old as it asks.
    assert.deepEqual(Object.keys(manifest.dependencies), ['vscode-languageclient']);
    const client = readJson(join(EXTENSION, 'node_modules', 'vscode-languageclient', 'package.json'));
    assert.equal(client.version, manifest.dependencies['vscode-languageclient']);
    assert.equal(client.engines.vscode, manifest.engines.vscode);
    const extensionRequire = createRequire(join(EXTENSION, 'extension.js'));
    assert.ok(extensionRequire.resolve('vscode-languageclient/node'));
    const { serverCommand, initializationOptions } = extensionRequire('./server-command.js');
    for (const none of ['', '   ', undefined, null, 3]) assert.equal(serverCommand(none), null, String(none));
    assert.deepEqual(serverCommand(' /usr/bin/pilot-lsp '), { command: '/usr/bin/pilot-lsp', args: [] });
    assert.deepEqual(initializationOptions(['all', 3, 'no-unreachable']), { warnings: ['all', 'no-unreachable'] });
    assert.deepEqual(initializationOptions(undefined), { warnings: [] });
  });

  test('contributes the debugger: type pilot, its launch configuration, "Debug this lesson", pilot-dap', () => {
    const [debuggerContribution] = contributes.debuggers;
    assert.equal(debuggerContribution.type, 'pilot');
    assert.deepEqual(debuggerContribution.languages, ['pilot']);
    assert.deepEqual(contributes.breakpoints, [{ language: 'pilot' }]);
    const launch = debuggerContribution.configurationAttributes.launch;
    assert.deepEqual(launch.required, ['program']);
    assert.deepEqual(Object.keys(launch.properties), ['program', 'stopOnEntry', 'answers', 'console', 'cwd']);
    const [initial] = debuggerContribution.initialConfigurations;
    assert.deepEqual(initial, { type: 'pilot', request: 'launch', name: 'Debug the lesson', program: '${file}', stopOnEntry: true });
    const command = contributes.commands.find((c) => c.command === 'pilot.debugLesson');
    assert.equal(command.title, 'Debug this lesson');
    assert.deepEqual(contributes.menus['editor/title/run'], [{ command: 'pilot.debugLesson', when: 'editorLangId == pilot' }]);
    assert.equal(contributes.configuration.properties['pilot.debugAdapter.path'].default, 'pilot-dap');
    const { adapterCommand, lessonConfiguration, resolveConfiguration } = createRequire(join(EXTENSION, 'extension.js'))('./debug-config.js');
    assert.deepEqual(adapterCommand(''), { command: 'pilot-dap', args: [] });
    assert.deepEqual(adapterCommand(' /opt/bin/pilot-dap '), { command: '/opt/bin/pilot-dap', args: [] });
    const lesson = lessonConfiguration('/l/quiz.pil');
    assert.deepEqual(lesson, { ...initial, name: 'Debug this lesson', program: '/l/quiz.pil' });
    assert.deepEqual(resolveConfiguration({}, '/l/quiz.pil'), lesson);  // F5 without launch.json
    assert.equal(resolveConfiguration({}, null), null);
    assert.deepEqual(resolveConfiguration({ type: 'pilot', request: 'launch', name: 'n' }, '/l/a.pil').program, '/l/a.pil');
    assert.equal(resolveConfiguration(initial, null), initial);
  });

  test('"Run this lesson", the command the server\'s lens names, runs pilot on the lesson in a terminal', () => {
    const run = contributes.commands.find((c) => c.command === 'pilot.runLesson');
    assert.deepEqual([run.title, run.enablement], ['Run this lesson', 'editorLangId == pilot']);
    assert.equal(contributes.configuration.properties['pilot.interpreter.path'].default, 'pilot');
    const { runTerminalOptions } = createRequire(join(EXTENSION, 'extension.js'))('./run-command.js');
    // The program is the terminal's process and the lesson its argument: no shell reads the name.
    assert.deepEqual(runTerminalOptions('', "/l/it's; rm -rf ~.pil"), { name: "pilot it's; rm -rf ~.pil", shellPath: 'pilot', shellArgs: ["/l/it's; rm -rf ~.pil"] });
    assert.deepEqual(runTerminalOptions(' /opt/bin/pilot ', '/l/quiz.pil').shellPath, '/opt/bin/pilot');
    assert.match(readFileSync(join(EXTENSION, 'extension.js'), 'utf8'), /registerCommand\('pilot\.runLesson'/);
  });

  test('Toggle Line Comment makes a remark of any line', () => {
    const { comments } = readJson(join(EXTENSION, 'language-configuration.json'));
    assert.equal(comments.lineComment, 'R:');
    for (const line of ['T:Hello', 'J:*END', '  *LABEL', 'X: unknown']) {
      const [chars] = grammar.tokenize(`${comments.lineComment} ${line}`);
      assert.deepEqual([...new Set(chars.map(({ category }) => category))], ['comment'], line);
    }
  });

  test('every snippet, as inserted, is a sound piece of lesson', async (t) => {
    const snippets = readJson(join(EXTENSION, contributes.snippets[0].path));
    for (const [name, { prefix, body }] of Object.entries(snippets)) {
      await t.test(`${name} (${prefix})`, () => {
        const lines = grammar.tokenize(expandSnippet(body));
        assert.deepEqual(complaints(lines), []);
        assert.deepEqual(openingsOtherThanStatements(lines), []);
      });
    }
  });

  test("the problem matcher reads pilot-check's findings and nothing else", () => {
    const output = readFileSync(join(FIXTURES, 'pilot-check-output.txt'), 'utf8');
    const lines = output.split('\n');
    assert.deepEqual(lines.map(matchProblem).filter(Boolean), parseFindings(output));
    assert.deepEqual(lines.filter((line) => !isFinding(line) && matchProblem(line)), []);
  });

  test('npm run package makes a .vsix of the extension with the LICENSE', () => {
    // a copy of the folder with a LICENSE above it, as in the project
    const project = mkdtempSync(join(tmpdir(), 'pilot-vsix-'));
    const copy = join(project, 'editors', 'vscode');
    mkdirSync(copy, { recursive: true });
    writeFileSync(join(project, 'LICENSE'), 'MIT License\n');
    for (const entry of ['package.json', 'package.mjs', '.vscodeignore', 'README.md', 'language-configuration.json', 'syntaxes', 'snippets', 'extension.js', 'server-command.js', 'debug-config.js', 'run-command.js']) {
      cpSync(join(EXTENSION, entry), join(copy, entry), { recursive: true });
    }
    assert.ok(existsSync(join(EXTENSION, 'node_modules', '@vscode', 'vsce')), 'run npm ci in editors/vscode first');
    symlinkSync(join(EXTENSION, 'node_modules'), join(copy, 'node_modules'));
    const vsix = join(project, 'pilot.vsix');
    execFileSync('npm', ['run', '--silent', 'package', '--', '--out', vsix], { cwd: copy, stdio: 'pipe', timeout: PACKAGE_TIMEOUT_MS });
    const entries = zipEntries(vsix);
    assert.deepEqual(entries.filter((entry) => !entry.startsWith('extension/node_modules/')), [
      '[Content_Types].xml',
      'extension.vsixmanifest',
      'extension/LICENSE.txt',
      'extension/debug-config.js',
      'extension/extension.js',
      'extension/language-configuration.json',
      'extension/package.json',
      'extension/readme.md',
      'extension/run-command.js',
      'extension/server-command.js',
      'extension/snippets/pilot.json',
      'extension/syntaxes/pilot.tmLanguage.json',
    ]);
    // The language client and what it needs, and none of the packaging tools.
    const modules = [...new Set(entries.filter((entry) => entry.startsWith('extension/node_modules/')).map((entry) => entry.split('/')[2]))];
    assert.deepEqual(modules, ['semver', 'vscode-jsonrpc', 'vscode-languageclient', 'vscode-languageserver-protocol', 'vscode-languageserver-types']);
    assert.ok(entries.includes('extension/node_modules/vscode-languageclient/node.js'));
    assert.ok(!existsSync(join(copy, 'LICENSE')), 'the copied LICENSE is removed again');
  });
});
