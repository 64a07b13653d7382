# The match instruction: keywords searched in the last answer, keywords
# taken from variables, the match flag it leaves for the Y and N
# conditioners, and continuation lines after a match.

=== a keyword is found anywhere in the answer, case counts
--- program
A:
M: no
TY:no yes
TN:no no
M: NO
TY:NO yes
TN:NO no
M: known
TY:known yes
TN:known no
M: w
TY:w yes
TN:w no
A:
M: ab
TY:ab yes
TN:ab no
--- input
I know
aab
--- output
> no yes
NO no
known no
w yes
> ab yes
--- status 0

=== the first keyword found ends the search
--- program
A:
M: yes no
TY:the second keyword matched
M: no $nothing
TY:the search ended before the undefined variable
M: zzz $nothing
TN:the result of zzz is kept
M: no
M: $5
TY:the flag is kept
M: $
TY:the flag is kept
A:
M: yes no
TN:neither keyword matched
--- input
no
maybe
--- output
> the second keyword matched
the search ended before the undefined variable
** Error: Undefined variable: '$nothing' on line 6
the result of zzz is kept
** Error: Undefined variable: '$5' on line 9
the flag is kept
** Error: Undefined variable: '$' on line 11
the flag is kept
> neither keyword matched
--- status 0

=== no keyword leaves the flag, and before any answer the answer is empty
--- program
M:
TY:no keyword keeps the first flag 1
M: x
TN:the empty answer holds no x
M:  \s
TY:not typed
TN:no keyword keeps flag 0
--- output
no keyword keeps the first flag 1
the empty answer holds no x
no keyword keeps flag 0
--- status 0

# A keyword variable stands for its whole text: blanks included, longer than
# a written keyword may be, the answer as typed for a numeric variable, and
# nothing at all for an empty text.
=== a variable keyword searches for the variable's text
--- program
C: $e =
A:
M: $e
TY:not typed
TN:an empty text is not found in the empty answer
C: $k=hello wonderful world
C: #c = 5
A: #n
A:
M: $k
TY:hello wonderful world matched
M: #n
TN:007 is not in the answer
A:
M: #n
TY:007 matched
M: #c
TY:5 matched
M: $e
TN:an empty text is never found
--- input

007
say hello wonderful world 7
a5 x007y
--- output
> an empty text is not found in the empty answer
> > hello wonderful world matched
007 is not in the answer
> 007 matched
5 matched
an empty text is never found
--- status 0

=== commas, quotes and colons belong to a keyword, operators split it
--- program
A:
M: yes,no
TN:yes,no is one keyword
M: a:yes
TN:a:yes is one keyword
A:
M: well-done
TY:the - of well-done matched
A:
M: well-done
TY:well matched
A:
M: don't
TN:don't is one keyword
--- input
yes
x-y
well
don
--- output
> yes,no is one keyword
a:yes is one keyword
> the - of well-done matched
> well matched
> don't is one keyword
--- status 0

=== a doubled equals sign is two keywords, <> is one
--- program
A:
M: ==
TY:= matched
A:
M: <>
TN:<> is one keyword
A:
M: <>
TY:<> matched
--- input
a=b
<
a<>b
--- output
> = matched
> <> is one keyword
> <> matched
--- status 0

# M: sets the condition flag like any instruction, so a continuation line
# behind it is typed when M: itself was carried out, whatever it found.
=== conditioners and continuation lines after a match
--- program
A:
M: no
:typed after a match that found nothing
TY:not typed
MY: yes
:not typed after a skipped match
TN:the skipped match left flag 0
MN: yes
:typed after a match carried out
TY:the match found yes
TY:Right!
:Well done
M: nope
TY:Right!
:Well done
TN:Wrong.
:Try again
--- input
yes
--- output
> typed after a match that found nothing
the skipped match left flag 0
typed after a match carried out
the match found yes
Right!
Well done
Wrong.
Try again
--- status 0
