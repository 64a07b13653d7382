Content-Length: 215

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///tmp/l.pil", "version": 1, "text": "R: a\nR: b\n*Q\nA:\nM: oui,non\nTY:ok\nJN: *Q\nU: *R\nE:\n*R\nT:$X \u00e9\nE:\n"}}}Content-Length: 131

{"jsonrpc": "2.0", "id": 1, "method": "textDocument/semanticTokens/full", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}}}Content-Type: application/vscode-jsonrpc; charset=utf-8
Content-Length: 124

{"jsonrpc": "2.0", "id": 2, "method": "textDocument/foldingRange", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}}}Content-Length: 120

{"jsonrpc": "2.0", "id": 3, "method": "textDocument/codeLens", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}}}Content-Type: application/vscode-jsonrpc; charset=utf-8
Content-Length: 207

{"jsonrpc": "2.0", "id": 4, "method": "textDocument/inlayHint", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "range": {"start": {"line": 0, "character": 0}, "end": {"line": 20, "character": 0}}}}Content-Length: 121

{"jsonrpc": "2.0", "id": 5, "method": "textDocument/inlayHint", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}}}Content-Type: application/vscode-jsonrpc; charset=utf-8
Content-Length: 170

{"jsonrpc": "2.0", "id": 6, "method": "textDocument/documentHighlight", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 6, "character": 5}}}Content-Length: 239

{"jsonrpc": "2.0", "id": 7, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "range": {"start": {"line": 4, "character": 4}, "end": {"line": 4, "character": 4}}, "context": {"diagnostics": []}}}Content-Type: application/vscode-jsonrpc; charset=utf-8
Content-Length: 155

{"jsonrpc": "2.0", "id": 8, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "context": {"only": ["source"]}}}