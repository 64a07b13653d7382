# T: and continuation lines: the text after the colon typed with its variable
# references replaced, the rules of references, and long expansions.

=== type prints the text after the colon as it stands
--- program
T:
T: Hi
T:trailing  \s
T:a:b:c
T:100% %s %d %n %%
t:\ttab kept
T:ab\rcd
T:ef\r\r
--- output

 Hi
trailing  \s
a:b:c
100% %s %d %n %%
\ttab kept
ab
ef
--- status 0

# $t holds references as text, $cr a carriage return: neither is scanned again.
=== references are replaced by their texts
--- program
C: $who=Ann
C: #n = 0 - 5
C: $a=A
C: $a,b=never referenced
C: $a_1=u
C: $=D
C: $p=50%s
A: #s
A: $t
A: $cr
T:Hello $who, $who's $who.x $who$who!
T:#n and #s
T:[$t]
T:$a,b $a_1! US$ $$
T:$who\xE9 $p %d
T:[$cr]
C: #e
T:[#e]
--- input
007
$who #n
x\ry
--- output
> > > Hello Ann, Ann's Ann.x AnnAnn!
-5 and 007
[$who #n]
A,b u! USD DD
Ann\xE9 50%s %d
[x\ry]
** Error: Missing or misplaced '=' in expression on line 17
[]
--- status 0

=== an undefined reference reports error 11 and types nothing
--- program
C: $who=Ann
T:price $5
T:item #1
T:$Who
T:$who and $nobody
T:a lone $ sign
T:ends with #
T:$who, $x1 and $x2
T:$\xE9 is no name character
:typed, cond_flag stays 1
TN:$nobody is not looked up
:not typed
--- output
** Error: Undefined variable: '$5' on line 2
** Error: Undefined variable: '#1' on line 3
** Error: Undefined variable: '$Who' on line 4
** Error: Undefined variable: '$nobody' on line 5
** Error: Undefined variable: '$' on line 6
** Error: Undefined variable: '#' on line 7
** Error: Undefined variable: '$x1' on line 8
** Error: Undefined variable: '$' on line 9
typed, cond_flag stays 1
--- status 0

=== continuation lines are typed while cond_flag is 1
--- program
:before any condition
C: $who=Ann
:continued after C
  \t:  indented
:Yes is text
:No is text
:(1=2) is text
:
:Hi $who
:$nobody
:still 1 after an undefined reference
TN:false
:not typed
:not typed either
M: zz
:after M without conditioner
MY: zz
:not typed after a false M
TN:typed, N is true now
:  and continued
--- output
continued after C
  indented
Yes is text
No is text
(1=2) is text

Hi Ann
** Error: Undefined variable: '$nobody' on line 10
still 1 after an undefined reference
after M without conditioner
typed, N is true now
  and continued
--- status 0

=== a continuation after a Y instruction follows match_flag
--- program
A: $ans
M: yes
TY:Right!
:Well done
M: no
TY:Right!
:Well done
TN:Wrong.
:Try again
--- input
yes
--- output
> Right!
Well done
Wrong.
Try again
--- status 0

=== continuation lines of 255 characters are typed whole
--- program
M: zz
T:x
:\{254:c}
 \t:\{252:d}
--- output
x
\{254:c}
\{252:d}
--- status 0

# The last line has 255 characters: 126 references of 255 characters each.
=== long expansions are printed whole
--- program
A: $x
C: $y=$x$x
T:$x$x$x$x
:$x$x
T:[$y]
T:\{126:$x}!
--- input
\{255:x}
--- output
> \{1020:x}
\{510:x}
[\{255:x}]
\{32130:x}!
--- status 0

=== a reference of more than 19 characters names no variable
--- program
C: $abcdefghijklmnopqr=nineteen
T:$abcdefghijklmnopqr!
T:$abcdefghijklmnopqrs
T:$abcdefghijklmnopqr_
T:ok $abcdefghijklmnopqr $abcdefghijklmnopqrstuvwxyz
T:$\{252:a}
--- output
nineteen!
** Error: Undefined variable: '$abcdefghijklmnopqrs' on line 3
** Error: Undefined variable: '$abcdefghijklmnopqr_' on line 4
** Error: Undefined variable: '$abcdefghijklmnopqrstuvwxyz' on line 5
** Error: Undefined variable: '$\{252:a}' on line 6
--- status 0
