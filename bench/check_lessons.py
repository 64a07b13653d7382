#!/usr/bin/env python3
"""Writes the lessons bench/check.sh gives pilot-check.

Usage: check_lessons.py DIR

quiz_N.pil (N lines): questions of ten lines each, every one with its label, an answer, a
match, conditioned lines, a score and a jump to the next question; a lesson of one label and
one variable in ten lines.
typing_N.pil (N lines): one label and N - 3 lines that type a text with a reference, so
memory must not grow with the lines.
branches_N.pil (N lines): questions of ten lines, each branching on its answer and creating
its own variable on both ways before a line uses it: the work of the rules that follow every
path to each use (a variable created on some paths only, a match graded after a new answer).
findings_M.pil (M MiB, the last just under the 64 MiB a lesson may have): questions of six
lines with three findings each, two of them with a fix (a keyword in one case, a lower-case
conditioner, a variable created nowhere), for the memory that findings and fixes take.
"""
import os
import sys

SIZES = [125_000, 250_000, 500_000, 1_000_000]
FINDINGS_MIB = [16, 63]
FINDINGS_QUESTION = (
    "T:What is the capital of France?\n"
    "A:\n"
    "M: Paris\n"
    "Ty:Right!\n"
    "TN:No, it is Paris.\n"
    "T:Your score: #SCORE\n"
)
QUESTION_LINES = 10


def quiz(lines):
    questions = (lines - 3) // QUESTION_LINES
    out = ["C: #SCORE = 0"]
    for i in range(questions):
        out += [
            f"*Q{i}",
            f"T:Question {i + 1}: type the word word{i}.",
            f"A: $ANSWER{i}",
            f"M: word{i} Word{i} WORD{i}",
            "TY:Right.",
            "CY: #SCORE = #SCORE + 1",
            f"TN:No, it is word{i}.",
            f"C: $LAST=$ANSWER{i}",
            "R: on to the next question",
            f"J: *Q{i + 1}",
        ]
    out += [f"*Q{questions}", "T:Your score: #SCORE, last answer $LAST.", "E:"]
    return out


def typing(lines):
    out = ["C: $NAME=Ann", "*TOP"]
    out += [f"T:Line {i} for $NAME." for i in range(lines - 3)]
    out += ["E:"]
    return out


def branches(lines):
    questions = (lines - 2) // QUESTION_LINES
    out = ["C: #SCORE = 0"]
    for i in range(questions):
        out += [
            f"T:Question {i + 1}: is {i + 1} even?",
            "A:",
            "M: yes Yes YES",
            f"JN: *NO{i}",
            f"C: $SAID{i}=yes",
            f"J: *ON{i}",
            f"*NO{i}",
            f"C: $SAID{i}=no",
            f"*ON{i}",
            f"T:You said $SAID{i}.",
        ]
    out += ["T:The end, #SCORE."]
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for n in SIZES:
        for name, make in (("quiz", quiz), ("typing", typing), ("branches", branches)):
            with open(os.path.join(folder, f"{name}_{n}.pil"), "w") as f:
                f.write("\n".join(make(n)) + "\n")
    for mib in FINDINGS_MIB:
        with open(os.path.join(folder, f"findings_{mib}.pil"), "w") as f:
            f.write(FINDINGS_QUESTION * (mib * 1024 * 1024 // len(FINDINGS_QUESTION)))


if __name__ == "__main__":
    main()
