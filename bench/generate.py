#!/usr/bin/env python3
"""Writes the benchmark workloads of pilot into a scratch directory.

Usage: generate.py DIR

Every workload is a pair of program files, A (the case that must stay cheap) and B (its
baseline), plus the exact output a correct run of A and of B prints, so run.sh can tell a
run that did its work from one that stopped early. The pseudo-random orders come from a
fixed seed: the files are the same on every run and every machine.

Numbers in pilot are signed 16-bit, so every counter stays below 32,768.
"""

import os
import random
import sys

SEED = 20240607

FAR_LOOP_ITERATIONS = 30000
FAR_LOOP_REMARKS = 30000
NEAR_LOOP_LINES = 10

QUESTIONS = 10000

LABEL_BLOCKS = 10000
FEW_LABEL_BLOCKS = 10
LABEL_JUMPS = 30000

VARIABLES = 20000

STRAIGHT_LINES = 1000000


def write(directory, name, lines):
    with open(os.path.join(directory, name), "w", newline="\n") as f:
        for line in lines:
            f.write(line)
            f.write("\n")


def cycle(rng, count):
    """A random cyclic permutation (Sattolo): following next[] from any element visits every
    element once before coming back."""
    items = list(range(count))
    for i in range(count - 1, 0, -1):
        j = rng.randrange(i)
        items[i], items[j] = items[j], items[i]
    return items  # items[k] is the successor of k


# 1. Far loop: a counting loop behind many remark lines, against the same loop alone.
def loop_lines():
    return [
        "C: #I = 0",
        "*LOOP",
        "C: #I = #I + 1",
        "J(#I < %d): *LOOP" % FAR_LOOP_ITERATIONS,
        "T:Loop ran #I times",
    ]


def far_loop(directory):
    remarks = ["R: remark %05d, only here to put the loop far from the top" % n
               for n in range(1, FAR_LOOP_REMARKS + 1)]
    loop = loop_lines()
    near = ["R: the loop near the top"] + loop
    near += ["R: padding"] * (NEAR_LOOP_LINES - len(near))
    write(directory, "far_loop_a.pil", remarks + loop)
    write(directory, "far_loop_b.pil", near)
    expected = ["Loop ran %d times" % FAR_LOOP_ITERATIONS]
    write(directory, "far_loop_a.expected", expected)
    write(directory, "far_loop_b.expected", expected)


# 2. Routines from afar: a lesson whose every question calls a checking routine at the end
#    of the file, against the same lesson with the routine's lines written inline.
CHECK_LINES = [
    "C: #ASKED = #ASKED + 1",
    "T(#ANS = #RIGHT):Right!",
    "C(#ANS = #RIGHT): #SCORE = #SCORE + 1",
    "T(#ANS <> #RIGHT):No, it is #RIGHT.",
]


def question(n):
    a, b = n % 100, (n * 7) % 100
    return a, b, a + b


def routines(directory):
    head = ["R: arithmetic drill", "C: #ASKED = 0", "C: #SCORE = 0"]
    tail = ["T:Score #SCORE of #ASKED", "E:"]
    calling, inline, answers, expected = list(head), list(head), [], []
    score = 0
    for n in range(1, QUESTIONS + 1):
        a, b, right = question(n)
        ask = ["T:Question %d: what is %d + %d?" % (n, a, b), "A: #ANS", "C: #RIGHT = %d" % right]
        calling += ask + ["U: *CHECK"]
        inline += ask + CHECK_LINES
        given = right + 1 if n % 10 == 0 else right  # one answer in ten is wrong
        answers.append(str(given))
        expected.append("Question %d: what is %d + %d?" % (n, a, b))
        prompt = "> "
        if given == right:
            score += 1
            expected.append(prompt + "Right!")
        else:
            expected.append(prompt + "No, it is %d." % right)
    calling += tail + ["*CHECK"] + CHECK_LINES + ["E:"]
    inline += tail
    expected.append("Score %d of %d" % (score, QUESTIONS))
    write(directory, "routines_a.pil", calling)
    write(directory, "routines_b.pil", inline)
    write(directory, "routines.answers", answers)
    write(directory, "routines_a.expected", expected)
    write(directory, "routines_b.expected", expected)


# 3. Many labels: jumps around a scrambled cycle of many label blocks, against the same
#    number of jumps around a cycle of a few. A first forward search to *START, placed at the
#    end, registers every label before the jumping starts; the count ends it. The few-label
#    program is padded with remarks to the same length, so both first passes read as much.
def label_program(rng, blocks, padding):
    successor = cycle(rng, blocks)
    lines = [
        "R: jumps around a scrambled cycle of labels",
        "C: #N = 0",
        "J: *START",
        "*DONE",
        "T:Jumps: #N",
        "E:",
    ]
    for k in range(blocks):
        lines += [
            "*L%05d" % k,
            "C: #N = #N + 1",
            "J(#N < %d): *L%05d" % (LABEL_JUMPS, successor[k]),
            "J: *DONE",
        ]
    lines += ["R: padding, so both programs have the same length"] * padding
    lines += ["*START", "J: *L%05d" % rng.randrange(blocks)]
    return lines


def labels(directory):
    rng = random.Random(SEED)
    write(directory, "labels_a.pil", label_program(rng, LABEL_BLOCKS, 0))
    write(directory, "labels_b.pil", label_program(rng, FEW_LABEL_BLOCKS, 4 * (LABEL_BLOCKS - FEW_LABEL_BLOCKS)))
    expected = ["Jumps: %d" % LABEL_JUMPS]
    write(directory, "labels_a.expected", expected)
    write(directory, "labels_b.expected", expected)


# 4. Many variables: created and then read in sorted name order, against scrambled order.
def variable_program(create_order, read_order):
    name = "#VAR_%05d"
    lines = ["R: many variables", "C: #SUM = 0"]
    lines += ["C: %s = 1" % (name % k) for k in create_order]
    lines += ["C: #SUM = #SUM + %s" % (name % k) for k in read_order]
    lines += ["T:Sum: #SUM"]
    return lines


def variables(directory):
    rng = random.Random(SEED + 1)
    in_order = list(range(VARIABLES))
    create_scrambled = list(in_order)
    rng.shuffle(create_scrambled)
    read_scrambled = list(in_order)
    rng.shuffle(read_scrambled)
    write(directory, "variables_a.pil", variable_program(in_order, in_order))
    write(directory, "variables_b.pil", variable_program(create_scrambled, read_scrambled))
    expected = ["Sum: %d" % VARIABLES]
    write(directory, "variables_a.expected", expected)
    write(directory, "variables_b.expected", expected)


# 5. and 6. Straight line: a long lesson of T: lines with one reference each.
def straight(directory):
    lines = ["C: $WHO =world"]
    lines += ["T:Line %d greets $WHO." % n for n in range(1, STRAIGHT_LINES + 1)]
    write(directory, "straight.pil", lines)
    write(directory, "straight.expected",
          ["Line %d greets world." % n for n in range(1, STRAIGHT_LINES + 1)])


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: generate.py DIR\n")
        return 2
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    far_loop(directory)
    routines(directory)
    labels(directory)
    variables(directory)
    straight(directory)
    return 0


if __name__ == "__main__":
    sys.exit(main())
