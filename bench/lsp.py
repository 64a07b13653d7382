#!/usr/bin/env python3
"""The language server after one-character edits: how long until the client has the diagnostics.

Usage: lsp.py PILOT_LSP [EDITS]

For each lesson below, starts PILOT_LSP as a client that shows related places would, opens the
lesson, and makes EDITS (default 200) one-character edits in its middle, each a character typed
or taken away again. Each edit is timed from its didChange written until the publishDiagnostics
of that version is read and parsed: the server's work, the pipe, and this client's reading of
the message, which grows with the findings. The server's own share is its CPU time (user and
system, from /proc) over the edits, per edit; the client's share is the time its JSON parser
takes for one message of that size. Peak memory is the server's VmHWM.

The lessons are the questions of check_lessons.py (ten lines each: a label, a variable, a match
and a jump), some with mistakes a teacher makes: a keyword with a comma in it (a finding with
a note), and in the densest all seven of MISTAKES, one a line. Prints the figures; exit status
0 when the lesson of 10,000 lines with a thousand findings stays under TARGET_MS (median and
90th percentile) and every server under TARGET_MIB, 1 when not, 2 on a failure.
"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_lessons import QUESTION_LINES  # noqa: E402

TARGET_MS = 20.0
TARGET_MIB = 50.0
URI = "file:///tmp/bench-lesson.pil"

# Mistakes of a question, each a finding: a line of the question, with the number i.
MISTAKES = [
    lambda i: f"M: word{i},Word{i}",               # keyword-comma, with a note
    lambda i: f"T:Question {i + 1} for $NOPE{i}",   # undefined-variable
    lambda i: f"A: $ANSWER{i} now",                 # accept-extra
    lambda i: "Ty:Right.",                          # conditioner-case
    lambda i: "C: #SCORE = #SCORE + one",           # not-a-number
    lambda i: "T:It costs $5",                      # sigil-text
    lambda i: "T(#SCORE =< 1):Keep going",          # equality-operator
]


def question(i, mistakes):
    """A question of QUESTION_LINES lines with the first `mistakes` of MISTAKES in it."""
    lines = [f"*Q{i}", f"T:Question {i + 1}: type the word word{i}.", f"A: $ANSWER{i}",
             f"M: word{i} Word{i} WORD{i}", "TY:Right.", "CY: #SCORE = #SCORE + 1",
             f"TN:No, it is word{i}.", "T:Next.", "R: on to the next question", f"J: *Q{i + 1}"]
    # Each mistake in place of the sound line of its kind, or of a line that types.
    slots = {0: 3, 1: 1, 2: 2, 3: 4, 4: 5, 5: 6, 6: 7}
    for m in range(mistakes):
        lines[slots[m]] = MISTAKES[m](i)
    assert len(lines) == QUESTION_LINES
    return lines


def lesson(total_lines, mistakes, every):
    """`total_lines` lines; every `every`-th question has `mistakes` mistakes."""
    questions = (total_lines - 3) // QUESTION_LINES
    out = ["C: #SCORE = 0"]
    for i in range(questions):
        out += question(i, mistakes if i % every == 0 else 0)
    out += [f"*Q{questions}", "T:Your score: #SCORE, last answer $LAST.", "E:"]
    return "\n".join(out) + "\n"


class Server:
    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 0
        self.body_bytes = 0
        self.parse_ms = 0.0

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
        body = self.process.stdout.read(length)
        started = time.perf_counter()
        message = json.loads(body)
        self.body_bytes = len(body)
        self.parse_ms = (time.perf_counter() - started) * 1000
        return message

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
                self.diagnostics_bytes = self.body_bytes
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


def measure(program, text, edits):
    server = Server(program)
    capabilities = {"textDocument": {"publishDiagnostics": {"relatedInformation": True}}}
    server.request("initialize", {"processId": None, "rootUri": None, "capabilities": capabilities})
    server.write({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    server.write({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                  "params": {"textDocument": {"uri": URI, "languageId": "pilot", "version": 1, "text": text}}})
    found = server.diagnostics(1)
    lines = text.split("\n")
    middle = len(lines) // 2
    while not lines[middle].startswith("T:"):
        middle += 1
    times, parses = [], []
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
        parses.append(server.parse_ms)
        if len(diagnostics) != len(found):
            raise RuntimeError(f"the edit changed the findings ({len(found)} before, {len(diagnostics)} after)")
    cpu_ms = (server.cpu_seconds() - cpu_before) * 1000 / edits
    peak = server.peak_mib()
    server.request("shutdown", None)
    server.write({"jsonrpc": "2.0", "method": "exit"})
    server.process.wait(timeout=10)
    times.sort()
    return {
        "lines": len(lines) - 1, "bytes": len(text.encode()), "findings": len(found),
        "message": server.diagnostics_bytes, "median": statistics.median(times),
        "p90": times[int(len(times) * 0.9)], "slowest": times[-1], "cpu": cpu_ms,
        "parse": statistics.median(parses), "peak": peak,
    }


# The lessons: (lines, mistakes in a question, every how many questions), the second the target.
LESSONS = [(10_000, 1, 10), (10_000, 1, 1), (10_000, 7, 1), (50_000, 2, 1)]
TARGETED = 1


def main():
    program = sys.argv[1]
    edits = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    results = []
    try:
        for lines, mistakes, every in LESSONS:
            results.append(measure(program, lesson(lines, mistakes, every), edits))
    except (RuntimeError, OSError, subprocess.TimeoutExpired) as problem:
        print(f"bench: {problem}")
        return 2
    print(f"{edits} one-character edits, from didChange written to its diagnostics read and parsed:")
    print("| lesson | findings | message | median | 90th percentile | slowest | server CPU per edit"
          " | client's parse | peak memory |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r in results:
        print(f"| {r['lines']:,} lines, {r['bytes']:,} bytes | {r['findings']:,} | {r['message'] / 1024:,.0f} KiB"
              f" | {r['median']:.1f} ms | {r['p90']:.1f} ms | {r['slowest']:.1f} ms | {r['cpu']:.1f} ms"
              f" | {r['parse']:.1f} ms | {r['peak']:.1f} MiB |")
    target = results[TARGETED]
    print(f"target: under {TARGET_MS:.0f} ms at {target['lines']:,} lines with {target['findings']:,} findings"
          f" (median and 90th percentile), every server under {TARGET_MIB:.0f} MiB")
    ok = target["median"] < TARGET_MS and target["p90"] < TARGET_MS
    return 0 if ok and all(r["peak"] < TARGET_MIB for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
