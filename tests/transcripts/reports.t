# Error reports: the ordinary form with its line number, the fatal form that
# ends the run with status 1, arguments printed as data, and several reports
# on one line.

=== ordinary reports name the current line and the run goes on
--- program
X
A: name
THi
*L
*L
T:$nope
C: #a = (1
C: #a =
C: x
C: #a
C: #a = $s
T(1:x
T(1 >< 2):x
T:still running
--- output
** Error: Unknown statement on line 1
** Error: Bad identifier: 'name' on line 2
** Error: Badly formed instruction on line 3
Hi
** Error: Duplicate label '*L' on line 5
** Error: Undefined variable: '$nope' on line 6
** Error: Badly formed expression: parenthesis on line 7
** Error: Badly formed expression on line 8
** Error: Bad left-hand-side of expression on line 9
** Error: Missing or misplaced '=' in expression on line 10
** Error: String variable in numerical expression on line 11
** Error: Bad relational expression on line 12
** Error: Bad relational operator: '><' on line 13
still running
--- status 0

=== percent signs in arguments are printed as data
--- program
%s%n%d
A: %s%n
*%s%n%d
*%s%n%d
M: #%n%s
T(1 :%s%n 2):x
T%s%n%d
--- output
** Error: Unknown statement on line 1
** Error: Bad identifier: '%s%n' on line 2
** Error: Duplicate label '*%s%n%d' on line 4
** Error: Undefined variable: '#%n%s' on line 5
** Error: Bad relational operator: ':%s%n' on line 6
** Error: Badly formed instruction on line 7
%s%n%d
--- status 0

=== fatal label not found
--- program
J: *NOWHERE %s%n
T:not reached
--- output
** FATAL Error: Label '*NOWHERE %s%n' not found in program
--- status 1

=== fatal name too long quotes its first 19 characters
--- program
C: $%s%s%s%s%s%s%s%s%s%s%s = 1
T:not reached
--- output
** FATAL Error: Name '$%s%s%s%s%s%s%s%s%s' too long
--- status 1

=== fatal routine calls nested too deeply
--- program
*R
U: *R
T:not reached
--- output
** FATAL Error: Routine calls nested too deeply
--- status 1

=== fatal invalid numerical input
--- program
A: #n
T:not reached
--- input
12x
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== fatal divide by zero
--- program
C: #n = 1/0
T:not reached
--- output
** FATAL Error: Attempt to divide by zero!
--- status 1

=== a fatal report is followed by the trace dumps
args: -d {prog}
--- program
*START
C: $v=kept
C: #n = 5/0
T:not reached
--- output
  1 > *START
  2 > C: $v=kept
  3 > C: #n = 5/0
** FATAL Error: Attempt to divide by zero!

Dump of symbol table:
\t#n                   ''
\t$v                   'kept'

Dump of label table:
*START               at line 1
--- status 1

# Error 3 and then the instruction's own error, each naming line 3; the
# reports change neither the line number nor cond_flag.
=== two reports on one line carry the same line number
--- program
T:first
R: second
THi $nobody
:typed, the failed T left cond_flag at 1
Aname
M#nobody
X
--- output
first
** Error: Badly formed instruction on line 3
** Error: Undefined variable: '$nobody' on line 3
typed, the failed T left cond_flag at 1
** Error: Badly formed instruction on line 5
** Error: Bad identifier: 'name' on line 5
** Error: Badly formed instruction on line 6
** Error: Undefined variable: '#nobody' on line 6
** Error: Unknown statement on line 7
--- status 0
