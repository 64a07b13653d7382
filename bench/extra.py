#!/usr/bin/env python3
"""Timings that need more than a shell: a file touched while the run waits at A:, and a run
whose standard output is a terminal.

Usage: extra.py touched PILOT PROGRAM TOUCH(0|1)   prints the seconds from the answer to the end
       extra.py terminal PILOT ARGS...              prints the seconds of a run on a terminal
"""

import os
import pty
import subprocess
import sys
import time


def touched(pilot, program, touch):
    run = subprocess.Popen([pilot, program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    prompt = run.stdout.read(2)  # "> ": the run waits for its answer
    if prompt != b"> ":
        sys.exit("no prompt: %r" % prompt)
    if touch:
        time.sleep(0.02)  # a clock tick of the file system, so the time stamp moves
        os.utime(program)
    start = time.monotonic()
    run.stdin.write(b"go\n")
    run.stdin.close()
    out = run.stdout.read()
    run.wait()
    took = time.monotonic() - start
    if not out.startswith(b"Passes: "):
        sys.exit("wrong output: %r" % out[:80])
    print("%.6f" % took)


def terminal(pilot, args):
    leader, follower = pty.openpty()
    start = time.monotonic()
    run = subprocess.Popen([pilot] + args, stdin=subprocess.DEVNULL, stdout=follower)
    os.close(follower)
    total = 0
    while True:
        try:
            chunk = os.read(leader, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        total += len(chunk)
    run.wait()
    print("%.6f" % (time.monotonic() - start))


if __name__ == "__main__":
    if sys.argv[1] == "touched":
        touched(sys.argv[2], sys.argv[3], sys.argv[4] == "1")
    else:
        terminal(sys.argv[2], sys.argv[3:])
