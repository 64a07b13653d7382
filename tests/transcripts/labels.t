# The label table: which lines register labels and when, how names compare,
# duplicates, and the forward search with its trace, together with the way
# the program file is re-read (rewinds, long lines, CR LF, Ctrl-Z, NUL).

=== a loop through label lines registers each once and reaches line 1
args: -d {prog}
--- program
*TOP
C: #N = #N + 1
*INNER
T:pass #N
J(#N < 3): *TOP
--- output
  1 > *TOP
  2 > C: #N = #N + 1
  3 > *INNER
  4 > T:pass #N
pass 1
  5 > J(#N < 3): *TOP
  2 > C: #N = #N + 1
  3 > *INNER
  4 > T:pass #N
pass 2
  5 > J(#N < 3): *TOP
  2 > C: #N = #N + 1
  3 > *INNER
  4 > T:pass #N
pass 3
  5 > J(#N < 3): *TOP

Dump of symbol table:
\t#N                   '3'

Dump of label table:
*TOP                 at line 1
*INNER               at line 3
--- status 0

=== a duplicate met by execution is reported once and jumps reach the first
--- program
*A
C: #N = #N + 1
T:at first #N
*A
T:after second #N
J(#N < 2): *A
T:end
--- output
at first 1
** Error: Duplicate label '*A' on line 4
after second 1
at first 2
after second 2
end
--- status 0

=== a duplicate met by a search is reported on its own line
args: -d {prog}
--- program
*A
J: *C
*A
T:skipped
*C
T:at C
--- output
  1 > *A
  2 > J: *C
\tget_to_label(*C)
3 >> *A
** Error: Duplicate label '*A' on line 3
4 >> T:skipped
5 >> *C
  6 > T:at C
at C

Dump of symbol table:

Dump of label table:
*A                   at line 1
*C                   at line 5
--- status 0

=== a search registers every label it passes and later jumps to them are silent
args: -d {prog}
--- program
J: *C
*A
T:at A
J: *B
*B
T:at B
E:
*C
T:at C
J: *A
--- output
  1 > J: *C
\tget_to_label(*C)
2 >> *A
3 >> T:at A
4 >> J: *B
5 >> *B
6 >> T:at B
7 >> E:
8 >> *C
  9 > T:at C
at C
 10 > J: *A
  3 > T:at A
at A
  4 > J: *B
  6 > T:at B
at B
  7 > E:

Dump of symbol table:

Dump of label table:
*A                   at line 2
*B                   at line 5
*C                   at line 8
--- status 0

=== indented label lines are registered by execution with their blanks
args: -d {prog}
--- program
  *IN
\t*TAB
C: #N = #N + 1
J(#N < 2):   *IN
J(#N < 3): \t*TAB
--- output
  1 >   *IN
  2 > \t*TAB
  3 > C: #N = #N + 1
  4 > J(#N < 2):   *IN
  2 > \t*TAB
  3 > C: #N = #N + 1
  4 > J(#N < 2):   *IN
  5 > J(#N < 3): \t*TAB
  3 > C: #N = #N + 1
  4 > J(#N < 2):   *IN
  5 > J(#N < 3): \t*TAB

Dump of symbol table:
\t#N                   '3'

Dump of label table:
  *IN                at line 1
\t*TAB                at line 2
--- status 0

=== an indented label passed by a search is never registered
args: -d {prog}
--- program
*TOP
C: #N = #N + 1
J(#N = 1): *END
 *MID
T:after mid #N
*END
T:at end #N
J(#N = 1): *TOP
J:  *MID
--- output
  1 > *TOP
  2 > C: #N = #N + 1
  3 > J(#N = 1): *END
\tget_to_label(*END)
4 >>  *MID
5 >> T:after mid #N
6 >> *END
  7 > T:at end #N
at end 1
  8 > J(#N = 1): *TOP
  2 > C: #N = #N + 1
  3 > J(#N = 1): *END
  4 >  *MID
  5 > T:after mid #N
after mid 2
  6 > *END
  7 > T:at end #N
at end 2
  8 > J(#N = 1): *TOP
  9 > J:  *MID
\tget_to_label( *MID)
** FATAL Error: Label ' *MID' not found in program

Dump of symbol table:
\t#N                   '2'

Dump of label table:
*TOP                 at line 1
*END                 at line 6
--- status 1

=== label names are the whole line, case and trailing text included
args: -d {prog}
--- program
J: *LOOP
*loop
*LOOP\s
*LOOP R: a comment
*LOOP
T:exact
--- output
  1 > J: *LOOP
\tget_to_label(*LOOP)
2 >> *loop
3 >> *LOOP\s
4 >> *LOOP R: a comment
5 >> *LOOP
  6 > T:exact
exact

Dump of symbol table:

Dump of label table:
*loop                at line 2
*LOOP                at line 3
*LOOP R: a comment   at line 4
*LOOP                at line 5
--- status 0

=== calls reach the label whose name matches exactly
--- program
U: *LOOP\s
U: *loop
U: *LOOP
E:
*LOOP
T:exact
E:
*loop
T:lower case
E:
*LOOP\s
T:trailing blank
E:
--- output
trailing blank
lower case
exact
--- status 0

=== labels longer than twenty characters are kept and compared whole
args: -d {prog}
--- program
U: *ABCDEFGHIJKLMNOPQRSTUVWXYZ-two
U: *ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
E:
*ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
T:one
E:
*ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
*ABCDEFGHIJKLMNOPQRSTUVWXYZ-two
T:two
E:
--- output
  1 > U: *ABCDEFGHIJKLMNOPQRSTUVWXYZ-two
\tget_to_label(*ABCDEFGHIJKLMNOPQRSTUVWXYZ-two)
2 >> U: *ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
3 >> E:
4 >> *ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
5 >> T:one
6 >> E:
7 >> *ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
** Error: Duplicate label '*ABCDEFGHIJKLMNOPQRSTUVWXYZ-one' on line 7
8 >> *ABCDEFGHIJKLMNOPQRSTUVWXYZ-two
  9 > T:two
two
 10 > E:
  2 > U: *ABCDEFGHIJKLMNOPQRSTUVWXYZ-one
  5 > T:one
one
  6 > E:
  3 > E:

Dump of symbol table:

Dump of label table:
*ABCDEFGHIJKLMNOPQRS at line 4
*ABCDEFGHIJKLMNOPQRS at line 8
--- status 0

=== labels of some 250 characters that differ only at the end are two labels
--- program
U: *\{249:a}2
E:
*\{249:a}1
T:wrong
E:
*\{249:a}2
T:right
E:
--- output
right
--- status 0

=== percent signs in label names are printed as they are
args: -d {prog}
--- program
J: *50%s%d
*50%s%d
*50%s%d
T:100%
--- output
  1 > J: *50%s%d
\tget_to_label(*50%s%d)
2 >> *50%s%d
  3 > *50%s%d
** Error: Duplicate label '*50%s%d' on line 3
  4 > T:100%
100%

Dump of symbol table:

Dump of label table:
*50%s%d              at line 2
--- status 0

=== the first twenty characters of a long label do not name it
--- program
J: *ABCDEFGHIJKLMNOPQRS
*ABCDEFGHIJKLMNOPQRSTUVWXYZ
T:wrong
--- output
** FATAL Error: Label '*ABCDEFGHIJKLMNOPQRS' not found in program
--- status 1

=== a search reaching the end shows every line read, the report and the dumps
args: -d {prog}
--- program
C: #N = 5
J: *MISSING
T:not run
*OTHER
 *MISSING

R: last
--- output
  1 > C: #N = 5
  2 > J: *MISSING
\tget_to_label(*MISSING)
3 >> T:not run
4 >> *OTHER
5 >>  *MISSING
6 >>\s
7 >> R: last
** FATAL Error: Label '*MISSING' not found in program

Dump of symbol table:
\t#N                   '5'

Dump of label table:
*OTHER               at line 4
--- status 1

=== jumps across lines longer than 255 characters land on the same numbers
args: -d {prog}
--- program
*TOP
C: #N = #N + 1
J(#N = 3): *MID
J(#N = 1): *END
R:\{253:x}T:piece #N
R:\{253:x}
*MID
T:mid #N
J(#N < 3): *TOP
*END
T:end #N
J(#N = 1): *TOP
--- output
  1 > *TOP
  2 > C: #N = #N + 1
  3 > J(#N = 3): *MID
  4 > J(#N = 1): *END
\tget_to_label(*END)
5 >> R:\{253:x}
6 >> T:piece #N
7 >> R:\{253:x}
8 >>\s
9 >> *MID
10 >> T:mid #N
11 >> J(#N < 3): *TOP
12 >> *END
 13 > T:end #N
end 1
 14 > J(#N = 1): *TOP
  2 > C: #N = #N + 1
  3 > J(#N = 3): *MID
  4 > J(#N = 1): *END
  5 > R:\{253:x}
  6 > T:piece #N
piece 2
  7 > R:\{253:x}
  8 >\s
  9 > *MID
 10 > T:mid #N
mid 2
 11 > J(#N < 3): *TOP
  2 > C: #N = #N + 1
  3 > J(#N = 3): *MID
 10 > T:mid #N
mid 3
 11 > J(#N < 3): *TOP
 12 > *END
 13 > T:end #N
end 3
 14 > J(#N = 1): *TOP

Dump of symbol table:
\t#N                   '3'

Dump of label table:
*TOP                 at line 1
*MID                 at line 9
*END                 at line 12
--- status 0

=== CR LF lines and a Ctrl-Z read alike before and after rewinds
args: -d {prog}
--- program
J: *B\r
*A\r
C: #N = #N + 1\r
J(#N = 2): *LATER\r
T:pass #N\r
*B\r
J: *A\z*LATER\r
T:behind the end\r
--- output
  1 > J: *B
\tget_to_label(*B)
2 >> *A
3 >> C: #N = #N + 1
4 >> J(#N = 2): *LATER
5 >> T:pass #N
6 >> *B
  7 > J: *A
  3 > C: #N = #N + 1
  4 > J(#N = 2): *LATER
  5 > T:pass #N
pass 1
  6 > *B
  7 > J: *A
  3 > C: #N = #N + 1
  4 > J(#N = 2): *LATER
\tget_to_label(*LATER)
5 >> T:pass #N
6 >> *B
7 >> J: *A
** FATAL Error: Label '*LATER' not found in program

Dump of symbol table:
\t#N                   '2'

Dump of label table:
*A                   at line 2
*B                   at line 6
--- status 1

=== a NUL ends a label line's name for execution and search alike
--- program
*B\0 tail
C: #N = #N + 1
J(#N = 1): *A
T:pass #N
*A\0 tail
T:at A #N
J(#N < 3): *B
--- output
at A 1
pass 2
at A 2
pass 3
at A 3
--- status 0
