# The pilot-check command: options, standard input, several files, files that are no
# lessons, and exit statuses. argv0 is not shown by pilot-check.

=== a clean lesson prints nothing and exits with 0
tool: pilot-check
--- program
T:Hello.
--- output
--- stderr
--- status 0

=== warnings alone exit with 0, and with 1 under --werror
tool: pilot-check
args: --werror {prog}
--- program
A:
M: Rome
--- output
{prog}:2:4: warning: `Rome` is written in one case only: matching tells upper and lower case apart, so `rome` matches no keyword [keyword-case]
    2 | M: Rome
      |    ^~~~
{prog}:2:4: note: did you mean `M: Rome rome ROME`?
1 warning
--- status 1

=== a warning turned off, and one turned on
tool: pilot-check
args: -Wno-keyword-case -W keyword-overlap {prog}
--- program
A:
M: Rome rome Romes
--- output
{prog}:2:14: warning: `Romes` holds the keyword `Rome`, which matches every answer `Romes` matches: `Romes` adds nothing [keyword-overlap]
    2 | M: Rome rome Romes
      |              ^~~~~
1 warning
--- status 0

=== -Wno-all leaves only the errors, and -Wall turns everything on again
tool: pilot-check
args: -Wno-all -Wkeyword-short {prog}
--- program
TY:no match yet
A:
M: 8 eight
J: *NOWHERE
--- output
{prog}:3:4: warning: `8` is a keyword of one digit: it matches any answer that holds it, such as `18` or `80` [keyword-short]
    3 | M: 8 eight
      |    ^
{prog}:4:3: error: no label line is named `*NOWHERE`: pilot ends the lesson here with `Label '*NOWHERE' not found in program` [label-not-found]
    4 | J: *NOWHERE
      |   ^~~~~~~~~
1 error, 1 warning
--- status 1

=== an error cannot be turned off
tool: pilot-check
args: -Wno-label-not-found {prog}
--- program
T:x
--- output
--- stderr
pilot-check: 'label-not-found' is an error, which cannot be turned off
Usage: pilot-check [OPTIONS] FILE...
Try 'pilot-check --help' for more.
--- status 2

=== an unknown rule
tool: pilot-check
args: -W such-rule {prog}
--- output
--- stderr
pilot-check: no rule is named 'such-rule' (pilot-check --list-rules lists them)
Usage: pilot-check [OPTIONS] FILE...
Try 'pilot-check --help' for more.
--- status 2

=== -W without a rule
tool: pilot-check
args: {prog} -W
--- output
--- stderr
pilot-check: -W needs a rule's name
Usage: pilot-check [OPTIONS] FILE...
Try 'pilot-check --help' for more.
--- status 2

=== an unknown option
tool: pilot-check
args: --colour {prog}
--- output
--- stderr
pilot-check: unknown option '--colour'
Usage: pilot-check [OPTIONS] FILE...
Try 'pilot-check --help' for more.
--- status 2

=== no lesson named
tool: pilot-check
args:
--- output
--- stderr
pilot-check: no lesson to check
Usage: pilot-check [OPTIONS] FILE...
Try 'pilot-check --help' for more.
--- status 2

=== the version
tool: pilot-check
args: --version
--- output
pilot-check 1.1.0
--- stderr
--- status 0

=== a missing file and a directory are reported, the other files still checked
tool: pilot-check
args: {dir}/no-such-lesson.pil {dir} {prog}
--- program
J: *NOWHERE
--- output
{prog}:1:3: error: no label line is named `*NOWHERE`: pilot ends the lesson here with `Label '*NOWHERE' not found in program` [label-not-found]
    1 | J: *NOWHERE
      |   ^~~~~~~~~
1 error
--- stderr
pilot-check: {dir}/no-such-lesson.pil: No such file or directory
pilot-check: {dir}: is a directory, not a lesson
--- status 2

=== a binary file
tool: pilot-check
--- program
\x7fELF\x02\x01\x01\0\0\0\0\0\0\0\0\0
--- output
--- stderr
pilot-check: {prog}: holds NUL bytes, as a binary file does: it is not a lesson
--- status 2

=== a huge line
tool: pilot-check
--- program
T:\{70000:x}
--- output
--- stderr
pilot-check: {prog}: line 1 is longer than 65536 characters: this is not a lesson
--- status 2

=== a lesson from standard input, and the same file twice
tool: pilot-check
args: - {prog}
--- program
C: #N = 1 / 0
--- input
C: #A = 2
T(#A >< 1):x
--- output
<stdin>:2:6: error: `><` is no operator: pilot reports `Bad relational operator: '><'` and takes the condition as false [bad-operator]
    2 | T(#A >< 1):x
      |      ^~
<stdin>:2:6: note: the operators are `=`, `<>` (not equal), `<`, `<=`, `>` and `>=`
{prog}:1:13: error: this divides by 0 whenever it is run: pilot ends the lesson with `Attempt to divide by zero!` [divide-by-zero]
    1 | C: #N = 1 / 0
      |             ^
2 errors
--- status 1

=== json with no findings is an empty array
tool: pilot-check
args: --format=json {prog}
--- program
T:Hello.
--- output
[]
--- status 0

=== json of several files is one array
tool: pilot-check
args: --format=json {prog} {prog}
--- program
T(#A =< 1):x
C: #A = 1
--- output
[
{"file":"{prog}","line":1,"column":3,"end_column":5,"severity":"warning","rule":"undefined-on-some-paths","message":"`#A` is not created yet when the lesson first comes to this line: no `C:` or `A:` above it has run, and pilot reports `Undefined variable: '#A'` here","fix":null,"notes":[]},
{"file":"{prog}","line":1,"column":6,"end_column":8,"severity":"warning","rule":"equality-operator","message":"`=<` tests whether both sides are equal, not less or equal","fix":{"line":1,"column":6,"end_column":8,"text":"<=","safe":true},"notes":[{"line":1,"column":6,"message":"did you mean `<=`?"}]},
{"file":"{prog}","line":1,"column":3,"end_column":5,"severity":"warning","rule":"undefined-on-some-paths","message":"`#A` is not created yet when the lesson first comes to this line: no `C:` or `A:` above it has run, and pilot reports `Undefined variable: '#A'` here","fix":null,"notes":[]},
{"file":"{prog}","line":1,"column":6,"end_column":8,"severity":"warning","rule":"equality-operator","message":"`=<` tests whether both sides are equal, not less or equal","fix":{"line":1,"column":6,"end_column":8,"text":"<=","safe":true},"notes":[{"line":1,"column":6,"message":"did you mean `<=`?"}]}
]
--- status 0

=== colors when asked for
tool: pilot-check
args: --color {prog}
--- program
Thello
--- output
\x1b[1m{prog}:1:1:\x1b[m \x1b[1;31merror:\x1b[m this instruction has no colon: pilot reports `Badly formed instruction`, and takes everything after the letter as its text [\x1b[1;31mno-colon\x1b[m]
    1 | Thello
      | \x1b[1;32m^\x1b[m
\x1b[1m{prog}:1:2:\x1b[m \x1b[1;36mnote:\x1b[m did you mean `T:hello`?
1 error
--- status 1

=== --no-color wins over --color
tool: pilot-check
args: --color --no-color {prog}
--- program
Thello
--- output
{prog}:1:1: error: this instruction has no colon: pilot reports `Badly formed instruction`, and takes everything after the letter as its text [no-colon]
    1 | Thello
      | ^
{prog}:1:2: note: did you mean `T:hello`?
1 error
--- status 1

=== a file named like an option after --
tool: pilot-check
args: -- {prog}
--- program
T:fine
--- output
--- status 0

=== lines ending in carriage return and line feed read as pilot reads them
tool: pilot-check
--- program
J: *end\r
T:never\r
*END\r
--- output
{prog}:1:3: error: no label line is named `*end`: pilot ends the lesson here with `Label '*end' not found in program` [label-not-found]
    1 | J: *end
      |   ^~~~~
{prog}:3:1: note: the label is written `*END` here: upper and lower case differ
{prog}:1:3: note: did you mean `J: *END`?
{prog}:2:1: warning: this line is never run [unreachable]
    2 | T:never
      | ^~~~~~~
{prog}:1:1: note: the `J:` above always jumps away
1 error, 1 warning
--- status 1

=== --columns=bytes counts a line's bytes, as Vim's quickfix list does
tool: pilot-check
args: --columns=bytes {prog}
--- program
T:Où est $X ?
M: café,thé
--- output
{prog}:1:11: warning: no `C:` or `A:` of this lesson creates `$X`: pilot reports `Undefined variable: '$X'` here [undefined-variable]
    1 | T:Où est $X ?
      |          ^~
{prog}:2:4: warning: `café,thé` is one keyword: blanks separate keywords, commas do not [keyword-comma]
    2 | M: café,thé
      |    ^~~~~~~~
{prog}:2:4: note: did you mean `M: café thé`?
2 warnings
--- status 0

=== a byte that begins no character is one column, as an editor shows it
tool: pilot-check
--- program
T:\x80\x80 $NAME
--- output
{prog}:1:6: warning: no `C:` or `A:` of this lesson creates `$NAME`: pilot reports `Undefined variable: '$NAME'` here [undefined-variable]
    1 | T:\x80\x80 $NAME
      |      ^~~~~
1 warning
--- status 0

=== --columns=bytes says the same of bytes that begin no character
tool: pilot-check
args: --columns=bytes {prog}
--- program
T:\x80\x80 $NAME
--- output
{prog}:1:6: warning: no `C:` or `A:` of this lesson creates `$NAME`: pilot reports `Undefined variable: '$NAME'` here [undefined-variable]
    1 | T:\x80\x80 $NAME
      |      ^~~~~
1 warning
--- status 0

=== a character the 255-byte cut splits counts once, in the piece where it begins
tool: pilot-check
--- program
T:\{252:a}\xc3\xa9\{254:b}T:$X
--- output
{prog}:1:256: error: this line is longer than 254 characters: pilot cuts it after 255, and runs the rest as a line of its own [long-line]
    1 | T:\{252:a}\xc3
      | \{255: }^
{prog}:1:1: note: break the line in two, or make it shorter
{prog}:1:256: error: the byte 0xA9 begins no instruction: pilot reports `Unknown statement` for this line and goes on [unknown-statement]
    1 | \xa9\{254:b}
      | ^
{prog}:1:256: note: this is the part of the line behind the cut, which pilot runs as a line of its own
{prog}:1:512: warning: no `C:` or `A:` of this lesson creates `$X`: pilot reports `Undefined variable: '$X'` here [undefined-variable]
    1 | T:$X
      |   ^~
2 errors, 1 warning
--- status 1

=== --columns=bytes in JSON, the fix's end included
tool: pilot-check
args: --format=json --columns=bytes {prog}
--- program
M: café,thé
--- output
[
{"file":"{prog}","line":1,"column":4,"end_column":14,"severity":"warning","rule":"keyword-comma","message":"`café,thé` is one keyword: blanks separate keywords, commas do not","fix":{"line":1,"column":4,"end_column":14,"text":"café thé","safe":true},"notes":[{"line":1,"column":4,"message":"did you mean `M: café thé`?"}]}
]
--- status 0
