# A UTF-8 byte-order mark (EF BB BF), as some editors write at the start of a
# file: at the very start of the program it is not part of line 1; anywhere
# else its bytes are text. Line numbers and jumps are those of the file
# without it.

=== a mark at the start is passed over and the trace echoes line 1 without it
args: -d {prog}
--- program
\xEF\xBB\xBF*TOP
C: #N = #N + 1
J(#N < 2): *TOP
T:passes #N
--- output
  1 > *TOP
  2 > C: #N = #N + 1
  3 > J(#N < 2): *TOP
  2 > C: #N = #N + 1
  3 > J(#N < 2): *TOP
  4 > T:passes #N
passes 2

Dump of symbol table:
\t#N                   '2'

Dump of label table:
*TOP                 at line 1
--- status 0

=== a search and a return above find line 1 without the mark
--- program
\xEF\xBB\xBFT:one
U: *BELOW
T:back on line 3
J: *END
*BELOW
T:below
E:
*END
--- output
one
below
back on line 3
--- status 0

=== a mark before an empty first line or a carriage return and line feed
args: -d {prog}
--- program
\xEF\xBB\xBF\r
T:two
--- output
  1 >\s
  2 > T:two
two

Dump of symbol table:

Dump of label table:
--- status 0

=== the mark alone is an empty program
args: -d {prog}
--- program
\xEF\xBB\xBF\
--- output

Dump of symbol table:

Dump of label table:
--- status 0

=== the mark anywhere else is text
--- program
T:in \xEF\xBB\xBF the text
\xEF\xBB\xBFT:on line 2
\xEF\xBB\xBF\xEF\xBB\xBFT:a second mark at the start
--- output
in \xEF\xBB\xBF the text
** Error: Unknown statement on line 2
** Error: Unknown statement on line 3
--- status 0

=== a mark cut short is text
--- program
\xEF\xBBT:two bytes of it
--- output
** Error: Unknown statement on line 1
--- status 0

=== the mark's bytes after blanks are text
--- program
 \xEF\xBB\xBFT:indented
--- output
** Error: Unknown statement on line 1
--- status 0
