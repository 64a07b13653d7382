# Conditioners in parentheses: the split into left side, operator and right
# side, every operator, signed comparison, the errors that make a condition
# false, and a text behind the colon that is a long word.

=== worked examples that evaluate cleanly
--- program
C:#A=9
T(#A+1 >= 10):row 1 true
T(#A):row 2 true
T(#A - 9):row 3 false
T(#A <> 9):row 4 false
T(#A =< 10):row 5 false
T(#A>-5):row 6 true
T(5 < (#A+1)*2):row 7 true
T(1 2 > 3):row 8 true
T(#A>55 :row 9 true
C:#A=0
T(#A):row 2 false when zero
T(#A - 9):row 3 true when zero
--- output
row 1 true
row 2 true
row 6 true
row 7 true
row 8 true
row 9 true
row 3 true when zero
--- status 0

=== worked examples that report an error are false
--- program
C:#A=9
T(#A == 9):x
T(#A >< 9):x
T((#A+1)>5):x
T(#A > ):x
T(#A > :x
T(#A>5:x
T($S = 1):x
T(#A:x
T:still running
--- output
** Error: Badly formed expression: parenthesis on line 2
** Error: Bad relational operator: '><' on line 3
** Error: Badly formed expression on line 4
** Error: Badly formed expression on line 5
** Error: Badly formed expression on line 6
** Error: Bad relational expression on line 7
** Error: String variable in numerical expression on line 8
** Error: Bad relational expression on line 9
still running
--- status 0

=== every operator
--- program
T(3 < 4):lt 3 4
T(4 < 4):lt 4 4
T(-1 < 1):lt -1 1
T(4 <= 4):le 4 4
T(5 <= 4):le 5 4
T(3 <> 4):ne 3 4
T(4 <> 4):ne 4 4
T(4 = 4):eq 4 4
T(3 = 4):eq 3 4
T(4 =< 4):eq< 4 4
T(3 =< 4):eq< 3 4
T(4 => 4):eq> 4 4
T(5 => 4):eq> 5 4
T(5 > 4):gt 5 4
T(4 > 4):gt 4 4
T(4 >= 4):ge 4 4
T(3 >= 4):ge 3 4
--- output
lt 3 4
lt -1 1
le 4 4
ne 3 4
eq 4 4
eq< 4 4
eq> 4 4
gt 5 4
ge 4 4
--- status 0

=== the right side loses its last character and ends at a colon word
--- program
C:#A=9
T(#A>5):a
T(#A>5) :b
T(#A = 99 :c
T(#A = 9x):d
T(#A = 9) :e
--- output
a
b
c
d
e
--- status 0

=== comparison is signed after wrapping
--- program
C:#A=32767
T(#A+1 > 0):wrong
T(#A+1 < 0):wrapped below zero
T(#A > #A+1):greater than its successor
--- output
wrapped below zero
greater than its successor
--- status 0

=== an expression error makes a condition false and a later division silent
--- program
T(#B = 1/0):x
T(1 = $S/0):y
T(#B):z
T:still running
--- output
** Error: Undefined variable: '#B' on line 1
** Error: String variable in numerical expression on line 2
** Error: Undefined variable: '#B' on line 3
still running
--- status 0

=== division by zero in a condition ends the run
--- program
T(1 = 1/0):x
T:not reached
--- output
** FATAL Error: Attempt to divide by zero!
--- status 1

=== a word beginning with a colon as operator is rejected
--- program
T(9 :op 99):x
T(9 :abcdefghijklmnopqrstuvwxyz 99):x
T(9 :x)
--- output
** Error: Bad relational operator: ':op' on line 1
** Error: Bad relational operator: ':abcdefghijklmnopqr' on line 2
** Error: Bad relational expression on line 3
--- status 0

=== a long word behind the colon of a condition is typed
--- program
C:#A=1
T(#A=1):Congratulations!!!!
C:#A=0
T(#A=1):Congratulations!!!!
T(#A=0):Congratulations!!!! again
T(1) abcdefghijklmnopqrstuvwxyz:without operator
--- output
Congratulations!!!!
Congratulations!!!! again
without operator
--- status 0

=== a long word on the left of a condition ends the run
--- program
T(abcdefghijklmnopqrst = 1):x
T:not reached
--- output
** FATAL Error: Name 'abcdefghijklmnopqrs' too long
--- status 1

=== a long word between the parenthesis and the colon ends the run
--- program
T(1 = 1) abcdefghijklmnopqrst:x
T:not reached
--- output
** FATAL Error: Name 'abcdefghijklmnopqrs' too long
--- status 1

=== a long word spared in the condition still ends the run in the instruction
--- program
C(1=1):$abcdefghijklmnopqrstuvwxyz=1
T:not reached
--- output
** FATAL Error: Name '$abcdefghijklmnopqr' too long
--- status 1
