# The command line, the reading of the program file line by line, the trace
# echo and the ways a run ends.

=== usage without arguments under an empty name
args:
argv0:
--- output
Usage:  [-d] <filename>
--- status 24

=== usage prints the name as data
args:
argv0: pi%s%n
--- output
Usage: pi%s%n [-d] <filename>
--- status 30

=== usage status is the message length up to 255
args:
argv0: ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
--- output
Usage: \{231:p} [-d] <filename>
--- status 255

=== usage status is capped at 255 and the message printed whole
args: a b c
argv0: qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq
--- output
Usage: \{300:q} [-d] <filename>
--- status 255

=== --help alone prints the usage and every form of the command line
args: --help
--- output
Usage: pilot [-d] <filename>
  pilot FILE       run the lesson in FILE
  pilot -d FILE    run it with the trace: each line echoed with its number before it
                   runs, each search for a label shown, the variables and labels listed
                   at the end
  pilot --help     print this help
  pilot --version  print the version

Exit status: 0 when the lesson ran to its end; 1 after a fatal report, or when the
file could not be opened or read or the output could not be written; on a wrong
command line, the length of the usage message. The guide for lesson authors is
language.md, installed in share/doc/pilot/.
--- stderr
--- status 0

=== --help and --version are options only alone, so a file named --help runs as ./--help
args: ./--help
--- file --help
T:A lesson named --help.
--- output
A lesson named --help.
--- stderr
--- status 0

=== an argument before --help turns the trace on for the file named --help
args: --version --help
--- file --help
T:traced
--- output
  1 > T:traced
traced

Dump of symbol table:

Dump of label table:
--- status 0

=== any first argument of two turns the trace on
args: x {prog}
--- program
T:hi
--- output
  1 > T:hi
hi

Dump of symbol table:

Dump of label table:
--- status 0

=== a single -d names the program file
args: -d
--- output
** Fatal error: Could not open '-d'!
--- status 1

=== a file name is printed as data when it cannot be opened
args: %s%n.pil
--- output
** Fatal error: Could not open '%s%n.pil'!
--- status 1

=== failed open with trace prints the empty dumps
args: -d {prog}
--- program none
--- output
** Fatal error: Could not open '{prog}'!

Dump of symbol table:

Dump of label table:
--- status 1

=== a directory cannot be opened as program file
args: {dir}
--- output
** Fatal error: Could not open '{dir}'!
--- status 1

=== empty program with trace prints only the dumps
args: -d {prog}
--- program
--- output

Dump of symbol table:

Dump of label table:
--- status 0

# 300 characters give lines 1 and 2; 255 characters give line 3 and the empty
# line 4; 600 characters give lines 5 to 7.
=== long physical lines arrive in pieces of 255 characters
args: -d {prog}
--- program
T:\{253:x}T:\{43:y}
T:\{253:z}
T:\{253:a}T:\{253:b}T:\{88:c}
X
--- output
  1 > T:\{253:x}
\{253:x}
  2 > T:\{43:y}
\{43:y}
  3 > T:\{253:z}
\{253:z}
  4 >\s
  5 > T:\{253:a}
\{253:a}
  6 > T:\{253:b}
\{253:b}
  7 > T:\{88:c}
\{88:c}
  8 > X
** Error: Unknown statement on line 8

Dump of symbol table:

Dump of label table:
--- status 0

# The same lines with carriage returns before their line feeds read alike:
# 254 characters stay one line, 255 characters still leave an empty line.
=== carriage return and line feed read as a line feed
args: -d {prog}
--- program
T:\{252:a}\r
T:\{253:b}\r
T:c  \r
\r
X\r
--- output
  1 > T:\{252:a}
\{252:a}
  2 > T:\{253:b}
\{253:b}
  3 >\s
  4 > T:c \s
c \s
  5 >\s
  6 > X
** Error: Unknown statement on line 6

Dump of symbol table:

Dump of label table:
--- status 0

=== a carriage return elsewhere is an ordinary character
args: -d {prog}
--- program
T:one\rT:two
X\rY
\rT:z
T:end\r\r
--- output
  1 > T:one\rT:two
one
  2 > X\rY
** Error: Unknown statement on line 2
  3 > \rT:z
** Error: Unknown statement on line 3
  4 > T:end\r
end

Dump of symbol table:

Dump of label table:
--- status 0

=== ctrl-z inside a line ends the program file
--- program
T:a
T:b\zT:c
T:d
--- output
a
b
--- status 0

=== ctrl-z at the start of a line ends the program file
--- program
T:a
\zT:b
T:c
--- output
a
--- status 0

# Line 2 begins with a NUL and counts as empty; line 3 is a blank before a NUL.
=== a nul ends the text of its line
args: -d {prog}
--- program
T:ab\0cd
\0T:hidden
 \0T:x
X
--- output
  1 > T:ab
ab
  2 >\s
  3 > \s
** Error: Unknown statement on line 3
  4 > X
** Error: Unknown statement on line 4

Dump of symbol table:

Dump of label table:
--- status 0

=== the last line needs no line feed
--- program
T:a
T:last\
--- output
a
last
--- status 0

=== empty lines are counted
--- program


X

   X
--- output
** Error: Unknown statement on line 3
** Error: Unknown statement on line 5
--- status 0

# 32766 remarks of 255 characters, the empty rest of their physical line, then
# two unknown statements: line numbers go on past 32767.
=== line numbers do not wrap at 32767
--- program
\{8355330:R}
X
X
--- output
** Error: Unknown statement on line 32768
** Error: Unknown statement on line 32769
--- status 0

=== trace echo aligns one digit and widens for more
args: -d {prog}
--- program
T:one %s %d








T:ten

























































































T:hundred
X
--- output
  1 > T:one %s %d
one %s %d
  2 >\s
  3 >\s
  4 >\s
  5 >\s
  6 >\s
  7 >\s
  8 >\s
  9 >\s
 10 > T:ten
ten
 11 >\s
 12 >\s
 13 >\s
 14 >\s
 15 >\s
 16 >\s
 17 >\s
 18 >\s
 19 >\s
 20 >\s
 21 >\s
 22 >\s
 23 >\s
 24 >\s
 25 >\s
 26 >\s
 27 >\s
 28 >\s
 29 >\s
 30 >\s
 31 >\s
 32 >\s
 33 >\s
 34 >\s
 35 >\s
 36 >\s
 37 >\s
 38 >\s
 39 >\s
 40 >\s
 41 >\s
 42 >\s
 43 >\s
 44 >\s
 45 >\s
 46 >\s
 47 >\s
 48 >\s
 49 >\s
 50 >\s
 51 >\s
 52 >\s
 53 >\s
 54 >\s
 55 >\s
 56 >\s
 57 >\s
 58 >\s
 59 >\s
 60 >\s
 61 >\s
 62 >\s
 63 >\s
 64 >\s
 65 >\s
 66 >\s
 67 >\s
 68 >\s
 69 >\s
 70 >\s
 71 >\s
 72 >\s
 73 >\s
 74 >\s
 75 >\s
 76 >\s
 77 >\s
 78 >\s
 79 >\s
 80 >\s
 81 >\s
 82 >\s
 83 >\s
 84 >\s
 85 >\s
 86 >\s
 87 >\s
 88 >\s
 89 >\s
 90 >\s
 91 >\s
 92 >\s
 93 >\s
 94 >\s
 95 >\s
 96 >\s
 97 >\s
 98 >\s
 99 >\s
 100 > T:hundred
hundred
 101 > X
** Error: Unknown statement on line 101

Dump of symbol table:

Dump of label table:
--- status 0

=== the dumps list variables then labels in the order met
args: -d {prog}
--- program
*ZETA
C: $v=1
*ALPHA
*A_LABEL_LONGER_THAN_TWENTY
*%s%d
E:
T:never typed
--- output
  1 > *ZETA
  2 > C: $v=1
  3 > *ALPHA
  4 > *A_LABEL_LONGER_THAN_TWENTY
  5 > *%s%d
  6 > E:

Dump of symbol table:
\t$v                   '1'

Dump of label table:
*ZETA                at line 1
*ALPHA               at line 3
*A_LABEL_LONGER_THAN at line 4
*%s%d                at line 5
--- status 0
