# Integer expressions as the C: instruction evaluates them: precedence and
# order, 16-bit wrapping, truncating division, the number of a token, unary
# minus, the per-line error latch, division by zero, deep parentheses.

=== worked examples that give a value
--- program
C:#A=41
C:#R=2+3*4
T:2+3*4 = #R
C:#R=(2+3)*4
T:(2+3)*4 = #R
C:#R=10-4-3
T:10-4-3 = #R
C:#R=100/7*7
T:100/7*7 = #R
C:#R=8/2/2
T:8/2/2 = #R
C:#R=-7/2
T:-7/2 = #R
C:#R=#A+1
T:#A+1 = #R
C:#R=-#A
T:-#A = #R
C:#R=32767+1
T:32767+1 = #R
C:#R=-32768-1
T:-32768-1 = #R
C:#R=12abc+1
T:12abc+1 = #R
C:#R=)
T:) = #R
--- output
2+3*4 = 14
(2+3)*4 = 20
10-4-3 = 3
100/7*7 = 98
8/2/2 = 2
-7/2 = -3
41+1 = 42
-41 = 0
32767+1 = -32768
-32768-1 = 32767
12abc+1 = 13
) = 0
--- status 0

=== worked examples that are rejected report one error each and assign nothing
--- program
C:#R=7
C:#R=
C:#R=1 2
C:#R=(1+2
C:#R=(1 2)
C:#R=-(1)
C:#R=+3
C:#R=5-
C:#R=$X+1
C:#R=#B*2
C:#R=$X+#B
C:#R=$X/0
T:#R
--- output
** Error: Badly formed expression on line 2
** Error: Badly formed expression: parenthesis on line 3
** Error: Badly formed expression: parenthesis on line 4
** Error: Badly formed expression on line 5
** Error: Badly formed expression: parenthesis on line 6
** Error: Badly formed expression: parenthesis on line 7
** Error: Badly formed expression on line 8
** Error: String variable in numerical expression on line 9
** Error: Undefined variable: '#B' on line 10
** Error: String variable in numerical expression on line 11
** Error: String variable in numerical expression on line 12
7
--- status 0

=== only the first expression error of a line is reported
--- program
C:#R=1
C:#R=#B+$X
C:#R=#B*2+5/0
C:#R=(1 2/0)
C:#R=$X*$Y+#B
T:#R
--- output
** Error: Undefined variable: '#B' on line 2
** Error: Undefined variable: '#B' on line 3
** Error: Badly formed expression on line 4
** Error: String variable in numerical expression on line 5
1
--- status 0

=== wrapping and truncation
--- program
C:#R=256*256
T:256*256 = #R
C:#R=128*256
T:128*256 = #R
C:#R=300*300
T:300*300 = #R
C:#R=200*-200
T:200*-200 = #R
C:#R=0-32768
T:0-32768 = #R
C:#R=-32768/-1
T:-32768/-1 = #R
C:#R=-32768/2
T:-32768/2 = #R
C:#R=7/2
T:7/2 = #R
C:#R=7/-2
T:7/-2 = #R
C:#R=-7/-2
T:-7/-2 = #R
C:#R=-1/2
T:-1/2 = #R
C:#R=1/3*3
T:1/3*3 = #R
--- output
256*256 = 0
128*256 = -32768
300*300 = 24464
200*-200 = 25536
0-32768 = -32768
-32768/-1 = -32768
-32768/2 = -16384
7/2 = 3
7/-2 = -3
-7/-2 = 3
-1/2 = 0
1/3*3 = 0
--- status 0

=== the number of a token is its leading digits modulo 65536
--- program
C:#R=12
T:12 = #R
C:#R=007
T:007 = #R
C:#R=12abc
T:12abc = #R
C:#R=1.9
T:1.9 = #R
C:#R=abc
T:abc = #R
C:#R=32767
T:32767 = #R
C:#R=32768
T:32768 = #R
C:#R=65535
T:65535 = #R
C:#R=65536
T:65536 = #R
C:#R=99999
T:99999 = #R
C:#R=9999999999999999998
T:9999999999999999998 = #R
C:#R=1.9*2
T:1.9*2 = #R
C:#R=x5+1
T:x5+1 = #R
C:#R=1+)
T:1+) = #R
C:#R=3+>
T:3+> = #R
C:#R=4*<>
T:4*<> = #R
--- output
12 = 12
007 = 7
12abc = 12
1.9 = 1
abc = 0
32767 = 32767
32768 = -32768
65535 = -1
65536 = 0
99999 = -31073
9999999999999999998 = -2
1.9*2 = 2
x5+1 = 1
1+) = 1
3+> = 3
4*<> = 0
--- status 0

=== unary minus negates the very next token read as a number
--- program
C:#A=41
C:#R=-5
T:-5 = #R
C:#R=- 5
T:- 5 = #R
C:#R=2*-3
T:2*-3 = #R
C:#R=5--3
T:5--3 = #R
C:#R=-32768
T:-32768 = #R
C:#R=-65535
T:-65535 = #R
C:#R=-1.5
T:-1.5 = #R
C:#R=-#A+1
T:-#A+1 = #R
C:#R=-#Q
T:-Q = #R
C:#R=--5
C:#R=-
C:#R=2*-
T:#R
--- output
-5 = -5
- 5 = -5
2*-3 = -6
5--3 = 8
-32768 = -32768
-65535 = 1
-1.5 = -1
-41+1 = 1
-Q = 0
** Error: Badly formed expression: parenthesis on line 20
** Error: Badly formed expression on line 21
** Error: Badly formed expression on line 22
0
--- status 0

=== division by zero as the first error of a line ends the run
--- program
T:before
C:#R=5/0
T:not reached
--- output
before
** FATAL Error: Attempt to divide by zero!
--- status 1

=== division by a variable holding zero ends the run after the dumps
args: -d {prog}
--- program
C:#Z=0
C:#R=1/#Z
T:not reached
--- output
  1 > C:#Z=0
  2 > C:#R=1/#Z
** FATAL Error: Attempt to divide by zero!

Dump of symbol table:
\t#R                   ''
\t#Z                   '0'

Dump of label table:
--- status 1

=== parentheses nest as deep as a line allows
--- program
C:#R=5
C:#R=\{124:(}7\{124:)}
T:#R
C:#R=\{250:(}
T:#R
--- output
7
** Error: Badly formed expression on line 4
7
--- status 0
