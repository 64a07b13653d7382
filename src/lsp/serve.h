// src/lsp/serve.h: the server on a pair of file descriptors (pilot-lsp's standard input and
// output), until the client says exit or goes away.
#ifndef PILOT_LSP_SERVE_H
#define PILOT_LSP_SERVE_H

namespace pilot::lsp {

// Reads messages from `in`, writes the server's to `out` and its log lines to `log`, until an
// exit notification, the end of `in`, or `out` closed. Returns the exit status: 0 when the
// client asked for shutdown first, 1 when it did not.
int serve(int in, int out, int log);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_SERVE_H
