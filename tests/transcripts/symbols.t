# The variables of a run as the trace dump lists them: byte order of names,
# sigils and case, what creates a variable and what does not, and the text
# each kind of variable shows.

=== references and false conditioners create no variable
args: -d {prog}
--- program
T:$t
M: $m
T(#r = 1):x
CN: $c = 1
AN: $a
--- output
  1 > T:$t
** Error: Undefined variable: '$t' on line 1
  2 > M: $m
** Error: Undefined variable: '$m' on line 2
  3 > T(#r = 1):x
** Error: Undefined variable: '#r' on line 3
  4 > CN: $c = 1
  5 > AN: $a

Dump of symbol table:

Dump of label table:
--- status 0

# Numbers before texts; digits, upper case, "_", lower case; prefixes first;
# a byte of 0x80 or more after every ASCII character.
=== the dump lists names in byte order
args: -d {prog}
--- program
C: $b=b
C: $ab=ab
C: $z=z
C: #z=1
C: $_x=underscore
C: $Z=Z
C: $9=nine
C: $a=a
C: #1=2
C: $A=A
C: $Name=upper N
C: $name=lower n
C: $abc=abc
C: $a~=tilde
C: $a\xC3\xA9=e acute
C: $az=az
--- output
  1 > C: $b=b
  2 > C: $ab=ab
  3 > C: $z=z
  4 > C: #z=1
  5 > C: $_x=underscore
  6 > C: $Z=Z
  7 > C: $9=nine
  8 > C: $a=a
  9 > C: #1=2
 10 > C: $A=A
 11 > C: $Name=upper N
 12 > C: $name=lower n
 13 > C: $abc=abc
 14 > C: $a~=tilde
 15 > C: $a\xC3\xA9=e acute
 16 > C: $az=az

Dump of symbol table:
\t#1                   '2'
\t#z                   '1'
\t$9                   'nine'
\t$A                   'A'
\t$Name                'upper N'
\t$Z                   'Z'
\t$_x                  'underscore'
\t$a                   'a'
\t$ab                  'ab'
\t$abc                 'abc'
\t$az                  'az'
\t$a~                  'tilde'
\t$a\xC3\xA9                 'e acute'
\t$b                   'b'
\t$name                'lower n'
\t$z                   'z'

Dump of label table:
--- status 0

# One record per name however often it is assigned; a failed C: or a fatal A:
# leaves its variable created and empty; A: keeps only its first variable.
=== records keep their last value and numeric ones show their text
args: -d {prog}
--- program
C: $a=first
C: $a=second
A: $a
C: #n = 0 - 5
A: #m
C: #e
C: $f = $undefined
CN: $no = x
A: $s $t
C: $a,b = comma
C: $ = sigil
C: # = 3
C: $p = 100%s
A: #neg
A: #last
T:not reached
--- input
typed
007
one two
-0
4x
--- output
  1 > C: $a=first
  2 > C: $a=second
  3 > A: $a
>   4 > C: #n = 0 - 5
  5 > A: #m
>   6 > C: #e
** Error: Missing or misplaced '=' in expression on line 6
  7 > C: $f = $undefined
** Error: Undefined variable: '$undefined' on line 7
  8 > CN: $no = x
  9 > A: $s $t
>  10 > C: $a,b = comma
 11 > C: $ = sigil
 12 > C: # = 3
 13 > C: $p = 100%s
 14 > A: #neg
>  15 > A: #last
> ** FATAL Error: Invalid format for numerical input!

Dump of symbol table:
\t#                    '3'
\t#e                   ''
\t#last                ''
\t#m                   '007'
\t#n                   '-5'
\t#neg                 '-0'
\t$                    ' sigil'
\t$a                   'typed'
\t$a,b                 ' comma'
\t$f                   ''
\t$p                   ' 100%s'
\t$s                   'one two'

Dump of label table:
--- status 1

=== names of 19 characters and long texts are listed whole
args: -d {prog}
--- program
C: $abcdefghijklmnopqr=text
C: #0123456789_ABCDEFG=7
A: $long
--- input
\{255:x}
--- output
  1 > C: $abcdefghijklmnopqr=text
  2 > C: #0123456789_ABCDEFG=7
  3 > A: $long
>\s
Dump of symbol table:
\t#0123456789_ABCDEFG  '7'
\t$abcdefghijklmnopqr  'text'
\t$long                '\{255:x}'

Dump of label table:
--- status 0
