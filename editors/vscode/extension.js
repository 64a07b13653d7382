// The extension's code: starts pilot-lsp through vscode-languageclient when the setting
// pilot.languageServer.path names it, and again when that setting changes. Without it the
// extension is what its manifest alone makes it: highlighting, snippets, the problem matcher.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const { initializationOptions, serverCommand } = require('./server-command');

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

async function activate(context) {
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
