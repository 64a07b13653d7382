// A client of the real pilot-lsp over its pipes: vscode-jsonrpc's connection for messages,
// and the raw pipe for bytes no client library would send. pilot-lsp is taken from
// $PILOT_LSP (a relative path counts from the top of the sources), by default build/pilot-lsp.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { createMessageConnection, StreamMessageReader, StreamMessageWriter } from 'vscode-jsonrpc/node.js';
import { REPO } from '../lib/paths.mjs';

export const PILOT_LSP = resolve(REPO, process.env.PILOT_LSP || join('build', 'pilot-lsp'));
export const skip = existsSync(PILOT_LSP) ? false : `no pilot-lsp at ${PILOT_LSP}: build it, or set PILOT_LSP to its path`;
const WAIT_MS = 10_000;

export const uriOf = (name) => pathToFileURL(join('/tmp', 'pilot-lsp-test', name)).href;

// Capabilities of a client that takes everything the server offers; `utf8` offers UTF-8.
export function capabilities({ utf8 = false, related = true } = {}) {
  return {
    general: { positionEncodings: utf8 ? ['utf-8', 'utf-16'] : ['utf-16'] },
    textDocument: {
      publishDiagnostics: { relatedInformation: related },
      hover: { contentFormat: ['markdown', 'plaintext'] },
      documentSymbol: { hierarchicalDocumentSymbolSupport: true },
    },
  };
}

export class Server {
  constructor(args = []) {
    this.child = spawn(PILOT_LSP, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.child.stderr.setEncoding('utf8');
    this.child.stderr.on('data', (text) => { this.stderr += text; });
    this.exited = new Promise((done) => this.child.on('exit', (code, signal) => done({ code, signal })));
    this.connection = createMessageConnection(new StreamMessageReader(this.child.stdout), new StreamMessageWriter(this.child.stdin));
    this.diagnostics = new Map();  // uri: the last params published
    this.messages = [];            // window/showMessage
    this.waiters = [];
    this.connection.onNotification('textDocument/publishDiagnostics', (params) => {
      this.diagnostics.set(params.uri, params);
      this.wake();
    });
    this.connection.onNotification('window/showMessage', (params) => {
      this.messages.push(params);
      this.wake();
    });
    this.connection.onError(() => {});
    this.connection.onClose(() => {});
    this.child.stdin.on('error', () => {});
    this.connection.listen();
  }

  wake() {
    for (const w of this.waiters.splice(0)) w();
  }

  // Resolves once `test()` holds, looked at after every notification.
  async until(test, what) {
    const deadline = Date.now() + WAIT_MS;
    while (!test()) {
      const left = deadline - Date.now();
      if (left <= 0) throw new Error(`timed out waiting for ${what}; stderr: ${this.stderr}`);
      await new Promise((done) => {
        const timer = setTimeout(done, left);
        this.waiters.push(() => { clearTimeout(timer); done(); });
      });
    }
  }

  // The diagnostics of a version of a document, once published.
  async diagnosticsOf(uri, version) {
    await this.until(() => this.diagnostics.get(uri)?.version === version, `the diagnostics of ${uri} version ${version}`);
    return this.diagnostics.get(uri).diagnostics;
  }

  request(method, params) { return this.connection.sendRequest(method, params); }
  notify(method, params) { return this.connection.sendNotification(method, params); }

  async initialize(options = {}, initializationOptions = undefined) {
    const result = await this.request('initialize', { processId: null, rootUri: null, capabilities: capabilities(options), initializationOptions });
    await this.notify('initialized', {});
    return result;
  }

  async open(uri, text, version = 1) {
    await this.notify('textDocument/didOpen', { textDocument: { uri, languageId: 'pilot', version, text } });
    return this.diagnosticsOf(uri, version);
  }

  async change(uri, version, contentChanges) {
    await this.notify('textDocument/didChange', { textDocument: { uri, version }, contentChanges });
    return this.diagnosticsOf(uri, version);
  }

  // Bytes straight onto the server's standard input.
  writeRaw(bytes) {
    return new Promise((done, fail) => this.child.stdin.write(bytes, (error) => (error ? fail(error) : done())));
  }

  async stop() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      try {
        await this.request('shutdown');
        await this.notify('exit');
      } catch {
        // already gone
      }
    }
    const end = await this.exited;
    this.connection.dispose();
    return end;
  }
}

// A request's error as [code, message], for assertions.
export async function errorOf(promise) {
  try {
    await promise;
  } catch (error) {
    return [error.code, error.message];
  }
  return null;
}

// The text of a document after a list of TextEdits (LSP ranges, UTF-16) is applied.
export function applyEdits(text, edits) {
  const lines = text.split('\n');
  const offset = ({ line, character }) => lines.slice(0, line).reduce((n, l) => n + l.length + 1, 0) + character;
  const sorted = [...edits].sort((a, b) => offset(b.range.start) - offset(a.range.start));
  for (const { range, newText } of sorted) text = text.slice(0, offset(range.start)) + newText + text.slice(offset(range.end));
  return text;
}
