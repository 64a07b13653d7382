// pilot-lsp met with what a well-behaved client never sends, over raw pipes: requests before
// initialize and after shutdown, methods it does not know, headers and bodies that are not
// valid, parameters of the wrong kind, a client that goes away, and documents and messages of
// many megabytes. Each gets an error answer or a log line, and the server goes on.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { describe, test } from 'node:test';
import { PILOT_LSP, skip, uriOf } from './client.mjs';

const WAIT_MS = 20_000;
const frame = (body) => {
  const bytes = Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
};
const request = (id, method, params = {}) => frame({ jsonrpc: '2.0', id, method, params });
const notification = (method, params = {}) => frame({ jsonrpc: '2.0', method, params });
const INITIALIZE = request(0, 'initialize', { processId: null, rootUri: null, capabilities: {} });

// The server on raw pipes, its messages read from its framed output.
class RawServer {
  constructor() {
    this.child = spawn(PILOT_LSP, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.messages = [];
    this.stderr = '';
    let pending = Buffer.alloc(0);
    this.child.stdout.on('data', (data) => {
      pending = Buffer.concat([pending, data]);
      for (;;) {
        const end = pending.indexOf('\r\n\r\n');
        if (end < 0) return;
        const length = Number(/Content-Length: (\d+)/.exec(pending.subarray(0, end).toString())[1]);
        if (pending.length < end + 4 + length) return;
        this.messages.push(JSON.parse(pending.subarray(end + 4, end + 4 + length).toString()));
        pending = pending.subarray(end + 4 + length);
      }
    });
    this.child.stderr.setEncoding('utf8');
    this.child.stderr.on('data', (text) => { this.stderr += text; });
    this.child.stdin.on('error', () => {});
    this.exited = new Promise((done) => this.child.on('exit', (code) => done(code)));
  }

  write(...frames) {
    return new Promise((done) => this.child.stdin.write(Buffer.concat(frames), done));
  }

  async until(test, what) {
    const deadline = Date.now() + WAIT_MS;
    while (!test()) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; stderr: ${this.stderr}`);
      await new Promise((done) => setTimeout(done, 5));
    }
  }

  // The answer to request `id`, once it came.
  async answer(id) {
    await this.until(() => this.messages.some((m) => m.id === id && !m.method), `the answer to ${id}`);
    return this.messages.find((m) => m.id === id && !m.method);
  }

  async end() {
    this.child.stdin.end();
    return this.exited;
  }
}

const errorOf = (message) => [message.error?.code, message.error?.message];

describe('pilot-lsp on bad input', { skip }, () => {
  test('tells its usage, and refuses an option it does not know', () => {
    const help = spawnSync(PILOT_LSP, ['--help'], { encoding: 'utf8' });
    assert.equal(help.status, 0);
    assert.match(help.stdout, /^Usage: pilot-lsp \[--stdio\]\n\nThe language server for pilot lessons/);
    const wrong = spawnSync(PILOT_LSP, ['--tcp'], { encoding: 'utf8' });
    assert.deepEqual([wrong.status, wrong.stdout, wrong.stderr],
      [2, '', "pilot-lsp: unknown option '--tcp'\nUsage: pilot-lsp [--stdio]\nTry 'pilot-lsp --help' for more.\n"]);
  });

  test('answers nothing but exit before initialize, and once after it', async () => {
    const server = new RawServer();
    await server.write(request(1, 'textDocument/hover'), notification('textDocument/didOpen', { textDocument: { uri: uriOf('a.pil'), version: 1, text: 'X\n' } }), INITIALIZE, request(2, 'initialize'));
    assert.deepEqual(errorOf(await server.answer(1)), [-32002, 'the server is not initialized yet']);
    assert.ok((await server.answer(0)).result.capabilities);
    assert.deepEqual(errorOf(await server.answer(2)), [-32600, 'initialize came twice']);
    await server.write(request(3, 'textDocument/formatting'), request(4, 'shutdown'), request(5, 'textDocument/hover'), notification('exit'));
    assert.deepEqual(errorOf(await server.answer(3)), [-32601, 'pilot-lsp does not answer textDocument/formatting']);
    assert.deepEqual(await server.answer(4), { jsonrpc: '2.0', id: 4, result: null });
    assert.deepEqual(errorOf(await server.answer(5)), [-32600, 'the server is shutting down']);
    assert.equal(await server.exited, 0);
    // The document opened before initialize was never taken.
    assert.ok(!server.messages.some((m) => m.method === 'textDocument/publishDiagnostics'));
  });

  test('ends with status 1 when the client leaves without shutdown', async () => {
    const early = new RawServer();
    await early.write(INITIALIZE, notification('exit'));
    assert.equal(await early.exited, 1);
    const gone = new RawServer();
    await gone.write(INITIALIZE);
    await gone.answer(0);
    assert.equal(await gone.end(), 1);
    assert.match(gone.stderr, /pilot-lsp: the client has gone away/);
    // A client that stops reading: the next write fails, and the server ends.
    const deaf = new RawServer();
    await deaf.write(INITIALIZE);
    await deaf.answer(0);
    deaf.child.stdout.destroy();
    await deaf.write(request(1, 'textDocument/hover', { textDocument: { uri: uriOf('a.pil') }, position: { line: 0, character: 0 } }));
    assert.equal(await deaf.exited, 1);
    assert.match(deaf.stderr, /pilot-lsp: the client no longer reads what the server writes/);
  });

  test('answers a body that is no JSON, or no JSON-RPC, or nested too deep, and parameters of the wrong kind', async () => {
    const server = new RawServer();
    const uri = uriOf('b.pil');
    // Nested a million deep, past what a recursive copy of it could take.
    const deep = `{"jsonrpc":"2.0","id":9,"method":"x","params":${'['.repeat(1e6)}${']'.repeat(1e6)}}`;
    await server.write(INITIALIZE, frame('{"jsonrpc":"2.0","id":1,'), frame({ id: 2, method: 'shutdown' }), frame('[1,2]'), frame(deep),
      notification('textDocument/didOpen', { textDocument: { uri, version: 1, text: 'T:x\n' } }),
      request(3, 'textDocument/hover', { textDocument: { uri }, position: 'here' }),
      request(4, 'textDocument/rename', { textDocument: { uri }, position: { line: 0, character: 0 }, newName: 7 }),
      request(5, 'textDocument/hover', { textDocument: { uri: uriOf('never-opened.pil') }, position: { line: 0, character: 0 } }),
      notification('textDocument/didChange', { textDocument: { uri, version: 2 }, contentChanges: [{ range: 'all', text: 'J: *X\n' }] }),
      notification('textDocument/didOpen', { textDocument: { uri: 7 } }));
    await server.until(() => server.messages.filter((m) => m.id === null).length === 3, 'three answers without an id');
    assert.deepEqual(server.messages.filter((m) => m.id === null).map(errorOf), [
      [-32700, 'the message is not valid JSON'],
      [-32600, 'the message is no JSON-RPC 2.0 request or notification'],
      [-32600, 'the message nests arrays and objects deeper than 256 levels'],
    ]);
    assert.deepEqual(errorOf(await server.answer(2)), [-32600, 'the message is no JSON-RPC 2.0 request or notification']);
    assert.deepEqual(errorOf(await server.answer(3)), [-32602, 'no position']);
    assert.deepEqual(errorOf(await server.answer(4)), [-32602, 'no position or no new name']);
    assert.equal((await server.answer(5)).result, null);
    assert.match(server.stderr, /a change with a range that is not one/);
    assert.match(server.stderr, /didOpen without a document's uri and text/);
    await server.end();
  });

  test('passes over headers that are not valid and garbage, and reads on', async () => {
    const server = new RawServer();
    let seed = 7;
    const garbage = Buffer.alloc(20_000, 0).map(() => (seed = (seed * 1103515245 + 12345) % 2147483648) % 256);
    // A field before the length, in another charset or in UTF-8: the one body is passed over
    // alone, the other read.
    const typed = (charset, body) => {
      const bytes = Buffer.from(JSON.stringify(body));
      return Buffer.from(`Content-Type: application/vscode-jsonrpc; charset=${charset}\r\nContent-Length: ${bytes.length}\r\n\r\n${bytes}`);
    };
    const hover = (id) => ({ jsonrpc: '2.0', id, method: 'textDocument/hover', params: { textDocument: { uri: uriOf('none.pil') }, position: { line: 0, character: 0 } } });
    await server.write(INITIALIZE, Buffer.from('Content-Length: many\r\n\r\n{"jsonrpc":"2.0","id":9,"method":"shutdown"}'),
      Buffer.from('Content-Type: text/plain\r\n\r\n'), garbage, Buffer.from('\r\n\r\n'),
      typed('latin1', hover(2)), typed('utf-8', hover(3)), request(1, 'shutdown'));
    assert.deepEqual(await server.answer(1), { jsonrpc: '2.0', id: 1, result: null });
    assert.deepEqual(await server.answer(3), { jsonrpc: '2.0', id: 3, result: null });
    assert.deepEqual(server.messages.filter((m) => m.id === 2 || m.id === 9), []);
    assert.match(server.stderr, /passed over Content-Length is not a number of bytes: 'many'/);
    assert.match(server.stderr, /passed over a header without Content-Length/);
    assert.match(server.stderr, /passed over the body is in latin1, and only UTF-8 is read/);
    await server.write(notification('exit'));
    assert.equal(await server.exited, 0);
  });

  test('refuses a document of many megabytes with a message, and a message larger than it reads', async () => {
    const server = new RawServer();
    const uri = uriOf('big.pil');
    const big = 'T:' + 'x'.repeat(70) + '\n';
    await server.write(INITIALIZE, notification('textDocument/didOpen', { textDocument: { uri, version: 1, text: big.repeat(130_000) } }));
    await server.until(() => server.messages.some((m) => m.method === 'textDocument/publishDiagnostics'), 'diagnostics of the big lesson');
    assert.deepEqual(server.messages.filter((m) => m.method === 'window/showMessage').map((m) => m.params),
      [{ type: 2, message: 'pilot-lsp does not check big.pil: it is larger than 8 MiB' }]);
    assert.deepEqual(server.messages.find((m) => m.method === 'textDocument/publishDiagnostics').params.diagnostics, []);
    // Made small again by an edit, it is checked.
    await server.write(notification('textDocument/didChange', { textDocument: { uri, version: 2 }, contentChanges: [{ text: 'J: *GONE\n' }] }));
    await server.until(() => server.messages.some((m) => m.params?.version === 2), 'diagnostics of the small lesson');
    assert.equal(server.messages.find((m) => m.params?.version === 2).params.diagnostics[0].code, 'label-not-found');
    // A body past 64 MiB is passed over as it comes, and the next request is answered.
    const size = 64 * 1024 * 1024 + 1;
    await server.write(Buffer.from(`Content-Length: ${size}\r\n\r\n`));
    const block = Buffer.alloc(1024 * 1024, 0x20);
    for (let sent = 0; sent < size; sent += block.length) await server.write(block.subarray(0, Math.min(block.length, size - sent)));
    await server.write(request(1, 'shutdown'));
    assert.deepEqual(await server.answer(1), { jsonrpc: '2.0', id: 1, result: null });
    assert.equal(server.messages.filter((m) => m.method === 'window/showMessage').at(-1).params.message,
      'pilot-lsp passed over a message of 67108865 bytes, more than the 64 MiB read: a lesson in it is not checked, and its edits may be missed');
    await server.end();
  });
});
