# Bytes a terminal would act on, quoted from a lesson: shown as \xNN in the line, in the
# checker's words and in the interpreter's message it quotes, never written raw.

=== a label name that would set the terminal's title
tool: pilot-check
--- program
J: *\x1b]0;PWNED\x07
A: \x1b[2J
C: #X = #\x1b[31m
--- output
{prog}:1:3: error: no label line is named `*\\x1b]0;PWNED\\x07`: pilot ends the lesson here with `Label '*\\x1b]0;PWNED\\x07' not found in program` [label-not-found]
    1 | J: *\\x1b]0;PWNED\\x07
      |   ^~~~~~~~~~~~~~~~~~
{prog}:2:1: warning: lines 2 to 3 are never run [unreachable]
    2 | A: \\x1b[2J
      | ^~~~~~~~~~
{prog}:1:1: note: the `J:` above always jumps away
{prog}:2:4: error: `\\x1b[2J` is not a variable: pilot reports `Bad identifier: '\\x1b[2J'` and takes no answer [accept-operand]
    2 | A: \\x1b[2J
      |    ^~~~~~~
{prog}:3:9: warning: no `C:` or `A:` of this lesson creates `#\\x1b[31m`: pilot reports `Undefined variable: '#\\x1b[31m'`, and the variable gets no value [undefined-variable]
    3 | C: #X = #\\x1b[31m
      |         ^~~~~~~~~
2 errors, 2 warnings
--- status 1

=== a word too long, quoted from its first nineteen characters
tool: pilot-check
--- program
A: $\x1b]0;PWNED\x07ABCDEFGHIJKL
--- output
{prog}:1:4: error: `$\\x1b]0;PWNED\\x07ABCDEFGHIJKL` is longer than 19 characters: pilot ends the lesson here with `Name '$\\x1b]0;PWNED\\x07ABCDEFGH' too long` [name-too-long]
    1 | A: $\\x1b]0;PWNED\\x07ABCDEFGHIJKL
      |    ^~~~~~~~~~~~~~~~~~~~~~~~~~~~~
{prog}:1:4: note: a variable's name has at most 19 characters, `$` or `#` included
1 error
--- status 1
