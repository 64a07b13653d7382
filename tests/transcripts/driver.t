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
  4 > 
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
  3 > 
  4 > T:c  
c  
  5 > 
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
  2 > 
  3 >  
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
  2 > 
  3 > 
  4 > 
  5 > 
  6 > 
  7 > 
  8 > 
  9 > 
 10 > T:ten
ten
 11 > 
 12 > 
 13 > 
 14 > 
 15 > 
 16 > 
 17 > 
 18 > 
 19 > 
 20 > 
 21 > 
 22 > 
 23 > 
 24 > 
 25 > 
 26 > 
 27 > 
 28 > 
 29 > 
 30 > 
 31 > 
 32 > 
 33 > 
 34 > 
 35 > 
 36 > 
 37 > 
 38 > 
 39 > 
 40 > 
 41 > 
 42 > 
 43 > 
 44 > 
 45 > 
 46 > 
 47 > 
 48 > 
 49 > 
 50 > 
 51 > 
 52 > 
 53 > 
 54 > 
 55 > 
 56 > 
 57 > 
 58 > 
 59 > 
 60 > 
 61 > 
 62 > 
 63 > 
 64 > 
 65 > 
 66 > 
 67 > 
 68 > 
 69 > 
 70 > 
 71 > 
 72 > 
 73 > 
 74 > 
 75 > 
 76 > 
 77 > 
 78 > 
 79 > 
 80 > 
 81 > 
 82 > 
 83 > 
 84 > 
 85 > 
 86 > 
 87 > 
 88 > 
 89 > 
 90 > 
 91 > 
 92 > 
 93 > 
 94 > 
 95 > 
 96 > 
 97 > 
 98 > 
 99 > 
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
