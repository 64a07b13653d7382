# pilot-test as a teacher runs it: a scenario file and its lesson in a folder, the command
# line naming them, what it prints and its status. (Its command is tested in-process in
# src/tester/command_test.cpp.)

=== a scenario that passes and one that fails, with the checker's verdict on the lesson
tool: pilot-test
args: greeting.scenarios
--- program
T:Name?
A: $NAME
T:Hello, $NAME.
T:Capital of France?
A:
M: Paris paris PARIS
TY:Right!
TN:No, Paris.
--- file greeting.scenarios
lesson: lesson.pil

scenario: right
answer: Ann
answer: Paris
| Name?
| > Hello, Ann.
| Capital of France?
| > Right!

scenario: wrong
answer: Bob
answer: Lyon
shows line: > Right!
--- check
--- output
ok   greeting.scenarios:3: right
FAIL greeting.scenarios:11: wrong
     line 14: no line of the output is '> Right!'
     what the learner saw (> typed by the learner):
         Name?
       > Bob
         > Hello, Bob.
         Capital of France?
       > Lyon
         > No, Paris.
1 passed, 1 failed
--- stderr
--- status 1

=== a scenario file named by its whole path finds its lesson beside it
tool: pilot-test
args: {dir}/quiz.scenarios
--- file quiz.scenarios
lesson: quiz.pil
scenario: the only question
answer: 4
| Two and two?
| > Four it is.
--- file quiz.pil
T:Two and two?
A: #N
T(#N = 4):Four it is.
--- output
ok   {dir}/quiz.scenarios:2: the only question
1 passed, 0 failed
--- stderr
--- status 0
