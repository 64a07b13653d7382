Content-Length: 226

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///tmp/l.pil", "version": 1, "text": "T:Café $NOM\nA: $NOM\nM: oui,non\nJ:*FIN\nU: *R\nTy:x\n*FIN\nE:\n*R\nC: #N = #N + 1\nE:\n"}}}Content-Length: 251

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///tmp/l.pil", "version": 2}, "contentChanges": [{"range": {"start": {"line": 0, "character": 3}, "end": {"line": 0, "character": 5}}, "text": "é😀"}]}}