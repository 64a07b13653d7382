// How the extension starts the language server, from its settings, apart from VS Code so
// that it can be tested alone: no program named, no server (the task and the problem
// matcher are the way to see pilot-check's findings then).
'use strict';

// The server's Executable for vscode-languageclient, or null when `program` names none.
function serverCommand(program) {
  if (typeof program !== 'string' || program.trim() === '') return null;
  return { command: program.trim(), args: [] };
}

// What the server reads at its start: the rules, as pilot-check's -W values.
function initializationOptions(warnings) {
  return { warnings: Array.isArray(warnings) ? warnings.filter((w) => typeof w === 'string') : [] };
}

module.exports = { serverCommand, initializationOptions };
