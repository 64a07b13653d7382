Content-Length: 24

{"jsonrpc":"2.0","id":1,Content-Length: 2

[]Content-Length: 8

{"id":2}Content-Length: 0

