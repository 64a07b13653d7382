#!/usr/bin/env python3
"""The workload of bench/results.sh: a lesson of 8 MB whose ten questions come first (the rest
is remarks, as a long lesson's routines and texts would be), and the records of its learners.

  results_records.py DIR PILOT_TEST COUNT...

writes DIR/lesson.pil, plays it with pilot-test --record for 32 patterns of right and wrong
answers, and for each COUNT writes DIR/COUNT/ with COUNT records (the patterns in turn, each
under its own learner and date) and DIR/COUNT-old/ with the same records as they were written
before records named their lesson's digest and variables (for the pilot-test of before)."""
import os
import re
import subprocess
import sys

QUESTIONS = 10
LESSON_BYTES = 8 << 20
PATTERNS = 32


def lesson():
    lines = ['C: #SCORE = 0']
    for q in range(1, QUESTIONS + 1):
        lines += [f'T:Question {q}: what is {q} plus {q}?', 'A:', f'M: {2 * q}',
                  'TY:Right.', 'CY: #SCORE = #SCORE + 1', 'TN:No.']
    lines += ['T:You scored #SCORE of 10.', 'E:']
    text = '\n'.join(lines) + '\n'
    n = 0
    filler = []
    size = len(text)
    while size < LESSON_BYTES:
        line = f'R: a remark of the lesson after its end, number {n:07d}, as long as its texts\n'
        filler.append(line)
        size += len(line)
        n += 1
    return text + ''.join(filler)


def main():
    out, pilot_test, counts = sys.argv[1], sys.argv[2], [int(c) for c in sys.argv[3:]]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'lesson.pil'), 'w') as f:
        f.write(lesson())
    patterns = []
    for p in range(PATTERNS):
        answers = [str(2 * q if (p >> (q % 5)) & 1 else q) for q in range(1, QUESTIONS + 1)]
        record = os.path.join(out, f'pattern-{p}.scenarios')
        played = subprocess.run([pilot_test, '--record', record, '--force', '--score', '#SCORE',
                                 '--out-of', '10', 'lesson.pil'], cwd=out,
                                input='\n'.join(answers) + '\n', capture_output=True, text=True)
        if played.returncode != 0:
            sys.exit(f'results_records.py: pilot-test --record failed: {played.stderr}')
        with open(record) as f:
            patterns.append(f.read())
        os.remove(record)
    for count in counts:
        for kind in ('', '-old'):
            folder = os.path.join(out, f'{count}{kind}')
            os.makedirs(folder, exist_ok=True)
            for i in range(count):
                text = patterns[i % PATTERNS].replace('lesson: lesson.pil', 'lesson: ../lesson.pil')
                text = re.sub(r'^scenario: .*$', f'scenario: learner {i}', text, count=1, flags=re.M)
                text = re.sub(r'^date: .*$', f'learner: L{i:05d}\ndate: 2026-12-25T17:40:12Z', text,
                              count=1, flags=re.M)
                if kind:
                    text = re.sub(r'^(digest|score variable|learner variable|mastery): .*\n', '',
                                  text, flags=re.M)
                with open(os.path.join(folder, f'r{i:05d}.scenarios'), 'w') as f:
                    f.write(text)


if __name__ == '__main__':
    main()
