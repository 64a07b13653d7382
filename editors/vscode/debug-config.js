// How the extension starts the debug adapter and what it debugs, apart from VS Code so that
// it can be tested alone.
'use strict';

// The adapter's command: the setting pilot.debugAdapter.path, or pilot-dap on the PATH.
function adapterCommand(program) {
  const command = typeof program === 'string' && program.trim() !== '' ? program.trim() : 'pilot-dap';
  return { command, args: [] };
}

// The launch of the lesson at `path`, as "Debug this lesson" makes it.
function lessonConfiguration(path) {
  return { type: 'pilot', request: 'launch', name: 'Debug this lesson', program: path, stopOnEntry: true };
}

// A launch configuration made whole: F5 with no launch.json debugs the lesson in the editor;
// a configuration without a program takes that lesson. Null when there is nothing to debug.
function resolveConfiguration(config, activeLesson) {
  if (!config || (!config.type && !config.request && !config.name)) {
    return activeLesson ? lessonConfiguration(activeLesson) : null;
  }
  if (!config.program) {
    if (!activeLesson) return null;
    return { ...config, program: activeLesson };
  }
  return config;
}

module.exports = { adapterCommand, lessonConfiguration, resolveConfiguration };
