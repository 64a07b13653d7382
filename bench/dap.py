#!/usr/bin/env python3
"""The debug adapter: a run under the debugger with no breakpoint against a plain run, and a
step's time on a lesson of 10,000 lines.

Usage: dap.py PILOT PILOT_DAP [STEPS]

Runs: the counting loop (30,000 passes of `C:` and `J:`) and 30,000 lines typing a reference,
each as `pilot FILE` and under `pilot-dap` (initialize, launch with no answers and no
breakpoint, configurationDone, until terminated: the adapter's start, the lesson read for the
debugger, the run on its thread with every line looked at, its output as output events, the
pipe and this client's reading), the median of five. And instructions per line counted by
callgrind for both (less an empty lesson's), when valgrind is installed.

Steps: a lesson of 10,000 lines (a question of ten lines, with a routine it uses, a thousand
times), stopped on its first line; then STEPS (default 200) `next` requests, each timed from
the request written until its stopped event is read; and a `continue` to a breakpoint 9,000
lines on. Prints the median and the 90th percentile.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


class Adapter:
    def __init__(self, command):
        self.p = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        self.seq = 0

    def send(self, command, arguments=None):
        self.seq += 1
        message = {"type": "request", "seq": self.seq, "command": command}
        if arguments is not None:
            message["arguments"] = arguments
        body = json.dumps(message).encode()
        self.p.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.p.stdin.flush()

    def read(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            byte = self.p.stdout.read(1)
            if not byte:
                raise RuntimeError("the adapter ended")
            header += byte
        length = int(header.split(b"Content-Length:")[1].split(b"\r\n")[0])
        return json.loads(self.p.stdout.read(length))

    def until(self, event):
        while True:
            message = self.read()
            if message.get("event") == event:
                return message

    def launch(self, program, stop_on_entry=False, breakpoints=()):
        self.send("initialize", {"adapterID": "pilot"})
        self.send("launch", {"program": program, "stopOnEntry": stop_on_entry, "answers": []})
        self.until("initialized")
        if breakpoints:
            self.send("setBreakpoints", {"source": {"path": program},
                                         "breakpoints": [{"line": n} for n in breakpoints]})
        self.send("configurationDone")

    def close(self):
        self.send("disconnect")
        self.p.stdin.close()
        self.p.wait()


def plain_run(pilot, program, prefix=()):
    subprocess.run([*prefix, pilot, program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                   stdin=subprocess.DEVNULL, check=True)


def debugged_run(dap, program, prefix=()):
    adapter = Adapter([*prefix, dap])
    adapter.launch(program)
    adapter.until("terminated")
    adapter.close()


def median_ms(run, *args):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        run(*args)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def instructions(run, tool, program):
    out = tempfile.mktemp()
    run(tool, program, ("valgrind", "--tool=callgrind", "--callgrind-out-file=" + out))
    with open(out) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                os.unlink(out)
                return int(line.split()[1])
    raise RuntimeError("no callgrind total")


def main():
    pilot, dap = sys.argv[1], sys.argv[2]
    steps = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    work = tempfile.mkdtemp(prefix="pilot-bench-dap-")
    files = {
        "counting loop": ("count.pil", ["C: #I = 0", "*LOOP", "C: #I = #I + 1",
                                        "J(#I < 30000): *LOOP"], 60002),
        "typing one reference": ("type.pil", ["C: $W =world"] +
                                 ["T:line %d of the $W" % n for n in range(1, 30001)], 30001),
    }
    empty = os.path.join(work, "empty.pil")
    open(empty, "w").close()
    has_valgrind = shutil.which("valgrind") is not None
    print("a run under pilot-dap with no breakpoint against pilot (median of 5 runs):")
    print("  %-22s %10s %10s %7s" % ("", "pilot", "pilot-dap", "ratio"))
    for what, (name, lines, _) in files.items():
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        plain = median_ms(plain_run, pilot, path)
        debugged = median_ms(debugged_run, dap, path)
        print("  %-22s %7.1f ms %7.1f ms %7.2f" % (what, plain, debugged, debugged / plain))
    if has_valgrind:
        print("instructions per line run (callgrind, less an empty lesson's):")
        print("  %-22s %10s %10s" % ("", "pilot", "pilot-dap"))
        plain_empty = instructions(plain_run, pilot, empty)
        dap_empty = instructions(debugged_run, dap, empty)
        for what, (name, _, count) in files.items():
            path = os.path.join(work, name)
            a = (instructions(plain_run, pilot, path) - plain_empty) // count
            b = (instructions(debugged_run, dap, path) - dap_empty) // count
            print("  %-22s %10d %10d" % (what, a, b))

    # A lesson of 10,000 lines: a thousand questions of ten lines, each using a routine.
    lines = []
    for n in range(1000):
        lines += ["T:Question %d" % n, "C: #Q = %d" % n, "U: *CHECK", "C: #S = #S + 1",
                  "R: a remark", "C: $LAST =q%d" % n, "T:score #S", "C: #T = #T + #Q",
                  "", "C: #D = #D + 1"]
    lines += ["E:", "*CHECK", "C: #C = #C + 1", "E:"]
    path = os.path.join(work, "steps.pil")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    adapter = Adapter([dap])
    adapter.launch(path, stop_on_entry=True, breakpoints=[9001])
    adapter.until("stopped")
    times = []
    for _ in range(steps):
        start = time.perf_counter()
        adapter.send("next", {"threadId": 1})
        adapter.until("stopped")
        times.append((time.perf_counter() - start) * 1000)
    start = time.perf_counter()
    adapter.send("continue", {"threadId": 1})
    adapter.until("stopped")
    to_breakpoint = (time.perf_counter() - start) * 1000
    adapter.close()
    times.sort()
    print("a step (next) on a lesson of 10,000 lines, %d steps:" % steps)
    print("  median %.3f ms, 90th percentile %.3f ms" % (statistics.median(times),
                                                       times[int(len(times) * 0.9)]))
    print("  continue to a breakpoint 9,000 lines on: %.1f ms" % to_breakpoint)
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
