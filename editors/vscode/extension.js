// The extension's code: starts pilot-lsp through vscode-languageclient when the setting
// pilot.languageServer.path names it, and again when that setting changes. Without it the
// extension is what its manifest alone makes it: highlighting, snippets, the problem matcher.
// The debugger (type pilot) starts pilot-dap, pilot.debugAdapter.path; "Debug this lesson"
// debugs the lesson in the editor. "Run this lesson" (the command, and the server's lens over
// a lesson's first line, which names the lesson) runs pilot on it in a terminal.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const { initializationOptions, serverCommand } = require('./server-command');
const { adapterCommand, lessonConfiguration, resolveConfiguration } = require('./debug-config');
const { runTerminalOptions } = require('./run-command');

let client = null;

async function start() {
  const settings = vscode.workspace.getConfiguration('pilot');
  const command = serverCommand(settings.get('languageServer.path'));
  if (command === null) return;
  client = new LanguageClient('pilot', 'pilot-lsp', { run: command, debug: command }, {
    documentSelector: [{ language: 'pilot' }],
    initializationOptions: initializationOptions(settings.get('warnings')),
    // The pilot section of the settings goes to the server on every change (pilot.warnings).
    synchronize: { configurationSection: 'pilot' },
  });
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(`pilot-lsp did not start (${command.command}): ${error.message}`);
    client = null;
  }
}

async function stop() {
  const running = client;
  client = null;
  if (running !== null) await running.stop();
}

function activeLesson() {
  const editor = vscode.window.activeTextEditor;
  return editor && editor.document.languageId === 'pilot' ? editor.document.uri.fsPath : null;
}

function registerDebugger(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory('pilot', {
      createDebugAdapterDescriptor() {
        const { command, args } = adapterCommand(vscode.workspace.getConfiguration('pilot').get('debugAdapter.path'));
        return new vscode.DebugAdapterExecutable(command, args);
      },
    }),
    vscode.debug.registerDebugConfigurationProvider('pilot', {
      resolveDebugConfiguration(folder, config) {
        const resolved = resolveConfiguration(config, activeLesson());
        if (resolved === null) vscode.window.showInformationMessage('Open a lesson (.pil) to debug it.');
        return resolved === null ? undefined : resolved;
      },
    }),
    vscode.commands.registerCommand('pilot.debugLesson', () => {
      const lesson = activeLesson();
      if (lesson === null) return vscode.window.showInformationMessage('Open a lesson (.pil) to debug it.');
      return vscode.debug.startDebugging(vscode.workspace.getWorkspaceFolder(vscode.Uri.file(lesson)), lessonConfiguration(lesson));
    }),
  );
}

function registerRun(context) {
  context.subscriptions.push(vscode.commands.registerCommand('pilot.runLesson', async (uri) => {
    const lesson = typeof uri === 'string' ? vscode.Uri.parse(uri).fsPath : activeLesson();
    if (lesson === null) return vscode.window.showInformationMessage('Open a lesson (.pil) to run it.');
    const open = vscode.workspace.textDocuments.find((d) => d.uri.fsPath === lesson);
    if (open && open.isDirty) await open.save();
    const program = vscode.workspace.getConfiguration('pilot').get('interpreter.path');
    const terminal = vscode.window.createTerminal(runTerminalOptions(program, lesson));
    terminal.show();
  }));
}

async function activate(context) {
  registerDebugger(context);
  registerRun(context);
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(async (event) => {
    if (!event.affectsConfiguration('pilot.languageServer')) return;
    await stop();
    await start();
  }));
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
