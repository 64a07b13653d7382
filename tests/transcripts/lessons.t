# The lessons in examples/, run as they stand in the repository, with
# scripted answers: good runs, runs with mistakes, and runs whose answers
# run out early (every retry loop must still come to an end).

# examples/capitals.pil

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

=== capitals right on the third try earns no points
--- program file examples/capitals.pil
--- input
Dee
Rome
Lyon
PARIS
--- output
Hello! What is your name?
> Welcome, Dee. Let us talk about capitals.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Right, Dee!
You needed 3 tries.
No points this time, but now you know.
Goodbye, Dee.
--- status 0

=== capitals takes no answer that says not
--- program file examples/capitals.pil
--- input
Eve
not Paris
Paris
--- output
Hello! What is your name?
> Welcome, Eve. Let us talk about capitals.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Right, Eve!
You needed 2 tries.
You earned 4 points.
Well done.
Goodbye, Eve.
--- status 0

=== capitals with answers running out after the name
--- program file examples/capitals.pil
--- input
Ann
--- output
Hello! What is your name?
> Welcome, Ann. Let us talk about capitals.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
What is the capital of France?
> Not quite. Think of the Eiffel Tower.
It is Paris.
No points this time, but now you know.
Goodbye, Ann.
--- status 0

# examples/vocabulary.pil

=== vocabulary all known at once
--- program file examples/vocabulary.pil
--- input
house
a Dog
the book
Apples
--- output
Bonjour! Translate each French word into English.
What is "la maison" in English?
> Correct!
What is "le chien" in English?
> Correct!
What is "le livre" in English?
> Correct!
What is "la pomme" in English?
> Correct!
You knew 4 of 4 words.
Parfait!
--- status 0

=== vocabulary with hints and a word given up
--- program file examples/vocabulary.pil
--- input
the house
shoe
it is a dog
BOOK
livre
Book
pear
cherry
plum
--- output
Bonjour! Translate each French word into English.
What is "la maison" in English?
> Correct!
What is "le chien" in English?
> Not quite. A hint: it barks.
What is "le chien" in English?
> Correct!
What is "le livre" in English?
> Not quite. A hint: you read it.
What is "le livre" in English?
> Not quite. One more try.
What is "le livre" in English?
> Correct!
What is "la pomme" in English?
> Not quite. A hint: a fruit that grows on trees.
What is "la pomme" in English?
> Not quite. One more try.
What is "la pomme" in English?
> "la pomme" is "apple" in English.
You knew 3 of 4 words.
--- status 0

=== vocabulary without any answers
--- program file examples/vocabulary.pil
--- input closed
--- output
Bonjour! Translate each French word into English.
What is "la maison" in English?
> Not quite. A hint: people live in it.
What is "la maison" in English?
> Not quite. One more try.
What is "la maison" in English?
> "la maison" is "house" in English.
What is "le chien" in English?
> Not quite. A hint: it barks.
What is "le chien" in English?
> Not quite. One more try.
What is "le chien" in English?
> "le chien" is "dog" in English.
What is "le livre" in English?
> Not quite. A hint: you read it.
What is "le livre" in English?
> Not quite. One more try.
What is "le livre" in English?
> "le livre" is "book" in English.
What is "la pomme" in English?
> Not quite. A hint: a fruit that grows on trees.
What is "la pomme" in English?
> Not quite. One more try.
What is "la pomme" in English?
> "la pomme" is "apple" in English.
You knew 0 of 4 words.
--- status 0

# examples/arithmetic.pil

=== arithmetic perfect score
--- program file examples/arithmetic.pil
--- input
15
54
-5
8
42
--- output
Arithmetic drill: five sums, two tries each.
Type each answer as a whole number, for example 12 or -3, and press Enter.
What is 7 plus 8?
> Right!
What is 6 times 9?
> Right!
What is 3 minus 8?
> Right!
What is 56 divided by 7?
> Right!
What is 25 plus 17?
> Right!
Your score: 10 points out of 10.
A perfect score!
--- status 0

=== arithmetic with second tries and a miss
--- program file examples/arithmetic.pil
--- input
15
56
54
5
-5
8
40
43
--- output
Arithmetic drill: five sums, two tries each.
Type each answer as a whole number, for example 12 or -3, and press Enter.
What is 7 plus 8?
> Right!
What is 6 times 9?
> Too big.
What is 6 times 9?
> Right!
What is 3 minus 8?
> Too big.
What is 3 minus 8?
> Right!
What is 56 divided by 7?
> Right!
What is 25 plus 17?
> Too small.
What is 25 plus 17?
> Too big.
The answer is 42.
Your score: 6 points out of 10.
--- status 0

=== arithmetic with answers running out after the first
--- program file examples/arithmetic.pil
--- input
15
--- output
Arithmetic drill: five sums, two tries each.
Type each answer as a whole number, for example 12 or -3, and press Enter.
What is 7 plus 8?
> Right!
What is 6 times 9?
> Too small.
What is 6 times 9?
> Too small.
The answer is 54.
What is 3 minus 8?
> Too big.
What is 3 minus 8?
> Too big.
The answer is -5.
What is 56 divided by 7?
> Too big.
What is 56 divided by 7?
> Too big.
The answer is 8.
What is 25 plus 17?
> Too small.
What is 25 plus 17?
> Too small.
The answer is 42.
Your score: 2 points out of 10.
Practise a little more and try again.
--- status 0

=== arithmetic ends at an answer that is not a number
--- program file examples/arithmetic.pil
--- input
fifteen
--- output
Arithmetic drill: five sums, two tries each.
Type each answer as a whole number, for example 12 or -3, and press Enter.
What is 7 plus 8?
> ** FATAL Error: Invalid format for numerical input!
--- status 1

# examples/story.pil

=== story left then climb
--- program file examples/story.pil
--- input
left
I climb the stairs
--- output
You wake up at the edge of a dark forest. Two paths lead in among the trees.
Type left or right.
> The left path climbs to an old tower. Its door stands open.
Type climb or wait.
> From the top of the tower you can see the whole forest, and the way home.
You are home again after 2 choices. The end.
--- status 0

=== story left then wait
--- program file examples/story.pil
--- input
left
wait
--- output
You wake up at the edge of a dark forest. Two paths lead in among the trees.
Type left or right.
> The left path climbs to an old tower. Its door stands open.
Type climb or wait.
> You sit down by the door to rest, and fall asleep.
Night falls, and you sleep under the stars.
In the morning a forester finds you and shows you the way.
You are home again after 2 choices. The end.
--- status 0

=== story right then row after an unclear answer
--- program file examples/story.pil
--- input
go right
take the boat
row
--- output
You wake up at the edge of a dark forest. Two paths lead in among the trees.
Type left or right.
> The right path ends at a wide river. A small boat lies on the bank.
Type row or swim.
> I did not understand that.
Type row or swim.
> You row across and meet a shepherd, who walks with you to the next village.
You are home again after 2 choices. The end.
--- status 0

=== story decides for a reader whose answers run out
--- program file examples/story.pil
--- input
up
--- output
You wake up at the edge of a dark forest. Two paths lead in among the trees.
Type left or right.
> I did not understand that.
Type left or right.
> I did not understand that.
Type left or right.
> You cannot decide, so your feet choose: right.
The right path ends at a wide river. A small boat lies on the bank.
Type row or swim.
> I did not understand that.
Type row or swim.
> I did not understand that.
Type row or swim.
> You cannot decide, so your feet choose: swim.
The water is far too cold. You climb back onto the bank, shivering.
Night falls, and you sleep under the stars.
In the morning a forester finds you and shows you the way.
You are home again after 2 choices. The end.
--- status 0

# examples/quiz.pil

=== quiz all right gives grade A
--- program file examples/quiz.pil
--- input
Mercury
mars
Saturn
Jupiter
the Sun
--- output
Solar system quiz: five questions, one try each.
1. Which planet is closest to the sun?
> Right.
2. Which planet is called the red planet?
> Right.
3. Which planet has the largest rings?
> Right.
4. Which is the largest planet?
> Right.
5. What is the star at the centre of the solar system?
> Right.
You answered 5 of 5 questions correctly: 100 percent.
Your grade: A
Well done!
--- status 0

=== quiz four right gives grade B
--- program file examples/quiz.pil
--- input
mercury
Mars
9
Jupiter
sun
--- output
Solar system quiz: five questions, one try each.
1. Which planet is closest to the sun?
> Right.
2. Which planet is called the red planet?
> Right.
3. Which planet has the largest rings?
> No, the answer is Saturn.
4. Which is the largest planet?
> Right.
5. What is the star at the centre of the solar system?
> Right.
You answered 4 of 5 questions correctly: 80 percent.
Your grade: B
Well done!
--- status 0

=== quiz two right gives grade D
--- program file examples/quiz.pil
--- input
Venus
Mars
saturn
Saturn
the moon
--- output
Solar system quiz: five questions, one try each.
1. Which planet is closest to the sun?
> No, the answer is Mercury.
2. Which planet is called the red planet?
> Right.
3. Which planet has the largest rings?
> Right.
4. Which is the largest planet?
> No, the answer is Jupiter.
5. What is the star at the centre of the solar system?
> No, the answer is the sun.
You answered 2 of 5 questions correctly: 40 percent.
Your grade: D
Read the chapter on the planets again, then try once more.
--- status 0

=== quiz without any answers gives grade E
--- program file examples/quiz.pil
--- output
Solar system quiz: five questions, one try each.
1. Which planet is closest to the sun?
> No, the answer is Mercury.
2. Which planet is called the red planet?
> No, the answer is Mars.
3. Which planet has the largest rings?
> No, the answer is Saturn.
4. Which is the largest planet?
> No, the answer is Jupiter.
5. What is the star at the centre of the solar system?
> No, the answer is the sun.
You answered 0 of 5 questions correctly: 0 percent.
Your grade: E
Read the chapter on the planets again, then try once more.
--- status 0
