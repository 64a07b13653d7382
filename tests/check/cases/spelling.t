# A jump to a label that no line has, spelled a letter or two off: the label it probably meant.
# Two neighbours swapped count as one slip (base/edit_distance.h), so a swap is nearer than a
# letter dropped and changed.

=== a swap is one edit: the label with two letters swapped wins over one two edits off
tool: pilot-check
--- program
J: *STRAT
*STAR
T:one
*START
T:two
--- output
{prog}:1:3: error: no label line is named `*STRAT`: pilot ends the lesson here with `Label '*STRAT' not found in program` [label-not-found]
    1 | J: *STRAT
      |   ^~~~~~~
{prog}:4:1: note: did you mean `*START`?
{prog}:1:3: note: did you mean `J: *START`?
{prog}:3:1: warning: this line is never run [unreachable]
    3 | T:one
      | ^~~~~
{prog}:1:1: note: the `J:` above always jumps away
1 error, 1 warning
--- status 1

=== two swaps are two edits, near enough to be meant
tool: pilot-check
--- program
J: *TSRAT
*START
T:two
--- output
{prog}:1:3: error: no label line is named `*TSRAT`: pilot ends the lesson here with `Label '*TSRAT' not found in program` [label-not-found]
    1 | J: *TSRAT
      |   ^~~~~~~
{prog}:2:1: note: did you mean `*START`?
{prog}:1:3: note: did you mean `J: *START`?
1 error
--- status 1
