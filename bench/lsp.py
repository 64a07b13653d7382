#!/usr/bin/env python3
"""The language server after one-character edits: how long until the diagnostics come.

Usage: lsp.py PILOT_LSP [EDITS]

Starts PILOT_LSP, opens a lesson of 10,000 lines (quiz questions of ten lines each, with a
label, a variable, a match and a jump, from check_lessons.py; every hundredth question has
a keyword in two cases, so there are findings to publish), and makes EDITS (default 200)
one-character edits in its middle, each a character typed or taken away again. For each edit
it times the didChange written until the publishDiagnostics of that version is read: the
server's work, the pipe and this client's reading. The server's own share is its CPU time
(user and system, from /proc) over the edits, divided by their count. Peak memory is the
server's VmHWM. Prints the figures; exit status 0 when the median and the 90th percentile
are under the target and the memory is under its own, 1 when not, 2 on a failure.
"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_lessons import quiz  # noqa: E402

LINES = 10_000
TARGET_MS = 30.0
TARGET_MIB = 50.0
URI = "file:///tmp/bench-lesson.pil"


class Server:
    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 0

    def write(self, message):
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def read(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server closed its output")
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def request(self, method, params):
        self.next_id += 1
        self.write({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while True:
            message = self.read()
            if message.get("id") == self.next_id and "method" not in message:
                return message

    def diagnostics(self, version):
        while True:
            message = self.read()
            if message.get("method") == "textDocument/publishDiagnostics" and message["params"]["version"] == version:
                return message["params"]["diagnostics"]

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def peak_mib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return float("nan")


def lesson():
    lines = quiz(LINES)
    # Every tenth question's keyword in two cases: a finding to publish with each edit.
    for n in range(4, len(lines), 100):
        if lines[n].startswith("M: "):
            lines[n] += " " + lines[n][3:].capitalize()
    return "\n".join(lines) + "\n"


def main():
    program = sys.argv[1]
    edits = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    server = Server(program)
    server.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    server.write({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    text = lesson()
    server.write({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                  "params": {"textDocument": {"uri": URI, "languageId": "pilot", "version": 1, "text": text}}})
    found = server.diagnostics(1)
    middle = LINES // 2
    while not text.split("\n")[middle].startswith("T:"):
        middle += 1
    times = []
    cpu_before = server.cpu_seconds()
    for version in range(2, edits + 2):
        typed = version % 2 == 0  # a character typed, then taken away again
        end = 2 if typed else 3
        change = {"range": {"start": {"line": middle, "character": 2}, "end": {"line": middle, "character": end}},
                  "text": "x" if typed else ""}
        started = time.perf_counter()
        server.write({"jsonrpc": "2.0", "method": "textDocument/didChange",
                      "params": {"textDocument": {"uri": URI, "version": version}, "contentChanges": [change]}})
        diagnostics = server.diagnostics(version)
        times.append((time.perf_counter() - started) * 1000)
        if len(diagnostics) != len(found):
            print(f"bench: the edit changed the findings ({len(found)} before, {len(diagnostics)} after)")
            return 2
    cpu_ms = (server.cpu_seconds() - cpu_before) * 1000 / edits
    peak = server.peak_mib()
    server.request("shutdown", None)
    server.write({"jsonrpc": "2.0", "method": "exit"})
    server.process.wait(timeout=10)
    times.sort()
    median = statistics.median(times)
    p90 = times[int(len(times) * 0.9)]
    print(f"lesson: {LINES:,} lines, {len(text):,} bytes, {len(found)} findings published after each edit")
    print(f"{edits} one-character edits, from didChange written to its diagnostics read:")
    print(f"  median {median:.1f} ms, 90th percentile {p90:.1f} ms, slowest {times[-1]:.1f} ms (target < {TARGET_MS:.0f} ms)")
    print(f"  the server's CPU time per edit: {cpu_ms:.1f} ms")
    print(f"peak memory of the server: {peak:.1f} MiB (target < {TARGET_MIB:.0f} MiB)")
    return 0 if median < TARGET_MS and p90 < TARGET_MS and peak < TARGET_MIB else 1


if __name__ == "__main__":
    sys.exit(main())
