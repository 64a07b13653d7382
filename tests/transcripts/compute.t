# The C: instruction: text and numeric assignment, what counts as the "=",
# its errors and what each leaves behind, conditioners, long expansions.

=== a text value is everything behind the equals sign, blanks included
--- program
C: $a = hello
T:[$a]
C: $a=hello
T:[$a]
C: $a =
T:[$a]
C:$a=  two  blanks \s
T:[$a]
C: $t = at 10:30
T:[$t]
C:$c=x\ry
T:[$c]
C:$w= Congratulations!!!!!
T:[$w]
--- output
[ hello]
[hello]
[]
[  two  blanks  ]
[ at 10:30]
[x]
[ Congratulations!!!!!]
--- status 0

=== a self-reference sees the old value, a new variable starting empty
--- program
C:$a=$a!
T:$a
C:$a=$a!
T:$a
C: #n = #n + 1
T:#n
C: #n = #n + 1
T:#n
--- output
!
!!
1
2
--- status 0

=== a numeric assignment stores the decimal form of the 16-bit value
--- program
C: #n = 5
T:[#n]
C: #n = 0 - 5
T:[#n]
C:#n=007
T:[#n]
C:#n=-0
T:[#n]
C:#n=65535
T:[#n]
C:#n=32767+1
T:[#n]
--- output
[5]
[-5]
[7]
[0]
[-1]
[-32768]
--- status 0

=== any token beginning with an equals sign serves as the equals sign
--- program
C: $a => b
T:[$a]
C: $a =< b
T:[$a]
C:$a=>b
T:[$a]
C: $a == b
T:[$a]
C: #n =< 5
T:#n
C: #n => -3
T:#n
C: #n == 5
T:#n
--- output
[ b]
[ b]
[b]
[= b]
5
-3
** Error: Badly formed expression: parenthesis on line 13
-3
--- status 0

=== errors 16 and 17 and the variables they leave behind
args: -d {prog}
--- program
C: x = 1
C:
C:= 5
C: #n
C: $s hello
C: $s2 <= b
--- output
  1 > C: x = 1
** Error: Bad left-hand-side of expression on line 1
  2 > C:
** Error: Bad left-hand-side of expression on line 2
  3 > C:= 5
** Error: Bad left-hand-side of expression on line 3
  4 > C: #n
** Error: Missing or misplaced '=' in expression on line 4
  5 > C: $s hello
** Error: Missing or misplaced '=' in expression on line 5
  6 > C: $s2 <= b
** Error: Missing or misplaced '=' in expression on line 6

Dump of symbol table:
\t#n                   ''
\t$s                   ''
\t$s2                  ''

Dump of label table:
--- status 0

=== a failed value keeps the old one, and the name is the whole first token
args: -d {prog}
--- program
C:#v=3
C:#v=$X
C:#v=1 2
C:#v
C:$t=old
C:$t=new $nope
C: $a,b = x
--- output
  1 > C:#v=3
  2 > C:#v=$X
** Error: String variable in numerical expression on line 2
  3 > C:#v=1 2
** Error: Badly formed expression: parenthesis on line 3
  4 > C:#v
** Error: Missing or misplaced '=' in expression on line 4
  5 > C:$t=old
  6 > C:$t=new $nope
** Error: Undefined variable: '$nope' on line 6
  7 > C: $a,b = x

Dump of symbol table:
\t#v                   '3'
\t$a,b                 ' x'
\t$t                   'old'

Dump of label table:
--- status 0

=== a false conditioner creates nothing
args: -d {prog}
--- program
C(0):$a=x
C(1 = 2):#n=5
CN:$b=y
C(#zz = 1):#m=1
C(1):$c=z
--- output
  1 > C(0):$a=x
  2 > C(1 = 2):#n=5
  3 > CN:$b=y
  4 > C(#zz = 1):#m=1
** Error: Undefined variable: '#zz' on line 4
  5 > C(1):$c=z

Dump of symbol table:
\t$c                   'z'

Dump of label table:
--- status 0

=== a text expansion longer than 255 characters keeps the first 255
--- program
C:$a=\{200:a}
C:$z=\{100:z}
C:$b=$a$z
T:$b
C:$c=$b!
T:$c
--- output
\{200:a}\{55:z}
\{200:a}\{55:z}
--- status 0

=== a word of 20 characters in a numeric value ends the run
--- program
C:#n = abcdefghijklmnopqrst
T:not reached
--- output
** FATAL Error: Name 'abcdefghijklmnopqrs' too long
--- status 1
