// What both editors must show, line by line. Each expectation names a piece of the line
// (found from where the previous piece ended) and the category that every character of it
// must have (see lib/categories.mjs): "error" for what the interpreter reports or what can
// never work, "warning" for what runs but is almost certainly a mistake.

export const TRICKY_LINES = [
  // ---- the shape of a line
  { line: 'T:Hello, world.', expect: [['T', 'instruction'], [':', 'colon'], ['Hello, world.', 'text']] },
  { line: 't:Lower-case letters work too.', expect: [['t', 'instruction'], ['Lower-case', 'text']] },
  { line: '   T:Blanks before the letter are allowed.', expect: [['T', 'instruction'], ['Blanks', 'text']] },
  { line: 'T:Only the first colon counts: 10:30', expect: [[':', 'colon'], ['counts: 10:30', 'text']] },
  { line: 'T no colon', expect: [['T no colon', 'error']] },
  { line: 'T(#N = 4) Right!', expect: [['T(#N = 4) Right!', 'error']] },
  { line: 'E', expect: [['E', 'error']] },
  { line: 'X: not an instruction', expect: [['X: not an instruction', 'error']] },
  { line: '1 is no letter', expect: [['1 is no letter', 'error']] },
  { line: '   ', expect: [['   ', 'error']] },
  { line: 'R: A remark is never typed.', expect: [['R: A remark is never typed.', 'comment']] },
  { line: 'Remark: the word works too', expect: [['Remark: the word works too', 'comment']] },
  { line: '  r(#A > 1) remarks read no condition', expect: [['r(#A > 1) remarks read no condition', 'comment']] },

  // ---- conditioners
  { line: 'TY:Right!', expect: [['T', 'instruction'], ['Y', 'conditioner'], [':', 'colon'], ['Right!', 'text']] },
  { line: 'TN:No.', expect: [['N', 'conditioner'], ['No.', 'text']] },
  { line: 'Ty:typed whatever the match found', expect: [['y', 'warning'], [':', 'colon'], ['typed', 'text']] },
  { line: 'Tn:typed', expect: [['n', 'warning']] },
  { line: 'T Y:typed', expect: [['Y', 'warning'], [':', 'colon']] },
  { line: 'T (#A > 1):typed', expect: [['(#A > 1)', 'warning'], [':', 'colon']] },
  { line: 'TYPE:not typed: this is TY:', expect: [['Y', 'conditioner'], ['PE', 'warning'], [':', 'colon'], ['not typed: this is TY:', 'text']] },
  { line: 'TY :a blank before the colon is harmless', expect: [['Y', 'conditioner'], [' ', 'plain'], [':', 'colon']] },
  { line: 'AN:', expect: [['A', 'instruction'], ['N', 'conditioner'], [':', 'colon']] },
  { line: 'MY: yes', expect: [['Y', 'conditioner'], ['yes', 'text']] },
  { line: 'EY:', expect: [['E', 'instruction'], ['Y', 'conditioner'], [':', 'colon']] },

  // ---- relational conditions
  {
    line: 'T(#SCORE >= 8):Well done',
    expect: [['T', 'instruction'], ['(', 'paren'], ['#SCORE', 'variable'], ['>=', 'operator'], ['8', 'number'],
      [')', 'paren'], [':', 'colon'], ['Well done', 'text']],
  },
  { line: 'T(#A <> 9):x', expect: [['<>', 'operator']] },
  { line: 'T(#A =< 10):not less or equal: equal', expect: [['=<', 'warning'], ['10', 'number']] },
  { line: 'T(#A => 5):x', expect: [['=>', 'warning']] },
  { line: 'T(#A >< 9):x', expect: [['><', 'error'], ['9', 'number']] },
  { line: 'T(#A == 9):x', expect: [['==', 'error']] },
  { line: 'T(1 < 2 < 3):x', expect: [['<', 'operator'], ['<', 'error']] },
  { line: 'T(#ERRORS):x', expect: [['(', 'paren'], ['#ERRORS', 'variable'], [')', 'paren'], [':', 'colon']] },
  { line: 'T(5 < (#A+1)*2):x', expect: [['5', 'number'], ['(', 'paren'], ['+', 'operator'], [')', 'paren'], ['*', 'operator'], [')', 'paren']] },
  { line: 'T(#A>-5):x', expect: [['>', 'operator'], ['-', 'operator'], ['5', 'number']] },
  { line: 'T(1 2 > 3):x', expect: [['1', 'number'], ['2', 'number']] },
  { line: 'T((#A+1) > 5):x', expect: [['((#A+1) > 5)', 'error'], [':', 'colon']] },
  { line: 'T( > 5):x', expect: [['( > 5)', 'error']] },
  { line: 'T(#N = ):x', expect: [['(#N = )', 'error'], [':', 'colon']] },
  { line: 'T(#A>55 :compares with 5', expect: [['(#A>55 ', 'warning'], [':', 'colon']] },
  { line: 'T(#A > 5) x:y', expect: [['(#A > 5) x', 'error']] },
  {
    line: 'T(#A) ignored:x',
    expect: [['(', 'paren'], ['#A', 'variable'], [')', 'paren'], ['ignored', 'warning'], ['x', 'text']],
    checkerGap: 'the text between a condition\'s ")" and the colon is ignored, as the text of TYPE: is',
  },
  { line: 'T($S = 1):x', expect: [['$S', 'error']] },
  { line: 'T(#A = extraordinarily_long):x', expect: [['extraordinarily_long', 'error']] },
  { line: 'T(#A = extraordinarily):x', expect: [['extraordinarily', 'warning']] },
  { line: 'T(#A = 12abc):x', expect: [['12', 'number'], ['abc', 'warning']] },
  { line: 'T(#A > 1 AND #B > 2):x', expect: [['#A', 'variable'], ['AND', 'error']] },  // no AND in a condition
  { line: 'T(#A = 1 or #A = 2):x', expect: [['or', 'error']] },
  // the right side is read up to the word that begins with the colon, which is never too long
  { line: 'T(#A = 1):Congratulations!!!!', expect: [[':', 'colon'], ['Congratulations!!!!', 'text']] },
  { line: 'T(#A = 1):Congratulations!!!', expect: [['Congratulations!!!', 'text']] },
  { line: 'T(#A = 1): Congratulations!!!!', expect: [['Congratulations!!!!', 'text']] },
  { line: 'T(#A):Congratulations!!!!', expect: [['Congratulations!!!!', 'text']] },
  { line: 'C(#A = 1): #SCORE = #SCORE + 1', expect: [['1', 'number'], ['#SCORE', 'variable'], ['=', 'operator']] },

  // ---- references in texts
  { line: 'T:Hello $who, you have #tries tries.', expect: [['Hello ', 'text'], ['$who', 'variable'], [', you have ', 'text'], ['#tries', 'variable']] },
  { line: "T:$who's turn.", expect: [['$who', 'variable'], ["'s turn.", 'text']] },
  { line: 'T:The book costs $5.', expect: [['$5', 'warning'], ['.', 'text']] },
  { line: 'T:Question #1', expect: [['#1', 'warning']] },
  { line: 'T:It costs 5 $ only.', expect: [['5 ', 'text'], ['$', 'warning'], [' only.', 'text']] },
  { line: 'T:$NAME_THAT_IS_MUCH_TOO_LONG here', expect: [['$NAME_THAT_IS_MUCH_TOO_LONG', 'warning'], [' here', 'text']] },
  { line: 'T:$ABCDEFGHIJKLMNOPQR fits', expect: [['$ABCDEFGHIJKLMNOPQR', 'variable'], [' fits', 'text']] },
  { line: 'T:$ABCDEFGHIJKLMNOPQRS', expect: [['$ABCDEFGHIJKLMNOPQRS', 'warning']] },
  { line: 'T:100% sure', expect: [['100% sure', 'text']] },
  { line: ':continued for $NAME', expect: [[':', 'colon'], ['continued for ', 'text'], ['$NAME', 'variable']] },
  { line: '   :indented continuation', expect: [[':', 'colon'], ['indented', 'text']] },
  { line: ':Yes is text, not a conditioner', expect: [['Yes', 'text']] },
  { line: ':', expect: [[':', 'colon']] },

  // ---- A:
  { line: 'A:', expect: [['A', 'instruction'], [':', 'colon']] },
  { line: 'A: $NAME', expect: [['$NAME', 'variable']] },
  { line: 'A: #AGE', expect: [['#AGE', 'variable']] },
  { line: 'A: name', expect: [['name', 'error']] },
  { line: 'A: $FIRST $SECOND', expect: [['$FIRST', 'variable'], ['$SECOND', 'warning']] },
  { line: 'A: $ANSWER_NAME_TOO_LONG', expect: [['$ANSWER_NAME_TOO_LONG', 'error']] },

  // ---- M:
  { line: 'M: Rome rome', expect: [['Rome', 'text'], [' ', 'plain'], ['rome', 'text']] },
  { line: 'M: yes,no', expect: [['yes', 'text'], [',', 'warning'], ['no', 'text']] },
  { line: 'M: well-done', expect: [['well', 'text'], ['-', 'warning'], ['done', 'text']] },
  { line: 'M: extraordinarily_long', expect: [['extraordinarily_long', 'error']] },
  { line: 'M: extraordinarily', expect: [['extraordinarily', 'text']] },
  { line: 'M: $RIGHT #N', expect: [['$RIGHT', 'variable'], ['#N', 'warning']] },  // a number matches in longer ones
  { line: 'M: 42 yes', expect: [['42', 'warning'], ['yes', 'text']] },
  { line: 'M: a yes', expect: [['a', 'warning'], ['yes', 'text']] },  // matches any answer with an a

  // ---- C:
  { line: 'C: #N = 6 * 7', expect: [['#N', 'variable'], ['=', 'operator'], ['6', 'number'], ['*', 'operator'], ['7', 'number']] },
  { line: 'C: $GREETING=Hello', expect: [['$GREETING', 'variable'], ['=', 'operator'], ['Hello', 'text']] },
  { line: 'C: $LINE=$GREETING,$WHO!', expect: [['$LINE', 'variable'], ['$GREETING', 'variable'], [',', 'text'], ['$WHO', 'variable'], ['!', 'text']] },
  { line: 'C: #E = -7/2', expect: [['-', 'operator'], ['7', 'number'], ['/', 'operator']] },
  { line: 'C: #N = 5- ', expect: [['5', 'number'], ['-', 'error']] },
  { line: 'C: #Q = $S + 1', expect: [['$S', 'error']] },
  { line: 'C: #N = 1.5', expect: [['1', 'number'], ['.5', 'warning']] },
  { line: 'C: #N = COUNT + 1', expect: [['COUNT', 'warning']] },
  { line: 'C: #N = -#A', expect: [['#N', 'variable'], ['=', 'operator'], ['-#A', 'warning']] },  // 0
  { line: 'C: #N = #A-#B', expect: [['#A', 'variable'], ['-', 'operator'], ['#B', 'variable']] },
  { line: 'C: #N = 5 = 3', expect: [['=', 'operator'], ['5', 'number'], ['=', 'error']] },
  { line: 'C: x = 1', expect: [['x = 1', 'error']] },
  { line: 'C: $A', expect: [['$A', 'error']] },
  { line: 'C: $TAG=<b>', expect: [['=<', 'warning'], ['b>', 'text']], checkerGap: 'the "<" of "=<" is lost: pilot stores `b>`' },
  { line: 'C: #THIS_NAME_IS_TOO_LONG = 1', expect: [['#THIS_NAME_IS_TOO_LONG', 'error']] },

  // ---- labels, J: and U:
  { line: '*LOOP', expect: [['*LOOP', 'label']] },
  { line: '*LOOP again', expect: [['*LOOP again', 'label']] },
  { line: '*SUB T:never typed', expect: [['*SUB', 'label'], ['T:never typed', 'warning']] },
  { line: '*ASK R: a remark in the name', expect: [['*ASK', 'label'], ['R: a remark in the name', 'warning']] },
  { line: '*LOOP  ', expect: [['*LOOP', 'label'], ['  ', 'warning']] },
  { line: '  *NEXT', expect: [['*NEXT', 'warning']] },
  { line: 'J: *END', expect: [['J', 'instruction'], [':', 'colon'], ['*END', 'label']] },
  { line: 'J:*END', expect: [[':', 'colon'], ['*END', 'error']] },
  { line: 'U: *GREET', expect: [['U', 'instruction'], ['*GREET', 'label']] },
  { line: 'J(#I < 3): *LOOP', expect: [['<', 'operator'], ['*LOOP', 'label']] },
  { line: 'JY: *Q2', expect: [['Y', 'conditioner'], ['*Q2', 'label']] },
  { line: 'J:  *NEXT', expect: [['*NEXT', 'warning']] },
  { line: 'J: *END ', expect: [['*END', 'label']] },  // the blank is the name's: the label line is warned of
  { line: 'J:', expect: [[':', 'error']] },
  { line: 'U:x', expect: [[':', 'error']] },
  { line: 'J: END', expect: [['END', 'error']] },
  { line: 'U:x*GREET', expect: [['x', 'plain'], ['*GREET', 'label']] },  // as a blank there is, the x is passed over

  // ---- E:
  { line: 'E:', expect: [['E', 'instruction'], [':', 'colon']] },
  { line: 'E: the rest is ignored', expect: [['the rest is ignored', 'comment']] },
  { line: 'E(#ANSWER = #RIGHT):', expect: [['#ANSWER', 'variable'], ['=', 'operator'], ['#RIGHT', 'variable']] },
];

// Chosen places in the example lessons, which hold no error and no warning anywhere.
export const LESSON_PLACES = [
  { file: 'capitals.pil', line: 1, expect: [['R: A short lesson', 'comment']] },
  { file: 'capitals.pil', line: 3, expect: [['A', 'instruction'], ['$NAME', 'variable']] },
  { file: 'capitals.pil', line: 5, expect: [['*QUESTION', 'label']] },
  { file: 'capitals.pil', line: 10, expect: [['M', 'instruction'], ['not', 'text'], ['NOT', 'text']] },
  { file: 'capitals.pil', line: 11, expect: [['J', 'instruction'], ['Y', 'conditioner'], ['*WRONG', 'label']] },
  { file: 'capitals.pil', line: 12, expect: [['Paris', 'text'], ['paris', 'text']] },
  { file: 'capitals.pil', line: 13, expect: [['J', 'instruction'], ['Y', 'conditioner'], ['*RIGHT', 'label']] },
  { file: 'capitals.pil', line: 31, expect: [[':', 'colon'], ['Well done.', 'text']] },
  { file: 'arithmetic.pil', line: 24, expect: [['(', 'paren'], ['#SCORE', 'variable'], ['=', 'operator'], ['10', 'number']] },
  { file: 'arithmetic.pil', line: 56, expect: [['C', 'instruction'], ['#ANSWER', 'variable'], ['#SCORE', 'variable'], ['+', 'operator'], ['3', 'number']] },
  { file: 'quiz.pil', line: 32, expect: [['#PERCENT', 'variable'], ['*', 'operator'], ['100', 'number'], ['/', 'operator']] },
  { file: 'quiz.pil', line: 39, expect: [['T', 'instruction'], ['Your grade: ', 'text'], ['$GRADE', 'variable']] },
  { file: 'story.pil', line: 50, expect: [['E', 'instruction'], ['Y', 'conditioner'], [':', 'colon']] },
  { file: 'vocabulary.pil', line: 40, expect: [['$KEY1', 'variable'], ['$KEY2', 'variable']] },
];
