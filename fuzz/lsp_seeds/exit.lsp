Content-Length: 49

{"jsonrpc": "2.0", "id": 1, "method": "shutdown"}Content-Length: 36

{"jsonrpc": "2.0", "method": "exit"}Content-Length: 49

{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}