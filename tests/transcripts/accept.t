# The accept instruction: its operand (a variable, nothing, or a bad name),
# the prompt, how an answer line is read from standard input (line ends,
# end of input, Ctrl-Z, NUL, over-long lines), and numeric answers.

=== a name without a sigil is reported, with no prompt and nothing read
--- program
A: name
A: (x)
A: 5
A: <=
A: $a
T:[$a]
--- input
first
--- output
** Error: Bad identifier: 'name' on line 1
** Error: Bad identifier: '(' on line 2
** Error: Bad identifier: '5' on line 3
** Error: Bad identifier: '<=' on line 4
> [first]
--- status 0

# Only the first token names the variable; with no token the answer is
# read all the same and only M: sees it.
=== an operand without a variable still reads an answer
--- program
A:
M: hello
TY:hello matched
A: $a $b
T:[$a]
T:[$b]
A:  \s
M: bye
TY:bye matched
A $c
T:[$c]
--- input
hello there
  Ann\tSmith \s
bye
no colon
--- output
> hello matched
> [  Ann\tSmith  ]
** Error: Undefined variable: '$b' on line 6
> bye matched
** Error: Badly formed instruction on line 10
> [no colon]
--- status 0

=== a false conditioner writes no prompt and leaves the answer
--- program
A: $a
M: zzz
AY: $b
M: first
TY:the answer is still first
T:$b
A: $c
T:$c
--- input
first
second
--- output
> the answer is still first
** Error: Undefined variable: '$b' on line 6
> second
--- status 0

# One answer per pass: the text as typed in brackets, then the number.
=== numeric answers keep their text and wrap their number
--- program
*NEXT
A: #n
C: #m = #n
T:[#n] #m
C: #i = #i + 1
J(#i < 14): *NEXT
--- input
42
-7
007
-0
32767
32768
65535
65536
-32768
-32769

-
\{30:9}
\{28:0}42
--- output
> [42] 42
> [-7] -7
> [007] 7
> [-0] 0
> [32767] 32767
> [32768] -32768
> [65535] -1
> [65536] 0
> [-32768] -32768
> [-32769] 32767
> [] 0
> [-] 0
> [\{30:9}] -1
> [\{28:0}42] 42
--- status 0

# Rejected numeric answers, one per case: the run ends at once.
=== numeric answer with a leading blank
--- program
A: #n
T:not reached
--- input
 42
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer with a trailing blank
--- program
A: #n
T:not reached
--- input
42\s
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer with a plus sign
--- program
A: #n
T:not reached
--- input
+42
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer with a decimal point
--- program
A: #n
T:not reached
--- input
4.2
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer with two minus signs
--- program
A: #n
T:not reached
--- input
--4
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer with a minus sign behind the digits
--- program
A: #n
T:not reached
--- input
4-
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

=== numeric answer that is a word
--- program
A: #n
T:not reached
--- input
many
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

# With no line feed behind it the carriage return is part of the answer.
=== numeric answer ending in a carriage return at the end of input
--- program
A: #n
T:not reached
--- input
42\r\
--- output
> ** FATAL Error: Invalid format for numerical input!
--- status 1

# The variable exists before the prompt, so the dump lists the new #m empty.
=== a rejected numeric answer leaves a new variable empty in the dump
args: -d {prog}
--- program
A: #n
A: #m
T:not reached
--- input
42
4x
--- output
  1 > A: #n
>   2 > A: #m
> ** FATAL Error: Invalid format for numerical input!

Dump of symbol table:
\t#m                   ''
\t#n                   '42'

Dump of label table:
--- status 1

=== a rejected numeric answer leaves an existing variable unchanged
args: -d {prog}
--- program
A: #n
A: #n
--- input
42
4x
--- output
  1 > A: #n
>   2 > A: #n
> ** FATAL Error: Invalid format for numerical input!

Dump of symbol table:
\t#n                   '42'

Dump of label table:
--- status 1

=== a carriage return is dropped only directly before the line feed
--- program
A: $a
A: #n
A: $b
A: $c
T:[$a] [#n] [$b] [$c]
--- input
Ann\r
42\r
B\r\r
C\rD
--- output
> > > > [Ann] [42] [B\r] [C\rD]
--- status 0

# An empty line is an empty answer. The last answer has no line feed; after
# it input is exhausted and the next A: takes the same answer again.
=== a last line without line feed, then the previous answer again
--- program
A: $a
A: $b
A: $c
A: $d
M: last
TY:the answer is still last
T:[$a] [$b] [$c] [$d]
--- input
first

last\
--- output
> > > > the answer is still last
[first] [] [last] [last]
--- status 0

=== exhausted input before any answer gives the empty answer
--- program
A: #n
C: #m = #n + 1
T:[#n] #m
--- output
> [] 1
--- status 0

=== closed standard input reads as exhausted
--- program
A: #n
C: #m = #n + 1
T:[#n] #m
--- input closed
--- output
> [] 1
--- status 0

=== exhausted input tests the previous answer again as a number
--- program
A: $a
A: #n
T:not reached
--- input
abc
--- output
> > ** FATAL Error: Invalid format for numerical input!
--- status 1

# Ctrl-Z ends standard input: "two" is an answer without line feed, and
# nothing behind the Ctrl-Z is ever read.
=== Ctrl-Z ends standard input
--- program
A: $a
A: $b
A: $c
T:[$a] [$b] [$c]
--- input
one
two\zthree
four
--- output
> > > [one] [two] [two]
--- status 0

# The answer is a text that a NUL ends; the rest of its line is passed over.
=== a NUL ends the answer and the rest of its line is dropped
--- program
A: $a
A: #n
A: $b
T:[$a] [#n] [$b]
--- input
ab\0cd
12\0x
next
--- output
> > > [ab] [12] [next]
--- status 0

# An answer holds 255 characters: the rest of a longer line is discarded,
# not read as a further answer; a line of exactly 255 is kept whole.
=== an answer line longer than 255 characters is cut
--- program
A: $a
T:$a
M: b
TN:the 256th character was cut off
A: $b
A: $c
A: $d
T:$c
T:[$b] [$d]
--- input
\{255:a}b
next
\{255:c}
end
--- output
> \{255:a}
the 256th character was cut off
> > > \{255:c}
[next] [end]
--- status 0
