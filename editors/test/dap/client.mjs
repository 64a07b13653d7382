// A client of the real pilot-dap over its pipes: the debug protocol's own test client
// (@vscode/debugadapter-testsupport), which also answers the adapter's runInTerminal, and the
// raw pipe for bytes no client would send. pilot-dap is taken from $PILOT_DAP (a relative
// path counts from the top of the sources), by default build/pilot-dap.
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import testsupport from '@vscode/debugadapter-testsupport';
import { REPO } from '../lib/paths.mjs';

export const PILOT_DAP = resolve(REPO, process.env.PILOT_DAP || join('build', 'pilot-dap'));
export const PILOT = resolve(REPO, process.env.PILOT || join('build', 'pilot'));
export const skip = existsSync(PILOT_DAP) ? false : `no pilot-dap at ${PILOT_DAP}: build it, or set PILOT_DAP to its path`;

// A lesson written to a fresh folder; its path.
export function lessonFile(text, name = 'lesson.pil') {
  const path = join(mkdtempSync(join(tmpdir(), 'pilot-dap-test-')), name);
  writeFileSync(path, text);
  return path;
}

export class Client extends testsupport.DebugClient {
  // `onRunInTerminal(args)` answers the adapter's runInTerminal request; without it the
  // client says it runs no terminals.
  constructor({ onRunInTerminal } = {}) {
    super(PILOT_DAP, '--stdio', 'pilot');
    this.defaultTimeout = 10_000;
    this.onRunInTerminal = onRunInTerminal;
    this.outputs = [];
    this.seen = {};     // event name: the events not yet taken by next()
    this.waiting = {};  // event name: the callers of next() waiting
  }

  // The next event of that name, whenever it came: the test client's waitForEvent misses one
  // that came in the same read as the response awaited before it.
  next(name) {
    const seen = this.seen[name];
    if (seen && seen.length > 0) return Promise.resolve(seen.shift());
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${name} event came`)), this.defaultTimeout);
      (this.waiting[name] ||= []).push((event) => { clearTimeout(timer); resolve(event); });
    });
  }

  // The adapter's own requests: the test client passes them by, so they are taken here.
  dispatch(body) {
    const message = JSON.parse(body);
    if (message.type === 'event') {
      if (message.event === 'output') this.outputs.push(message.body);
      const waiting = this.waiting[message.event];
      if (waiting && waiting.length > 0) waiting.shift()(message);
      else (this.seen[message.event] ||= []).push(message);
    }
    if (message.type !== 'request') return super.dispatch(body);
    const answer = (success, responseBody = {}) => {
      const json = JSON.stringify({ type: 'response', seq: 0, request_seq: message.seq, command: message.command, success, body: responseBody });
      this.outputStream.write(`Content-Length: ${Buffer.byteLength(json)}\r\n\r\n${json}`);
    };
    if (message.command === 'runInTerminal' && this.onRunInTerminal) {
      Promise.resolve(this.onRunInTerminal(message.arguments)).then((pid) => answer(true, { processId: pid }), () => answer(false));
    } else {
      answer(false);
    }
  }

  // initialize, launch, the breakpoints, configurationDone; the responses to the breakpoints.
  async start_lesson(launch, { lines = [], labels = [], initialize = {} } = {}) {
    await this.initializeRequest({ adapterID: 'pilot', supportsRunInTerminalRequest: Boolean(this.onRunInTerminal), ...initialize });
    await this.launchRequest({ ...launch });
    await this.next('initialized');
    const set = {};
    if (lines.length > 0) set.lines = await this.setBreakpointsRequest({ source: { path: launch.program }, breakpoints: lines.map((line) => ({ line })) });
    if (labels.length > 0) set.labels = await this.setFunctionBreakpointsRequest({ breakpoints: labels.map((name) => ({ name })) });
    await this.configurationDoneRequest();
    return set;
  }

  // Waits for the next stop; its reason and where it is: [reason, line, the frames' names].
  async stopped() {
    const event = await this.next('stopped');
    const trace = await this.stackTraceRequest({ threadId: 1 });
    const frames = trace.body.stackFrames;
    return { reason: event.body.reason, line: frames[0].line, frames: frames.map((f) => `${f.name}@${f.line}`) };
  }

  // The variables of each scope, by name: { 'Text variables': { $NAME: "'ann'" }, ... }.
  async state() {
    const scopes = await this.scopesRequest({ frameId: 0 });
    const state = {};
    for (const scope of scopes.body.scopes) {
      const vars = await this.variablesRequest({ variablesReference: scope.variablesReference });
      state[scope.name] = Object.fromEntries(vars.body.variables.map((v) => [v.name, v.value]));
    }
    return state;
  }

  printed(category = 'stdout') {
    return this.outputs.filter((o) => o.category === category).map((o) => o.output).join('');
  }
}
