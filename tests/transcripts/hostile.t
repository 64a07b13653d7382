# Hostile program files and standard inputs: binary bytes, files of control characters only,
# a huge line and a huge answer, thousands of routine calls. Larger generated inputs, broken
# output streams and files that change under a run are in tests/hostile/.

=== binary bytes are statements like any other
--- program
\xff\xfeT:bom
\x01\x02\x03
\x7f
\x1b[2J
T:\x80\x81\xfe\xff\x07\x08\x0c\x0b
C: $\xe9\xe9 = \xff\xfe
T:[$\xe9\xe9]
M: \xe9
\xc3\xa9
--- output
** Error: Unknown statement on line 1
** Error: Unknown statement on line 2
** Error: Unknown statement on line 3
** Error: Unknown statement on line 4
\x80\x81\xfe\xff\x07\x08\x0c\x0b
** Error: Undefined variable: '$' on line 7
** Error: Unknown statement on line 9
--- status 0

=== a file of only ctrl-z is empty
args: -d {prog}
--- program
\z\z\z\
--- output

Dump of symbol table:

Dump of label table:
--- status 0

=== a file of only nul bytes is empty lines
args: -d {prog}
--- program
\0\0\0\0
\0\0
\0\
--- output
  1 >\s
  2 >\s
  3 >\s

Dump of symbol table:

Dump of label table:
--- status 0

=== a ten megabyte line is counted in pieces
--- program
\{10000000:R}
X
--- output
** Error: Unknown statement on line 39217
--- status 0

=== ten thousand routine calls one after another
--- program
*LOOP
U: *SUB
C: #N = #N + 1
J(#N < 10000): *LOOP
T:#N calls
E:
*SUB
E:
--- output
10000 calls
--- status 0

=== ten thousand nested routine calls attempted
--- program
*R
C: #D = #D + 1
T:#D
U(#D < 10000): *R
--- output
1
2
3
4
5
6
7
8
9
10
11
** FATAL Error: Routine calls nested too deeply
--- status 1

# With standard input closed, the program file must not become descriptor 0 and be read as
# the answers: this program is longer than one read of it, so an answer read from that
# descriptor would get R characters.
=== standard input closed and a long program
--- program
A: $X
T:[$X]
\{70000:R}
--- input closed
--- output
> []
--- status 0

=== an answer of a megabyte keeps its first 255 characters
--- program
A: $X
A: $Y
T:$Y
T:$X
--- input
\{1000000:x}
second
--- output
> > second
\{255:x}
--- status 0

