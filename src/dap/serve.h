// src/dap/serve.h: the debug adapter on a pair of file descriptors (pilot-dap's standard
// input and output), until the client disconnects or goes away.
#ifndef PILOT_DAP_SERVE_H
#define PILOT_DAP_SERVE_H

#include <string>

namespace pilot::dap {

// Reads the client's messages from `in`, writes the adapter's to `out` and its log lines to
// `log`. `self` is the command that runs pilot-dap (for a terminal the client runs). Returns
// 0 after a disconnect, 1 when the client left without one.
int serve(int in, int out, int log, const std::string& self);

}  // namespace pilot::dap

#endif  // PILOT_DAP_SERVE_H
