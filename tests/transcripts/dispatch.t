# How a line finds its instruction: the letter in either case after blanks and
# tabs, the one-character conditioner, the colon, unknown statements, and what
# each kind of line does to cond_flag.

=== lower-case instruction letters
--- program
t:typed
c: $v=set
a: $w
m: zz
tN:no zz in the answer
tY:not typed
u: *SUB
j: *END
*SUB
t:in the routine
e:
*END
r: a remark
t:$v $w
e:
t:not reached
--- input
an answer
--- output
typed
> no zz in the answer
in the routine
set an answer
--- status 0

=== blanks and tabs before the letter are skipped
args: -d {prog}
--- program
   T:three blanks
\t\tT:two tabs
 \t t:mixed
  \t*INDENTED
\x0cT:a form feed is not skipped
--- output
  1 >    T:three blanks
three blanks
  2 > \t\tT:two tabs
two tabs
  3 >  \t t:mixed
mixed
  4 >   \t*INDENTED
  5 > \x0cT:a form feed is not skipped
** Error: Unknown statement on line 5

Dump of symbol table:

Dump of label table:
  \t*INDENTED         at line 4
--- status 0

=== Y and N test match_flag which starts at 1
--- program
TY:Y before any match
TN:N before any match
M: zz
TY:Y after a failed match
TN:N after a failed match
--- output
Y before any match
N after a failed match
--- status 0

# The same lines twice: first with match_flag 1, then with match_flag 0.
=== only the character right after the letter is the conditioner
--- program
T Y:blank Y
T N:blank N
Ty:lower y
Tn:lower n
TYPE:TYPE
TNOW:TNOW
TYes, junk:Y junk
TN junk:N junk
T:a:b
M: zz
T Y:blank Y
T N:blank N
Ty:lower y
Tn:lower n
TYPE:TYPE
TNOW:TNOW
TYes, junk:Y junk
TN junk:N junk
--- output
blank Y
blank N
lower y
lower n
TYPE
Y junk
a:b
blank Y
blank N
lower y
lower n
TNOW
N junk
--- status 0

=== a parenthesis begins a relational conditioner
--- program
T(2>1):true
T(1>2):false
--- output
true
--- status 0

=== unknown statements report error 1 and leave cond_flag alone
--- program
T:cond_flag is 1
X:upper x
:typed after X
x:lower x
1T:a digit
:typed after a digit
TN:cond_flag is 0
B:x
\xD4:T plus 128
\xF4:t plus 128
\xD2
\xAA
\xBA
\x80
\xFF
%s%n%d
#x
$x
(
_
\x0c
:not typed
--- output
cond_flag is 1
** Error: Unknown statement on line 2
typed after X
** Error: Unknown statement on line 4
** Error: Unknown statement on line 5
typed after a digit
** Error: Unknown statement on line 8
** Error: Unknown statement on line 9
** Error: Unknown statement on line 10
** Error: Unknown statement on line 11
** Error: Unknown statement on line 12
** Error: Unknown statement on line 13
** Error: Unknown statement on line 14
** Error: Unknown statement on line 15
** Error: Unknown statement on line 16
** Error: Unknown statement on line 17
** Error: Unknown statement on line 18
** Error: Unknown statement on line 19
** Error: Unknown statement on line 20
** Error: Unknown statement on line 21
--- status 0

=== lines of blanks and tabs alone are unknown statements
--- program
T:start
  \s
\t
 \t \t
:typed, cond_flag still 1
--- output
start
** Error: Unknown statement on line 2
** Error: Unknown statement on line 3
** Error: Unknown statement on line 4
typed, cond_flag still 1
--- status 0

# Error 3, then the instruction runs on its whole operand whatever its
# conditioner: match_flag is 0 here, and J, C, A, M and E act too.
=== an operand without a colon reports error 3 and is carried out
--- program
M: zz
TYHello
T(1=2)Hi
:typed, cond_flag is 1
C$v=x
A$w
T:$v $w
Min
TY:the keyword was found
J *SKIP
T:skipped
*SKIP
R no error for a remark
E
T:not reached
--- input
in
--- output
** Error: Badly formed instruction on line 2
YHello
** Error: Badly formed instruction on line 3
(1=2)Hi
typed, cond_flag is 1
** Error: Badly formed instruction on line 5
** Error: Badly formed instruction on line 6
> x in
** Error: Badly formed instruction on line 8
the keyword was found
** Error: Badly formed instruction on line 10
** Error: Badly formed instruction on line 14
--- status 0

# Each letter alone: error 3, then the instruction runs on an empty operand;
# J then searches for the empty label name.
=== a bare instruction letter
--- program
T
C
A
M
R
J
T:not reached
--- input
x
--- output
** Error: Badly formed instruction on line 1

** Error: Badly formed instruction on line 2
** Error: Bad left-hand-side of expression on line 2
** Error: Badly formed instruction on line 3
> ** Error: Badly formed instruction on line 4
** Error: Badly formed instruction on line 6
** FATAL Error: Label '' not found in program
--- status 1

=== remarks labels and empty lines leave cond_flag alone
--- program
TN:not typed
R: remark
Remark without a colon
r
*LABEL

:not typed after R, a label and an empty line
T:typed
R
*L2

:typed after R, a label and an empty line
--- output
typed
typed after R, a label and an empty line
--- status 0

# match_flag is 0 after the first line, so every Y conditioner is false.
=== every instruction stores its condition in cond_flag
--- program
M: zz
:after M
CY: $x = 1
:after a false C
C: $x = 1
:after C
AY: $a
:after a false A
JY: *NOWHERE
:after a false J
UY: *NOWHERE
:after a false U
EY:
:after a false E
MY: zz
:after a false M
T:end
--- output
after M
after C
end
--- status 0

=== the expression error latch is cleared before every line
--- program
C: #a = $s
C: #b = $s + $t
--- output
** Error: String variable in numerical expression on line 1
** Error: String variable in numerical expression on line 2
--- status 0
