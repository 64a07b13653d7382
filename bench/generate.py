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

ROUTINES_BELOW = 3000
GROWTH_ROUTINES = (1000, 2000, 4000, 8000, 16000)
MENU_SECTIONS = 3000
CYCLE_LABELS = 10000
FEW_CYCLE_LABELS = 10
CYCLE_JUMPS = 30000
COLLIDING_LABELS = 8000
FAR_CALLS = 30000
FAR_ROUTINES = 40
NEAR_ROUTINES = 4
FAR_SPACING = 80 * 1024
TOUCH_LINES = 64000
TOUCH_PASSES = 1000
ANSWERS = 250000
NEAR_MISSES = 20000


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


# 7. Routines below a main part: the usual shape of a lesson, each routine called once,
#    against the same routines once one jump over them has made their labels known.
def routines_below_program(count, known_first):
    lines = ["J: *BOTTOM" if known_first else "R: the routines below are found by searching",
             "*MAIN"]
    lines += ["U: *R%05d" % k for k in range(count)]
    lines += ["T:Calls: #N", "E:"]
    for k in range(count):
        lines += ["*R%05d" % k, "C: #N = #N + 1", "E:"]
    lines += ["*BOTTOM", "J: *MAIN"]
    return lines


def routines_below(directory):
    write(directory, "below_a.pil", routines_below_program(ROUTINES_BELOW, False))
    write(directory, "below_b.pil", routines_below_program(ROUTINES_BELOW, True))
    expected = ["Calls: %d" % ROUTINES_BELOW]
    write(directory, "below_a.expected", expected)
    write(directory, "below_b.expected", expected)
    for count in GROWTH_ROUTINES:
        write(directory, "growth_%d.pil" % count, routines_below_program(count, False))
        write(directory, "growth_%d.expected" % count, ["Calls: %d" % count])


# 8. Menu sections: a menu at the top jumps to each section below in order, and each section
#    jumps back to the menu's next entry; against the same with every label known first.
def menu_program(count, known_first):
    lines = ["J: *BOTTOM" if known_first else "R: the sections below are found by searching",
             "*MENU"]
    for k in range(count):
        lines += ["*M%05d" % k, "J: *S%05d" % k]
    lines += ["T:Sections: #N", "E:"]
    for k in range(count):
        lines += ["*S%05d" % k, "C: #N = #N + 1", "J: *M%05d" % (k + 1) if k + 1 < count else "J: *END"]
    lines += ["*END", "T:Sections: #N", "E:", "*BOTTOM", "J: *MENU"]
    return lines


def menu(directory):
    write(directory, "menu_a.pil", menu_program(MENU_SECTIONS, False))
    write(directory, "menu_b.pil", menu_program(MENU_SECTIONS, True))
    expected = ["Sections: %d" % MENU_SECTIONS]
    write(directory, "menu_a.expected", expected)
    write(directory, "menu_b.expected", expected)


# 9. A random cycle of labels first met by searching: no jump registers them beforehand.
def cycle_program(rng, blocks, padding):
    successor = cycle(rng, blocks)
    lines = ["R: jumps around a scrambled cycle, labels met by searching", "C: #N = 0",
             "J: *L%05d" % rng.randrange(blocks), "*DONE", "T:Jumps: #N", "E:"]
    # The padding comes before the labels, so that searches read every line in both.
    lines += ["R: padding, so both programs have the same length"] * padding
    for k in range(blocks):
        lines += ["*L%05d" % k, "C: #N = #N + 1",
                  "J(#N < %d): *L%05d" % (CYCLE_JUMPS, successor[k]), "J: *DONE"]
    return lines


def label_cycle(directory):
    rng = random.Random(SEED + 2)
    write(directory, "cycle_a.pil", cycle_program(rng, CYCLE_LABELS, 0))
    write(directory, "cycle_b.pil",
          cycle_program(rng, FEW_CYCLE_LABELS, 4 * (CYCLE_LABELS - FEW_CYCLE_LABELS)))
    expected = ["Jumps: %d" % CYCLE_JUMPS]
    write(directory, "cycle_a.expected", expected)
    write(directory, "cycle_b.expected", expected)


# 10. Labels that the C++ library's string hash (MurmurHash64A as libstdc++ has it, with its
#     seed) sends to one value. A block of 8 bytes goes in as f(k) = shift_mix(k * m) * m, a
#     bijection; a block b with f(b) = f(a) ^ 2^63 flips only the top bit of the state, which
#     the multiplication by the odd m keeps as it is, and a second such pair flips it back. So
#     each 16 bytes can be either of two pairs of blocks, and 13 of them give 8,192 names of one
#     hash. Against names of the same length and shape, random.
MASK64 = (1 << 64) - 1
MUR = (0xC6A4A793 << 32) + 0x5BD1E995
MUR_INVERSE = pow(MUR, -1, 1 << 64)
LIBRARY_SEED = 0xC70F6907
FORBIDDEN = b"\n\r\x00\x1a"


def shift_mix(v):
    return v ^ (v >> 47)  # its own inverse


def block_in(k):
    return shift_mix((k * MUR) & MASK64) * MUR & MASK64


def block_for(value):
    return (shift_mix(value * MUR_INVERSE & MASK64) * MUR_INVERSE) & MASK64


def library_hash(data):
    h = LIBRARY_SEED ^ (len(data) * MUR & MASK64)
    whole = len(data) & ~7
    for at in range(0, whole, 8):
        h = ((h ^ block_in(int.from_bytes(data[at:at + 8], "little"))) * MUR) & MASK64
    if len(data) & 7:
        h = ((h ^ int.from_bytes(data[whole:], "little")) * MUR) & MASK64
    h = shift_mix(h) * MUR & MASK64
    return shift_mix(h)


def usable(block):
    return not any(c in FORBIDDEN for c in block.to_bytes(8, "little"))


def twin_pair(rng):
    """Two 16-byte strings that leave the hash state the same from any state."""
    while True:
        a, c = rng.getrandbits(64), rng.getrandbits(64)
        b, d = block_for(block_in(a) ^ (1 << 63)), block_for(block_in(c) ^ (1 << 63))
        if all(usable(x) for x in (a, b, c, d)):
            return (a.to_bytes(8, "little") + c.to_bytes(8, "little"),
                    b.to_bytes(8, "little") + d.to_bytes(8, "little"))


LABEL_PREFIX = b"*LABEL__"  # eight bytes, so the pairs line up with the hash's blocks
PAIRS = 13


def colliding_names(rng, count):
    pairs = [twin_pair(rng) for _ in range(PAIRS)]
    names = []
    for n in range(count):
        names.append(LABEL_PREFIX + b"".join(pairs[i][(n >> i) & 1] for i in range(PAIRS)))
    return names


def random_names(rng, count):
    allowed = bytes(c for c in range(32, 127))
    return [LABEL_PREFIX + bytes(rng.choice(allowed) for _ in range(16 * PAIRS))
            for _ in range(count)]


def name_program(names):
    lines = [b"J: *START", b"*DONE", b"T:Labels: #N", b"E:"]
    for k, name in enumerate(names):
        lines += [name, b"C: #N = #N + 1", b"J: " + (names[k + 1] if k + 1 < len(names) else b"*DONE")]
    lines += [b"*START", b"J: " + names[0]]
    return lines


def write_bytes(directory, name, lines):
    with open(os.path.join(directory, name), "wb") as f:
        for line in lines:
            f.write(line + b"\n")


def colliding(directory):
    rng = random.Random(SEED + 3)
    same = colliding_names(rng, COLLIDING_LABELS)
    assert len({library_hash(name) for name in same}) == 1
    assert len(set(same)) == COLLIDING_LABELS
    write_bytes(directory, "collide_a.pil", name_program(same))
    write_bytes(directory, "collide_b.pil", name_program(random_names(rng, COLLIDING_LABELS)))
    expected = ["Labels: %d" % COLLIDING_LABELS]
    write(directory, "collide_a.expected", expected)
    write(directory, "collide_b.expected", expected)


# 11. Far places: calls round robin among routines 80 KiB apart, 40 of them against 4. Both
#     loops make 40 calls a pass, so both run the same lines.
def far_program(routines):
    lines = ["C: #C = 0", "*LOOP"]
    lines += ["U: *R%02d" % (k % routines) for k in range(FAR_ROUTINES)]
    lines += ["C: #C = #C + %d" % FAR_ROUTINES, "J(#C < %d): *LOOP" % FAR_CALLS, "T:Calls: #C #N", "E:"]
    remark = "R: " + "x" * 76
    for k in range(routines):
        lines += ["*R%02d" % k, "C: #N = #N + 1", "E:"]
        lines += [remark] * (FAR_SPACING // (len(remark) + 1))
    return lines


def far_places(directory):
    write(directory, "far_a.pil", far_program(FAR_ROUTINES))
    write(directory, "far_b.pil", far_program(NEAR_ROUTINES))
    expected = ["Calls: %d %d" % (FAR_CALLS, FAR_CALLS)]
    write(directory, "far_a.expected", expected)
    write(directory, "far_b.expected", expected)


# 12. The second issue's workloads: a long loop after the file was touched while A: waited, a
#     lesson of many answers, a traced run, and M: with keywords that nearly match.
def touched(directory):
    lines = ["A:"] + ["R: a line of the long lesson"] * (TOUCH_LINES - 5)
    lines += ["*LOOP", "C: #P = #P + 1", "J(#P < %d): *LOOP" % TOUCH_PASSES, "T:Passes: #P"]
    write(directory, "touched.pil", lines)


ANSWER_PASSES = 10  # counters stay below 32,768


def answers(directory):
    write(directory, "answers.pil", ["*OUTER", "C: #N = 0", "*ASK", "A: $X", "C: #N = #N + 1",
                                     "J(#N < %d): *ASK" % (ANSWERS // ANSWER_PASSES),
                                     "C: #M = #M + 1", "J(#M < %d): *OUTER" % ANSWER_PASSES,
                                     "T:Answers: #M times #N"])
    write(directory, "answers.input", ["answer %d" % n for n in range(ANSWERS)])


def traced(directory):
    # Three passes of 25,000 rounds of three lines: 225,012 traced lines.
    write(directory, "traced.pil", ["*OUTER", "C: #N = 0", "*LOOP", "C: #N = #N + 1", "T:line #N",
                                    "J(#N < 25000): *LOOP", "C: #M = #M + 1", "J(#M < 3): *OUTER"])


def near_misses(directory):
    answer = "a" * 254 + "b"
    write(directory, "match.pil", ["A: $X", "*LOOP", "M: aaaaaaaaaaaaaaaaaac aaaaaaaaaaaaaaaaaad",
                                   "C: #N = #N + 1", "J(#N < %d): *LOOP" % NEAR_MISSES, "T:Tries: #N"])
    write(directory, "match.input", [answer])
    write(directory, "match_one.pil", ["A: $X", "*LOOP", "M: c d", "C: #N = #N + 1",
                                       "J(#N < %d): *LOOP" % NEAR_MISSES, "T:Tries: #N"])


# 13. Per-line instruction counts (callgrind): a counting loop, typing with one reference, a
#     long variable name, and an empty program for the cost of starting.
def per_line(directory):
    write(directory, "count.pil", ["C: #I = 0", "*LOOP", "C: #I = #I + 1", "J(#I < 30000): *LOOP"])
    write(directory, "type.pil", ["C: $W =world"] + ["T:line %d of the $W" % n for n in range(1, 30001)])
    write(directory, "long_name.pil", ["C: #A_NAME_OF_18_CHARS = 0", "*LOOP",
                                       "C: #A_NAME_OF_18_CHARS = #A_NAME_OF_18_CHARS + 1",
                                       "J(#A_NAME_OF_18_CHARS < 30000): *LOOP"])
    write(directory, "empty.pil", [])


# 14. A second set of workloads, measured by the instructions they run (callgrind) as much as
#     by their times: far calls, a shuffled cycle of label blocks, and two per-line figures.
FAR_CALL_QUESTIONS = 10000
BLOCK_CYCLE_BLOCKS = 10000
FEW_BLOCK_CYCLE_BLOCKS = 10
BLOCK_CYCLE_JUMPS = 30000
TYPED_LINES = 100000


# Far calls: every question calls a routine of two lines at the end of the file, against the
# same lesson with the two lines in place of each U:.
def far_calls(directory):
    calling, inline, expected = [], [], []
    for k in range(1, FAR_CALL_QUESTIONS + 1):
        ask = ["T:Question %d?" % k, "A:"]
        calling += ask + ["U: *CHECK"]
        inline += ask + ["C: #S = #S + 1", "M: yes"]
        expected.append("Question %d?" % k)
    tail = ["T:score #S", "E:", "*CHECK", "C: #S = #S + 1", "M: yes", "E:"]
    write(directory, "far_calls_a.pil", calling + tail)
    write(directory, "far_calls_b.pil", inline + tail)
    write(directory, "far_calls.answers", ["yes"] * FAR_CALL_QUESTIONS)
    # Each prompt stands before the next question's text, on its line.
    text = "\n> ".join(expected) + "\n> score %d\n" % FAR_CALL_QUESTIONS
    for name in ("far_calls_a.expected", "far_calls_b.expected"):
        with open(os.path.join(directory, name), "w", newline="\n") as f:
            f.write(text)


# Shuffled label blocks: blocks of a label, a count and a jump to the next label of one cycle
# in a shuffled order, against ten such blocks padded with remarks to the same length.
def block_cycle_program(rng, blocks, lines_in_all):
    order = list(range(1, blocks + 1))
    rng.shuffle(order)
    successor = {order[i]: order[(i + 1) % blocks] for i in range(blocks)}
    lines = ["C: #N = 0", "J: *L%d" % order[0]]
    for k in range(1, blocks + 1):
        lines += ["*L%d" % k, "C: #N = #N + 1",
                  "J(#N < %d): *L%d" % (BLOCK_CYCLE_JUMPS, successor[k]), "J: *END"]
    end = ["*END", "T:jumps #N"]
    lines += ["R: padding"] * (lines_in_all - len(lines) - len(end))
    return lines + end


def block_cycle(directory):
    rng = random.Random(SEED + 4)
    lines_in_all = 4 * BLOCK_CYCLE_BLOCKS + 4
    write(directory, "block_cycle_a.pil", block_cycle_program(rng, BLOCK_CYCLE_BLOCKS, lines_in_all))
    write(directory, "block_cycle_b.pil",
          block_cycle_program(rng, FEW_BLOCK_CYCLE_BLOCKS, lines_in_all))
    expected = ["jumps %d" % BLOCK_CYCLE_JUMPS]
    write(directory, "block_cycle_a.expected", expected)
    write(directory, "block_cycle_b.expected", expected)


# Per-line figures: a counting loop that prints its count, and 100,000 lines typing a reference.
def counting_and_typing(directory):
    write(directory, "counting.pil",
          ["C: #I = 0", "*LOOP", "C: #I = #I + 1", "J(#I < 30000): *LOOP", "T:done #I"])
    write(directory, "counting.expected", ["done 30000"])
    write(directory, "typing.pil",
          ["C: $W = world"] + ["T:line %d of the $W" % k for k in range(1, TYPED_LINES + 1)])
    # The text is all behind "=", its blank too.
    write(directory, "typing.expected",
          ["line %d of the  world" % k for k in range(1, TYPED_LINES + 1)])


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
    routines_below(directory)
    menu(directory)
    label_cycle(directory)
    colliding(directory)
    far_places(directory)
    touched(directory)
    answers(directory)
    traced(directory)
    near_misses(directory)
    per_line(directory)
    far_calls(directory)
    block_cycle(directory)
    counting_and_typing(directory)
    return 0


if __name__ == "__main__":
    sys.exit(main())
