// pilot-dap through the debug protocol's own client: a lesson launched, stopped at
// breakpoints on lines and labels, stepped into, over and out of routines, its state read,
// answered from the launch, the debug console and a terminal, and ended every way.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { after, describe, test } from 'node:test';
import { Client, PILOT, PILOT_DAP, lessonFile, skip } from './client.mjs';

const LESSON = [
  'R: a lesson with a routine used twice',  // 1
  'C: #N = 0',                              // 2
  '*TOP',                                   // 3
  'U: *TWICE',                              // 4
  'C: #N = #N + 1',                         // 5
  'J(#N < 2): *TOP',                        // 6
  'A: $NAME',                               // 7
  'M: ann',                                 // 8
  'T:done #N $NAME',                        // 9
  'E:',                                     // 10
  '',                                       // 11
  '*TWICE',                                 // 12
  'T:in twice',                             // 13
  'U: *INNER',                              // 14
  'E:',                                     // 15
  '*INNER',                                 // 16
  'C: $S =inner',                           // 17
  'E:',                                     // 18
].join('\n') + '\n';
const lesson = lessonFile(LESSON);
const clients = [];
const client = async (options) => {
  const c = new Client(options);
  clients.push(c);
  await c.start();
  return c;
};
after(async () => { for (const c of clients) await c.stop(); });

describe('pilot-dap', { skip }, () => {
  test('states what it does and does not do', async () => {
    const c = await client();
    const { body } = await c.initializeRequest({ adapterID: 'pilot' });
    assert.equal(body.supportsConfigurationDoneRequest, true);
    assert.equal(body.supportsFunctionBreakpoints, true);
    assert.equal(body.supportsTerminateRequest, true);
    for (const not of ['supportsConditionalBreakpoints', 'supportsSetVariable', 'supportsStepBack', 'supportsRestartRequest'])
      assert.equal(body[not], false, not);
  });

  test('breakpoints are verified on lines that run, moved to the next otherwise, refused past the end', async () => {
    const c = await client();
    const { lines, labels } = await c.start_lesson({ program: lesson, answers: ['ann'] }, { lines: [1, 3, 9, 11, 19], labels: ['INNER', '*TWICE', 'NOWHERE'] });
    const got = lines.body.breakpoints.map((b) => [b.verified, b.line, b.message]);
    assert.deepEqual(got, [
      [true, 2, 'moved to line 2, the next line that runs'],  // a remark
      [true, 4, 'moved to line 4, the next line that runs'],  // a label line
      [true, 9, undefined],
      [true, 13, 'moved to line 13, the next line that runs'],  // an empty line, then a label
      [false, 19, 'no line runs at or after line 19'],
    ]);
    assert.deepEqual(labels.body.breakpoints.map((b) => [b.verified, b.line]), [[true, 17], [true, 13], [false, undefined]]);
    assert.match(labels.body.breakpoints[2].message, /no label \*NOWHERE/);
    const stops = [];
    for (let i = 0; i < 7; i++) {
      const stop = await c.stopped();
      stops.push(`${stop.reason} ${stop.frames.join(' ')}`);
      await c.continueRequest({ threadId: 1 });
    }
    assert.deepEqual(stops, [
      'breakpoint lesson@2',
      'breakpoint lesson@4',
      'breakpoint *TWICE@13 lesson@4',
      'function breakpoint *INNER@17 *TWICE@14 lesson@4',
      'breakpoint lesson@4',
      'breakpoint *TWICE@13 lesson@4',
      'function breakpoint *INNER@17 *TWICE@14 lesson@4',
    ]);
    assert.equal((await c.stopped()).line, 9);
    await c.continueRequest({ threadId: 1 });
    assert.equal((await c.next('exited')).body.exitCode, 0);
    await c.next('terminated');
    const plain = spawnSync(PILOT, [lesson], { input: 'ann\n', encoding: 'utf8' });
    if (plain.status !== null) assert.equal(c.printed(), plain.stdout);
  });

  test('steps into, over and out of routines, and the state while paused', async () => {
    const c = await client();
    await c.start_lesson({ program: lesson, stopOnEntry: true, answers: ['ann'] });
    const where = [];
    const go = async (request) => {
      await c[`${request}Request`]({ threadId: 1 });
      const stop = await c.stopped();
      where.push(`${request} ${stop.reason} ${stop.frames.join(' ')}`);
    };
    assert.equal((await c.stopped()).reason, 'entry');
    await go('next');    // to the U:
    await go('stepIn');  // into *TWICE
    await go('stepIn');  // on to its U:
    await go('stepIn');  // into *INNER
    const inner = await c.state();
    await go('stepOut');  // to the E: after *TWICE's U:
    await go('stepOut');  // after the lesson's U:
    await go('next');     // the jump
    await go('next');     // back at the U:
    await go('next');     // over the routine, whole
    assert.deepEqual(where, [
      'next step lesson@4',
      'stepIn step *TWICE@13 lesson@4',
      'stepIn step *TWICE@14 lesson@4',
      'stepIn step *INNER@17 *TWICE@14 lesson@4',
      'stepOut step *TWICE@15 lesson@4',
      'stepOut step lesson@5',
      'next step lesson@6',
      'next step lesson@4',
      'next step lesson@5',
    ]);
    assert.deepEqual(inner, {
      'Text variables': {},
      'Number variables': { '#N': '0' },
      'The run': { 'last answer': "''", 'match flag': '1 (a keyword was found)', 'condition flag': '1 (the last condition held)' },
    });
    await c.setBreakpointsRequest({ source: { path: lesson }, breakpoints: [{ line: 9 }] });
    await c.continueRequest({ threadId: 1 });
    await c.stopped();
    const last = await c.state();
    assert.deepEqual(last['Text variables'], { $NAME: "'ann'", $S: "'inner'" });
    assert.equal(last['Number variables']['#N'], '2');
    assert.equal(last['The run']['last answer'], "'ann'");
    assert.equal(last['The run']['match flag'], '1 (a keyword was found)');
    const hover = await c.evaluateRequest({ expression: '$NAME', context: 'hover' });
    assert.equal(hover.body.result, "'ann'");
    await assert.rejects(c.evaluateRequest({ expression: '$NOPE', context: 'hover' }), /no variable \$NOPE/);
    await c.continueRequest({ threadId: 1 });
    await c.next('terminated');
  });

  test('the debug console answers the waiting A:, stopped or not, and says when the lesson waits', async () => {
    const c = await client();
    await c.start_lesson({ program: lesson }, { lines: [7] });
    assert.equal((await c.stopped()).line, 7);
    await c.evaluateRequest({ expression: 'bob', context: 'repl' });  // paused: the next A: takes it
    await c.setBreakpointsRequest({ source: { path: lesson }, breakpoints: [] });
    await c.continueRequest({ threadId: 1 });
    await c.next('terminated');
    assert.match(c.printed(), /> done 2 bob\n$/);
    assert.ok(!c.printed('console').includes('waits for an answer'));

    const d = await client();
    await d.start_lesson({ program: lesson });
    for (;;) {
      const event = await d.next('output');
      if (event.body.category === 'console' && /waits for an answer: type it in the debug console/.test(event.body.output)) break;
    }
    const answered = await d.evaluateRequest({ expression: 'ann', context: 'repl' });
    assert.equal(answered.body.result, "answered 'ann'");
    await d.next('terminated');
    assert.match(d.printed(), /> done 2 ann\n$/);
    await assert.rejects(d.evaluateRequest({ expression: 'more', context: 'repl' }), /the lesson has ended/);
  });

  test('a fatal report goes to stderr, and the exit status is the lesson\'s', async () => {
    const c = await client();
    await c.start_lesson({ program: lessonFile('T:before\nJ: *NOWHERE\nT:after\n') });
    assert.equal((await c.next('exited')).body.exitCode, 1);
    await c.next('terminated');
    assert.equal(c.printed('stdout'), 'before\n');
    assert.match(c.printed('stderr'), /^\*\* FATAL Error: .*\n$/);
  });

  test('a long line is pilot\'s two lines and the editor\'s one; columns and lines from 0 when asked', async () => {
    const long = `T:${'x'.repeat(300)}\nT:after\n`;
    const path = lessonFile(long);
    const c = await client();
    const { lines } = await c.start_lesson({ program: path, stopOnEntry: true, answers: [] }, { lines: [1], initialize: { linesStartAt1: false, columnsStartAt1: false } });
    assert.deepEqual(lines.body.breakpoints.map((b) => [b.verified, b.line]), [[true, 1]]);  // the editor's second line
    const entry = await c.next('stopped');
    const frames = async () => (await c.stackTraceRequest({ threadId: 1 })).body.stackFrames[0];
    assert.equal(entry.body.reason, 'entry');
    assert.deepEqual([(await frames()).line, (await frames()).column], [0, 0]);
    await c.nextRequest({ threadId: 1 });  // the rest of the long line, a line of its own to pilot
    await c.next('stopped');
    assert.deepEqual([(await frames()).line, (await frames()).column], [0, 255]);
    await c.continueRequest({ threadId: 1 });
    await c.next('stopped');
    assert.deepEqual([(await frames()).line, (await frames()).column], [1, 0]);
    await c.continueRequest({ threadId: 1 });
    await c.next('terminated');
  });

  test('pause stops a lesson that loops, and terminate ends it', async () => {
    const c = await client();
    await c.start_lesson({ program: lessonFile('*LOOP\nC: #I = #I + 1\nJ: *LOOP\n') });
    await c.pauseRequest({ threadId: 1 });
    const stop = await c.stopped();
    assert.equal(stop.reason, 'pause');
    assert.ok([2, 3].includes(stop.line));
    await c.continueRequest({ threadId: 1 });
    await c.terminateRequest({});
    assert.equal((await c.next('exited')).body.exitCode, 0);
    await c.next('terminated');
  });

  test('the client\'s terminal takes the output and gives the answers', async () => {
    let terminal;
    let shown = '';
    const c = await client({
      onRunInTerminal: (args) => {
        assert.equal(args.kind, 'integrated');
        terminal = spawn(args.args[0], args.args.slice(1), { stdio: ['pipe', 'pipe', 'inherit'] });
        terminal.stdout.setEncoding('utf8');
        terminal.stdout.on('data', (text) => {
          shown += text;
          if (shown.endsWith('> ')) terminal.stdin.write('ann\n');
        });
        return terminal.pid;
      },
    });
    await c.start_lesson({ program: lesson, console: 'integratedTerminal' });
    await c.next('terminated');
    await assert.rejects(c.evaluateRequest({ expression: 'x', context: 'repl' }), /typed in the terminal/);
    // The terminal's command ends with the run, when all it was sent is shown.
    assert.equal(await new Promise((done) => (terminal.exitCode !== null ? done(terminal.exitCode) : terminal.on('close', done))), 0);
    assert.equal(shown, 'in twice\nin twice\n> done 2 ann\n');
    assert.equal(c.printed(), '');
  });

  test('requests out of place are answered with an error', async () => {
    const c = await client();
    await assert.rejects(c.launchRequest({ program: lesson }), /not initialized/);
    await c.initializeRequest({ adapterID: 'pilot' });
    await assert.rejects(c.send('restartFrame', { frameId: 0 }), /does not know the request 'restartFrame'/);
    await assert.rejects(c.launchRequest({}), /launch needs "program"/);
    await assert.rejects(c.launchRequest({ program: '/nonexistent/lesson.pil' }), /cannot open the lesson '\/nonexistent\/lesson.pil': No such file/);
    await assert.rejects(c.launchRequest({ program: lesson, answers: 'ann' }), /list/);
    await assert.rejects(c.stackTraceRequest({ threadId: 1 }), /not paused/);
    await assert.rejects(c.continueRequest({ threadId: 1 }), /not started/);
    await assert.rejects(c.setBreakpointsRequest({ source: { path: lesson }, breakpoints: [{ line: 'two' }] }), /arguments/);
    assert.deepEqual((await c.threadsRequest()).body.threads, [{ id: 1, name: 'lesson' }]);
  });
});

// The raw pipe: framing no client sends, and a client that goes away.
describe('pilot-dap on raw pipes', { skip }, () => {
  const frame = (body) => {
    const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
    return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
  };
  const run = (chunks, { close = true } = {}) => new Promise((done) => {
    const child = spawn(PILOT_DAP, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.setEncoding('latin1');
    child.stdout.on('data', (t) => { out += t; });
    child.stderr.on('data', (t) => { err += t; });
    child.on('exit', (code) => done({ code, out, err }));
    for (const chunk of chunks) child.stdin.write(chunk);
    if (close) child.stdin.end();
  });

  test('bad headers and bodies are passed over with a word, and the session goes on', async () => {
    const { code, out, err } = await run([
      'Content-Length: nine\r\n\r\n',
      frame('{not json'),
      frame('[1,2]'),
      frame({ type: 'event', event: 'x', seq: 1 }),
      frame({ type: 'request', seq: 2, command: 'initialize', arguments: { adapterID: 'pilot' } }),
      frame({ type: 'request', seq: 3, command: 'disconnect' }),
    ]);
    assert.equal(code, 0);
    assert.match(out, /passed over Content-Length is not a number of bytes/);
    assert.match(out, /no JSON object/);
    assert.match(out, /"request_seq":2,"seq":\d+,"success":true/);
    assert.match(out, /"command":"disconnect","request_seq":3/);
    assert.match(err, /passed over/);
  });

  test('a client that goes away while the lesson waits ends the adapter, with status 1', async () => {
    const program = lessonFile('A: $X\nT:never\n');
    const { code, out } = await run([
      frame({ type: 'request', seq: 1, command: 'initialize', arguments: { adapterID: 'pilot' } }),
      frame({ type: 'request', seq: 2, command: 'launch', arguments: { program } }),
      frame({ type: 'request', seq: 3, command: 'configurationDone' }),
    ]);
    assert.equal(code, 1);
    assert.ok(!out.includes('never'));
  });

  test('--help, --version and a wrong command line', () => {
    const help = spawnSync(PILOT_DAP, ['--help'], { encoding: 'utf8' });
    assert.equal(help.status, 0);
    assert.match(help.stdout, /^Usage: pilot-dap \[--stdio\]\n\nThe debug adapter for pilot lessons/);
    const version = spawnSync(PILOT_DAP, ['--version'], { encoding: 'utf8' });
    assert.match(version.stdout, /^pilot-dap \d+\.\d+\.\d+\n$/);
    for (const args of [['--bogus'], ['lesson.pil'], ['--terminal']]) {
      const wrong = spawnSync(PILOT_DAP, args, { encoding: 'utf8' });
      assert.equal(wrong.status, 2, args.join(' '));
      assert.match(wrong.stderr, /^pilot-dap: .+\nUsage: pilot-dap/);
    }
    const lost = spawnSync(PILOT_DAP, ['--terminal=/nonexistent/socket'], { encoding: 'utf8' });
    assert.equal(lost.status, 1);
    assert.match(lost.stderr, /cannot reach the debugger at '\/nonexistent\/socket'/);
  });
});
