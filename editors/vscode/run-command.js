// How "Run this lesson" runs the interpreter, apart from VS Code so that it can be tested
// alone: the program itself as the terminal's process, the lesson its one argument, so no
// shell reads the file's name.
'use strict';

const DEFAULT_INTERPRETER = 'pilot';

// The options of vscode.window.createTerminal for running `lesson` (a path) with `program`.
function runTerminalOptions(program, lesson) {
  const interpreter = typeof program === 'string' && program.trim() !== '' ? program.trim() : DEFAULT_INTERPRETER;
  const name = lesson.split(/[\\/]/).pop();
  return { name: `pilot ${name}`, shellPath: interpreter, shellArgs: [lesson] };
}

module.exports = { runTerminalOptions };
