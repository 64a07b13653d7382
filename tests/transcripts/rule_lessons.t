# The lessons of pilot-check's rules whose bytes the guide cannot show (a blank at the end of
# a line, a line of blanks, a byte order mark, a Ctrl-Z, a NUL byte): what pilot-check finds
# in each, for what pilot does there.

=== a label line with a blank at its end is not found
--- program
J: *END
T:skipped
*END\s
T:The end.
--- check status=1
{prog}:1:3: error: no label line is named `*END`: pilot ends the lesson here with `Label '*END' not found in program` [label-not-found]
    1 | J: *END
      |   ^~~~~
{prog}:3:1: note: the label is here, with a blank at its end: its name is `*END `
{prog}:2:1: warning: this line is never run [unreachable]
    2 | T:skipped
      | ^~~~~~~~~
{prog}:1:1: note: the `J:` above always jumps away
{prog}:3:5: warning: this label line ends in a blank, which belongs to its name: `J: *END` does not reach it [label-trailing-blank]
    3 | *END\s
      |     ^
1 error, 2 warnings
--- output
** FATAL Error: Label '*END' not found in program
--- status 1

=== a line of blanks is an unknown statement
--- program
T:one
\s\s\s
T:two
--- check status=1
{prog}:2:1: error: this line holds only blanks: pilot reports `Unknown statement` for it [unknown-statement]
    2 |\s\s\s\s
      | ^~~
{prog}:2:1: note: make the line empty
1 error
--- output
one
** Error: Unknown statement on line 2
two
--- status 0

=== a byte order mark is passed over, as pilot passes over it
--- program
\xEF\xBB\xBFT:Hello.
J:*END
--- check status=1
{prog}:2:3: error: no label line is named `END`: pilot ends the lesson here with `Label 'END' not found in program` [label-not-found]
    2 | J:*END
      |   ^~~~
{prog}:2:3: note: the name begins one character after the colon, so the `*` is not part of it: write a blank between them
1 error
--- output
Hello.
** FATAL Error: Label 'END' not found in program
--- status 1

=== nothing after a Ctrl-Z is read, a label behind it included
--- program
J: *END
\z
*END
T:The end.
--- check status=1
{prog}:1:3: error: no label line is named `*END`: pilot ends the lesson here with `Label '*END' not found in program` [label-not-found]
    1 | J: *END
      |   ^~~~~
{prog}:3:1: note: the label line `*END` is here, after the Ctrl-Z at line 2, where pilot stops reading the lesson
{prog}:2:1: warning: pilot stops reading the lesson at this Ctrl-Z character: the lines after it are never read [ctrl-z]
    2 |\s
      | ^
{prog}:3:1: note: the first line after it
1 error, 1 warning
--- output
** FATAL Error: Label '*END' not found in program
--- status 1

=== a NUL byte ends its line
--- program
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
R: \{247:x}
T:typed\0 and this is not
T:next
--- check
{prog}:33:8: warning: pilot ends this line at the NUL byte here: the rest of the line is never read [nul-byte]
   33 | T:typed
      |        ^
1 warning
--- output
typed
next
--- status 0
