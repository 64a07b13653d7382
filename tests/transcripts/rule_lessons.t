# What pilot does with the lessons of pilot-check's rules that the guide cannot show (a
# blank at the end of a line, a line of blanks, a Ctrl-Z, a NUL byte).
# tests/check/cases/rules.t checks the same lessons with pilot-check.

=== a label line with a blank at its end is not found
--- program
J: *END
T:skipped
*END\s
T:The end.
--- output
** FATAL Error: Label '*END' not found in program
--- status 1

=== a line of blanks is an unknown statement
--- program
T:one
\s\s\s
T:two
--- output
one
** Error: Unknown statement on line 2
two
--- status 0

=== nothing after a Ctrl-Z is read, a label behind it included
--- program
J: *END
\z
*END
T:The end.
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
--- output
typed
next
--- status 0
