# How operands are cut into tokens, seen through the instructions that read
# them token by token: the variable names of A: and C:, the value of a text
# assignment behind its "=", and the keywords of M:. Also the longest word
# (19 characters) and the fatal report for a longer one.

# The trace dump shows each name exactly as the scanner cut it.
=== words end at blanks, tabs, operators and relational characters only
args: -d {prog}
--- program
A: $a,b.c:d'e"f!?
A: #n+1
A: $x(y)
A: $p<q
A: $h\x80\xff\x0c
A:\t$t\ttab
--- input
1
2
3
4
5
6
--- output
  1 > A: $a,b.c:d'e"f!?
>   2 > A: #n+1
>   3 > A: $x(y)
>   4 > A: $p<q
>   5 > A: $h\x80\xff\x0c
>   6 > A:\t$t\ttab
>\s
Dump of symbol table:
\t#n                   '2'
\t$a,b.c:d'e"f!?       '1'
\t$h\x80\xff\x0c                '5'
\t$p                   '4'
\t$t                   '6'
\t$x                   '3'

Dump of label table:
--- status 0

# Each probe is a keyword list searched in a one-character answer: a
# relational pair is one keyword unless its two characters are equal.
=== relational tokens of two different characters, doubled characters split
--- program
A:
M: a<=b
TY:a<=b yes
TN:a<=b no
M: a<>b
TY:a<>b yes
TN:a<>b no
M: a<<b
TY:a<<b yes
TN:a<<b no
A:
M: a>=b
TY:a>=b yes
TN:a>=b no
M: a><b
TY:a><b yes
TN:a><b no
M: a>>b
TY:a>>b yes
TN:a>>b no
M: a<=>b
TY:a<=>b yes
TN:a<=>b no
A:
M: a=<b
TY:a=<b yes
TN:a=<b no
M: a=>b
TY:a=>b yes
TN:a=>b no
M: a==b
TY:a==b yes
TN:a==b no
--- input
<
>
=
--- output
> a<=b no
a<>b no
a<<b yes
> a>=b no
a><b no
a>>b yes
a<=>b yes
> a=<b no
a=>b no
a==b yes
--- status 0

=== a text assignment takes its value from behind the relational token
--- program
C: $a==b
C: $b=<c
C: $c=>d
C: $d=>>e
C: $e=<>f
C: $f=g
T:[$a] [$b] [$c] [$d] [$e] [$f]
C: $g<=h
--- output
[=b] [c] [d] [>e] [>f] [g]
** Error: Missing or misplaced '=' in expression on line 8
--- status 0

# Only the tokens that are read count: A: reads one, M: stops at the keyword
# found, and the value of a text assignment is not cut into tokens at all.
=== words of 19 characters are whole and longer ones are never read
--- program
A: $abcdefghijklmnopqr
T:[$abcdefghijklmnopqr]
C: #abcdefghijklmnopqr = 0000000000000000042
T:#abcdefghijklmnopqr
M: abcdefghijklmnopqrs+
TY:the + behind a 19-character keyword matched
A: $a abcdefghijklmnopqrstuvwxyz
T:[$a]
M: x abcdefghijklmnopqrstuvwxyz
TY:x matched
C: $s = abcdefghijklmnopqrstuvwxyz
T:$s
--- input
1+1
x
--- output
> [1+1]
42
the + behind a 19-character keyword matched
> [x]
x matched
 abcdefghijklmnopqrstuvwxyz
--- status 0

# One case per instruction: a word that reaches 20 characters ends the run
# with its first 19 characters, before the instruction does anything else.
=== A name of 20 characters ends the run before the prompt
--- program
A: $abcdefghijklmnopqrs
T:not reached
--- input
x
--- output
** FATAL Error: Name '$abcdefghijklmnopqr' too long
--- status 1

=== a colon is a word character and lengthens a name
--- program
A: $abcdefghijklmnopqr:
T:not reached
--- output
** FATAL Error: Name '$abcdefghijklmnopqr' too long
--- status 1

=== C name of 20 characters
--- program
C: $abcdefghijklmnopqrs = 1
T:not reached
--- output
** FATAL Error: Name '$abcdefghijklmnopqr' too long
--- status 1

=== C number of 20 digits
--- program
C: #n = 00000000000000000042
T:not reached
--- output
** FATAL Error: Name '0000000000000000004' too long
--- status 1

=== M keyword of 20 characters
--- program
M: abcdefghijklmnopqrst
T:not reached
--- output
** FATAL Error: Name 'abcdefghijklmnopqrs' too long
--- status 1

=== M keyword of 20 characters after a keyword not found
--- program
M: x abcdefghijklmnopqrst
T:not reached
--- output
** FATAL Error: Name 'abcdefghijklmnopqrs' too long
--- status 1

=== a long word in trace mode ends the run with the dumps
args: -d {prog}
--- program
C: #a = 1
C: #b = 123456789012345678901
T:not reached
--- output
  1 > C: #a = 1
  2 > C: #b = 123456789012345678901
** FATAL Error: Name '1234567890123456789' too long

Dump of symbol table:
\t#a                   '1'
\t#b                   ''

Dump of label table:
--- status 1

# A carriage return inside a program line ends the tokens of its operand.
=== a carriage return ends the scan of an operand
--- program
A:
M: x\ry
TY:y behind a carriage return matched
TN:y behind a carriage return not read
A: \r$v
M: z
TY:the answer z was read
T:$v
--- input
y
z
--- output
> y behind a carriage return not read
> the answer z was read
** Error: Undefined variable: '$v' on line 8
--- status 0

=== tabs separate keywords, a colon starts or continues a word
--- program
A:
M:\tq\tx
TY:tab-separated x matched
M: :x
TY::x yes
TN::x no
M: : x
TY:: x yes
TN:: x no
--- input
x
--- output
> tab-separated x matched
:x no
: x yes
--- status 0
