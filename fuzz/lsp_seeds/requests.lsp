Content-Length: 226

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///tmp/l.pil", "version": 1, "text": "T:Café $NOM\nA: $NOM\nM: oui,non\nJ:*FIN\nU: *R\nTy:x\n*FIN\nE:\n*R\nC: #N = #N + 1\nE:\n"}}}Content-Length: 220

{"jsonrpc": "2.0", "id": 1, "method": "textDocument/definition", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 1, "character": 1}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 220

{"jsonrpc": "2.0", "id": 2, "method": "textDocument/references", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 2, "character": 2}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 215

{"jsonrpc": "2.0", "id": 3, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 3, "character": 3}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 220

{"jsonrpc": "2.0", "id": 4, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 4, "character": 4}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 223

{"jsonrpc": "2.0", "id": 5, "method": "textDocument/prepareRename", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 5, "character": 5}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 216

{"jsonrpc": "2.0", "id": 6, "method": "textDocument/rename", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 6, "character": 6}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 224

{"jsonrpc": "2.0", "id": 7, "method": "textDocument/documentSymbol", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 7, "character": 0}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 220

{"jsonrpc": "2.0", "id": 8, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 8, "character": 1}, "newName": "X", "context": {"includeDeclaration": true}}}Content-Length: 205

{"jsonrpc": "2.0", "id": 9, "method": "shutdown", "params": {"textDocument": {"uri": "file:///tmp/l.pil"}, "position": {"line": 9, "character": 2}, "newName": "X", "context": {"includeDeclaration": true}}}