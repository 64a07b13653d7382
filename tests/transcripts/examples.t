# The example lesson of the README, examples/capitals.pil, run with scripted answers.

=== capitals lesson answered right at once
--- program file examples/capitals.pil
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
--- program file examples/capitals.pil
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
--- program file examples/capitals.pil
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
