# Loops: lines run again are kept with their statement cut once. Whatever a pass can or
# cannot take from a plan, every pass prints what the first one would.

=== a loop's lines run again: computes and relations of every kind, planned or not
--- program
C: #I = 0
C: #W = 1
*LOOP
C: #I = #I + 1
c: #W = #W * 7 + #I / 2 - 3
C(#I < 3): #A = #A + 100
C(#I = 2): #B = 5
J(#I <> 4): *SKIP
T:four at #W
*SKIP
C(#I >= 5) : #C = #C + 1
J(#I => 6): *OUT
J(#I<=5): *LOOP
*OUT
T:#I #W #A #B #C
--- output
four at 1259
6 -3852 200 5 2
--- status 0

=== the same loop traced
args: -d {prog}
--- program
C: #I = 0
C: #W = 1
*LOOP
C: #I = #I + 1
c: #W = #W * 7 + #I / 2 - 3
C(#I < 3): #A = #A + 100
C(#I = 2): #B = 5
J(#I <> 4): *SKIP
T:four at #W
*SKIP
C(#I >= 5) : #C = #C + 1
J(#I => 6): *OUT
J(#I<=5): *LOOP
*OUT
T:#I #W #A #B #C
--- output
  1 > C: #I = 0
  2 > C: #W = 1
  3 > *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
\tget_to_label(*SKIP)
9 >> T:four at #W
10 >> *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
 13 > J(#I<=5): *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
 13 > J(#I<=5): *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
 13 > J(#I<=5): *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
  9 > T:four at #W
four at 1259
 10 > *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
 13 > J(#I<=5): *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
 13 > J(#I<=5): *LOOP
  4 > C: #I = #I + 1
  5 > c: #W = #W * 7 + #I / 2 - 3
  6 > C(#I < 3): #A = #A + 100
  7 > C(#I = 2): #B = 5
  8 > J(#I <> 4): *SKIP
 11 > C(#I >= 5) : #C = #C + 1
 12 > J(#I => 6): *OUT
\tget_to_label(*OUT)
13 >> J(#I<=5): *LOOP
14 >> *OUT
 15 > T:#I #W #A #B #C
6 -3852 200 5 2

Dump of symbol table:
\t#A                   '200'
\t#B                   '5'
\t#C                   '2'
\t#I                   '6'
\t#W                   '-3852'

Dump of label table:
*LOOP                at line 3
*SKIP                at line 10
*OUT                 at line 14
--- status 0

=== a kept line that cannot be planned yet, and a division by zero on a later pass
--- program
C: #D = 3
*LOOP
C: #Q = 60 / #D
T:#D gives #Q
J(#Q < 40 / #D): *LOOP
C: #N = #N + 1 + #LATER
C: #LATER = 10
C: #D = #D - 1
J(#D > -2): *LOOP
--- output
3 gives 20
** Error: Undefined variable: '#LATER' on line 6
2 gives 30
1 gives 60
** FATAL Error: Attempt to divide by zero!
--- status 1

=== a division by zero in a kept relation
--- program
C: #D = 3
*LOOP
C: #D = #D - 1
J(10 / #D > 0): *LOOP
T:not reached
--- output
** FATAL Error: Attempt to divide by zero!
--- status 1

=== a routine called from a loop, traced
args: -d {prog}
--- program
*LOOP
U: *COUNT
J(#N < 3): *LOOP
T:counted #N
E:
*COUNT
C: #N = #N + 1
E:
--- output
  1 > *LOOP
  2 > U: *COUNT
\tget_to_label(*COUNT)
3 >> J(#N < 3): *LOOP
4 >> T:counted #N
5 >> E:
6 >> *COUNT
  7 > C: #N = #N + 1
  8 > E:
  3 > J(#N < 3): *LOOP
  2 > U: *COUNT
  7 > C: #N = #N + 1
  8 > E:
  3 > J(#N < 3): *LOOP
  2 > U: *COUNT
  7 > C: #N = #N + 1
  8 > E:
  3 > J(#N < 3): *LOOP
  4 > T:counted #N
counted 3
  5 > E:

Dump of symbol table:
\t#N                   '3'

Dump of label table:
*LOOP                at line 1
*COUNT               at line 6
--- status 0
