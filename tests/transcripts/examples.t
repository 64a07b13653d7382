# The example lesson examples/capitals.pil run with scripted answers.
# Every '--- program' section below is a copy of that file and must stay
# identical to it: change the lesson and these copies together.

=== capitals lesson answered right at once
--- program
R: A short lesson: one question, keyword matching, retries and a score.
T:Hello! What is your name?
A: $NAME
T:Welcome, $NAME. Let us talk about capitals.
*QUESTION
C: #TRIES = #TRIES + 1
T:What is the capital of France?
A:
M: Paris paris PARIS
JY: *RIGHT
T:Not quite. Think of the Eiffel Tower.
J(#TRIES < 3): *QUESTION
T:It is Paris.
J: *DONE
*RIGHT
T:Right, $NAME!
T(#TRIES > 1):You needed #TRIES tries.
*DONE
U: *SCORE
T:Goodbye, $NAME.
E:
R: The routine that reports the score.
*SCORE
C: #POINTS = 0
C(#TRIES < 3): #POINTS = 12 - 4 * #TRIES
T(#POINTS > 0):You earned #POINTS points.
:Well done.
T(#POINTS = 0):No points this time, but now you know.
E:
--- input
Ann
Paris
--- output
Hello! What is your name?
> Welcome, Ann. Let us talk about capitals.
What is the capital of France?
> Right, Ann!
You earned 8 points.
Well done.
Goodbye, Ann.
--- status 0

=== capitals lesson answered right on the second try
--- program
R: A short lesson: one question, keyword matching, retries and a score.
T:Hello! What is your name?
A: $NAME
T:Welcome, $NAME. Let us talk about capitals.
*QUESTION
C: #TRIES = #TRIES + 1
T:What is the capital of France?
A:
M: Paris paris PARIS
JY: *RIGHT
T:Not quite. Think of the Eiffel Tower.
J(#TRIES < 3): *QUESTION
T:It is Paris.
J: *DONE
*RIGHT
T:Right, $NAME!
T(#TRIES > 1):You needed #TRIES tries.
*DONE
U: *SCORE
T:Goodbye, $NAME.
E:
R: The routine that reports the score.
*SCORE
C: #POINTS = 0
C(#TRIES < 3): #POINTS = 12 - 4 * #TRIES
T(#POINTS > 0):You earned #POINTS points.
:Well done.
T(#POINTS = 0):No points this time, but now you know.
E:
--- input
Bob
London
paris
--- output
Hello! What is your name?
> Welcome, Bob. Let us talk about capitals.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Right, Bob!
You needed 2 tries.
You earned 4 points.
Well done.
Goodbye, Bob.
--- status 0

=== capitals lesson answered wrong three times
--- program
R: A short lesson: one question, keyword matching, retries and a score.
T:Hello! What is your name?
A: $NAME
T:Welcome, $NAME. Let us talk about capitals.
*QUESTION
C: #TRIES = #TRIES + 1
T:What is the capital of France?
A:
M: Paris paris PARIS
JY: *RIGHT
T:Not quite. Think of the Eiffel Tower.
J(#TRIES < 3): *QUESTION
T:It is Paris.
J: *DONE
*RIGHT
T:Right, $NAME!
T(#TRIES > 1):You needed #TRIES tries.
*DONE
U: *SCORE
T:Goodbye, $NAME.
E:
R: The routine that reports the score.
*SCORE
C: #POINTS = 0
C(#TRIES < 3): #POINTS = 12 - 4 * #TRIES
T(#POINTS > 0):You earned #POINTS points.
:Well done.
T(#POINTS = 0):No points this time, but now you know.
E:
--- input
Cy
Rome
Berlin
Madrid
--- output
Hello! What is your name?
> Welcome, Cy. Let us talk about capitals.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
It is Paris.
No points this time, but now you know.
Goodbye, Cy.
--- status 0
