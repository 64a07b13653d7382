# J:, U: and E: - label names taken after the colon, every way the program
# file is repositioned (search, rewind, forward to a known line, returns above
# and below), routine nesting and its limit, and the end of a run at E:.

=== every repositioning path keeps lines and numbers
args: -d {prog}
--- program
J: *MAIN
*ABOVE
T:in above
E:
*MAIN
U: *ABOVE
T:back from above
U: *BELOW
T:back from below
U: *BELOW
T:back again
E:
*BELOW
T:in below
E:
--- output
  1 > J: *MAIN
\tget_to_label(*MAIN)
2 >> *ABOVE
3 >> T:in above
4 >> E:
5 >> *MAIN
  6 > U: *ABOVE
  3 > T:in above
in above
  4 > E:
  7 > T:back from above
back from above
  8 > U: *BELOW
\tget_to_label(*BELOW)
9 >> T:back from below
10 >> U: *BELOW
11 >> T:back again
12 >> E:
13 >> *BELOW
 14 > T:in below
in below
 15 > E:
  9 > T:back from below
back from below
 10 > U: *BELOW
 14 > T:in below
in below
 15 > E:
 11 > T:back again
back again
 12 > E:

Dump of symbol table:

Dump of label table:
*ABOVE               at line 2
*MAIN                at line 5
*BELOW               at line 13
--- status 0

=== the label name is the text after the colon less one character
--- program
 *LOOP
C: #N = #N + 1
T:pass #N
JN: *NOWHERE
J(#N = 1):  *LOOP
JY: *PLAIN
T:skipped
*PLAIN
T:plain
J:\t*TAB
T:skipped too
*TAB
T:tab
--- output
pass 1
pass 2
plain
tab
--- status 0

=== J:*LOOP looks for LOOP and never reaches *LOOP
--- program
*LOOP
T:once
J:*LOOP
*LOOP
--- output
once
** Error: Duplicate label '*LOOP' on line 4
** FATAL Error: Label 'LOOP' not found in program
--- status 1

=== a jump with nothing after the colon looks for the empty name
args: -d {prog}
--- program
J:
*
T:not run
--- output
  1 > J:
\tget_to_label()
2 >> *
3 >> T:not run
** FATAL Error: Label '' not found in program

Dump of symbol table:

Dump of label table:
*                    at line 2
--- status 1

=== a jump with one character after the colon looks for the empty name
--- program
J:\s
*
--- output
** FATAL Error: Label '' not found in program
--- status 1

=== a jump without a colon is reported and then taken
--- program
J *END
T:skipped
*END
T:at end
--- output
** Error: Badly formed instruction on line 1
at end
--- status 0

=== false conditioners neither move nor push
args: -d {prog}
--- program
C: #N = 1
U(#N = 0): *R
UN: *R
J(#N = 0): *NOWHERE
T:main goes on
E:
*R
T:in R
E:
--- output
  1 > C: #N = 1
  2 > U(#N = 0): *R
  3 > UN: *R
  4 > J(#N = 0): *NOWHERE
  5 > T:main goes on
main goes on
  6 > E:

Dump of symbol table:
\t#N                   '1'

Dump of label table:
--- status 0

=== ten nested calls return in order
--- program
U: *R
T:back at top
E:
*R
C: #D = #D + 1
T:in #D
U(#D < 10): *R
T:out #D
C: #D = #D - 1
E:
--- output
in 1
in 2
in 3
in 4
in 5
in 6
in 7
in 8
in 9
in 10
out 10
out 9
out 8
out 7
out 6
out 5
out 4
out 3
out 2
out 1
back at top
--- status 0

=== an eleventh nested call is fatal before its label is looked up
args: -d {prog}
--- program
U: *R
T:back at top
E:
*R
C: #D = #D + 1
T:in #D
U(#D = 10): *NOWHERE
U: *R
--- output
  1 > U: *R
\tget_to_label(*R)
2 >> T:back at top
3 >> E:
4 >> *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 1
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 2
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 3
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 4
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 5
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 6
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 7
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 8
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 9
  7 > U(#D = 10): *NOWHERE
  8 > U: *R
  5 > C: #D = #D + 1
  6 > T:in #D
in 10
  7 > U(#D = 10): *NOWHERE
** FATAL Error: Routine calls nested too deeply

Dump of symbol table:
\t#D                   '10'

Dump of label table:
*R                   at line 4
--- status 1

=== E: outside a routine ends the run and nothing after it is read
args: -d {prog}
--- program
T:before
E(1 = 2):
EN:
T:still running
E: trailing text ignored
T:after
*NEVER
--- output
  1 > T:before
before
  2 > E(1 = 2):
  3 > EN:
  4 > T:still running
still running
  5 > E: trailing text ignored

Dump of symbol table:

Dump of label table:
--- status 0

=== E: after a jump out of a routine returns behind the latest call
--- program
U: *OUTER
T:back in main
E:
*OUTER
U: *INNER
T:back in outer
E:
*INNER
J: *ELSEWHERE
T:never
*ELSEWHERE
T:elsewhere
E:
--- output
elsewhere
back in outer
back in main
--- status 0

=== a label and a call on the second pieces of long lines
--- program
R:\{253:x}*PIECE
C: #N = #N + 1
R:\{253:x}U: *SUB
J(#N < 2): *PIECE
E:
R:\{253:x}*SUB
T:sub #N
X: reported on line 11
E:
--- output
sub 1
** Error: Unknown statement on line 11
sub 2
** Error: Unknown statement on line 11
--- status 0

=== a return to a call on the last line without a line feed ends the run
--- program
J: *MAIN
*R
T:in R
E:
*MAIN
T:main
U: *R\
--- output
main
in R
--- status 0

=== labels, calls and returns beyond line 32767
--- program
J: *FAR
\{33000:R:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx}
*FAR
C: #N = #N + 1
U(#N < 3): *SUB
J(#N < 3): *FAR
E:
*SUB
X: reported with its line
E:
--- output
** Error: Unknown statement on line 33009
** Error: Unknown statement on line 33009
--- status 0
