" Vim syntax file
" Language:    pilot lessons (the dialect of PILOT that the pilot interpreter runs)
" Filenames:   *.pil
"
" Every line stands alone: an instruction (letter, optional conditioner, text up to the
" first colon ignored, colon, text), a label line (*NAME), a continuation line (:text),
" a remark (R...) or an empty line. Groups whose names hold "Error" mark what the
" interpreter reports or what can never work; groups whose names hold "Warning" mark
" what runs but is almost certainly not what the author meant.

if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syn case match
syn spell notoplevel

let s:max_word = 19                 " longest word the interpreter's scanner accepts
let s:max_name = 19                 " longest variable name, sigil included
let s:word_ends = ' \t\r+\-*/()=<>'  " what ends a word of the scanner: blanks, line ends, operators
let s:word = '[^' . s:word_ends . ']'  " a character of a scanner word (C:, A:, M:, conditions)
let s:name = '[A-Za-z0-9_]'         " a character of a name after $ or # in a text
let s:long_word = s:word . '\{' . (s:max_word + 1) . ',}'
let s:long_sigil_word = '[$#]' . s:word . '\{' . s:max_word . ',}'
let s:left_side = '[^=<>():]*'      " a condition's left side ends at an operator or a parenthesis
let s:relation_op = '\%(=<\|=>\|<=\|<>\|>=\|><\|==\|<<\|>>\|[=<>]\)'
" The relation's own operator follows "letter ( left side" at the start of the line.
let s:after_left = '\%(^[ \t]*\a(' . s:left_side . '\)\@<='

" ---- lines that the interpreter reports -------------------------------------------------
syn match pilotErrorUnknown "^[ \t]*[^ \t*:TtAaMmCcJjUuEeRr].*$"
syn match pilotErrorUnknown "^[ \t]\+$"
syn match pilotErrorNoColon "^[ \t]*[TtAaMmCcJjUuEe][^:]*$"

" ---- remarks, labels, continuation lines ---------------------------------------------------
syn match pilotRemark "^[ \t]*[Rr].*$" contains=@Spell
syn match pilotLabel "^\*.*$" contains=pilotWarningTrailing
syn match pilotWarningTrailing "[ \t]\+$" contained
" an instruction or a remark behind the label's first word is part of its name, never run
syn match pilotLabel "^\*\S*\ze[ \t]\+\%([TtAaMmCcJjUuEe]\%(:\|[YN]:\|([^:]*:\)\|[Rr]\%(:\|[YN]:\|(\)\)" nextgroup=pilotLabelBlank
syn match pilotLabelBlank "[ \t]\+" contained nextgroup=pilotWarningLabelInstruction
syn match pilotWarningLabelInstruction ".*" contained
" legal, but a search for a label passes it by
syn match pilotWarningIndentedLabel "^[ \t]\+\*.*$"
syn match pilotContinuationColon "^[ \t]*\zs:" nextgroup=pilotText

" ---- texts and their references ------------------------------------------------------------
syn match pilotText ".*" contained contains=@pilotReference,@Spell
syn cluster pilotReference contains=pilotWarningSigil,pilotTextVariable,pilotNumberVariable,pilotWarningDigitName,pilotWarningLongName
" (where several match at one place, the one defined last wins)
syn match pilotWarningSigil "[$#]" contained
exe 'syn match pilotTextVariable "\$' . s:name . '\+" contained'
exe 'syn match pilotNumberVariable "#' . s:name . '\+" contained'
exe 'syn match pilotWarningDigitName "[$#][0-9]' . s:name . '*" contained'
" with the sigil, a run of s:max_name or more names no variable: pilot types it as it stands
exe 'syn match pilotWarningLongName "[$#]' . s:name . '\{' . s:max_name . ',}" contained'

" ---- arithmetic ----------------------------------------------------------------------------
syn cluster pilotExpression contains=pilotWarningZeroWord,pilotNumber,pilotExprVariable,pilotErrorStringVariable,pilotOperator,pilotParen,pilotErrorOperator,pilotErrorLongWord,pilotWarningMinusVariable
" any word that is not a number or a variable counts as 0
exe 'syn match pilotWarningZeroWord "[^' . s:word_ends . '$#0-9]' . s:word . '*" contained'
" a word that begins with digits counts as those digits: 12abc is 12, 1.5 is 1
syn match pilotNumber "[0-9]\+" contained nextgroup=pilotWarningNumberRest
exe 'syn match pilotWarningNumberRest "' . s:word . '\+" contained'
exe 'syn match pilotExprVariable "#' . s:word . '*" contained'
exe 'syn match pilotErrorStringVariable "\$' . s:word . '*" contained'
syn match pilotOperator "[+\-*/]" contained
syn match pilotParen "[()]" contained
syn match pilotErrorOperator "[=<>]\+" contained
exe 'syn match pilotErrorLongWord "' . s:long_word . '" contained'
" a minus that negates a variable gives 0: a minus negates a number, never a variable
exe 'syn match pilotWarningMinusVariable "\%(\%(^\|[=(+\-*/]\)[ \t]*\)\@<=-[ \t]*#' . s:word . '*" contained'
" a condition has no AND, OR or NOT: they are words of its arithmetic
syn match pilotErrorAndOr "\c\%(^\|[ \t()]\)\@<=\%(and\|or\|not\)\ze\%([ \t()]\|$\)" contained
exe 'syn match pilotErrorAndOr "' . s:word . '*\%(&&\|||\)' . s:word . '*" contained'
syn cluster pilotCondition contains=@pilotExpression,pilotErrorAndOr
" the operator of a relation
exe 'syn match pilotOperator "' . s:after_left . '\%(<=\|<>\|>=\|[=<>]\)" contained'
exe 'syn match pilotWarningEquality "' . s:after_left . '\%(=<\|=>\)" contained'
exe 'syn match pilotErrorOperator "' . s:after_left . '\%(><\|==\|<<\|>>\)" contained'
syn cluster pilotRelation contains=@pilotCondition,pilotWarningEquality

" ---- what follows the colon ----------------------------------------------------------------
" A: only the first word counts, a variable to store the answer in
syn cluster pilotAcceptBody contains=pilotErrorBadIdentifier,pilotAcceptTextVariable,pilotAcceptNumberVariable,pilotErrorLongTarget
syn match pilotErrorBadIdentifier "[^ \t$#].*" contained
exe 'syn match pilotAcceptTextVariable "\$' . s:word . '*" contained nextgroup=pilotWarningRest skipwhite'
exe 'syn match pilotAcceptNumberVariable "#' . s:word . '*" contained nextgroup=pilotWarningRest skipwhite'
syn match pilotWarningRest "\S\%(.*\S\)\=" contained
" what stands between a conditioner and the colon is ignored: marked when it is not blank
syn match pilotWarningIgnored "[^ \t:]\%([^:]*[^ \t:]\)\=" contained

" M: keywords are cut as the scanner cuts words: commas do not separate them, and every
" operator character is a keyword of its own
syn match pilotMatchBody ".*" contained contains=pilotKeyword,pilotMatchTextVariable,pilotWarningKeywordNumber,pilotWarningKeywordShort,pilotWarningComma,pilotWarningOperatorKeyword,pilotErrorLongKeyword
exe 'syn match pilotKeyword "[^' . s:word_ends . '$#,][^' . s:word_ends . ',]*" contained'
exe 'syn match pilotMatchTextVariable "\$' . s:word . '*" contained'
" a number, or a variable that holds one, matches inside longer numbers too
exe 'syn match pilotWarningKeywordNumber "#' . s:word . '*" contained'
exe 'syn match pilotWarningKeywordNumber "\%(^\|[' . s:word_ends . ':]\)\@<=[0-9]\{2,}\ze\%([' . s:word_ends . ']\|$\)" contained'
" a keyword of one character matches any answer that holds it
exe 'syn match pilotWarningKeywordShort "\%(^\|[' . s:word_ends . ':]\)\@<=[^' . s:word_ends . '$#]\ze\%([' . s:word_ends . ']\|$\)" contained'
syn match pilotWarningComma "," contained
syn match pilotWarningOperatorKeyword "[+\-*/()=<>]" contained
exe 'syn match pilotErrorLongKeyword "' . s:long_word . '" contained'

" C: a variable, =, then a text or an expression
syn cluster pilotComputeBody contains=pilotErrorBadTarget,pilotErrorMissingEquals,pilotComputeTextVariable,pilotComputeNumberVariable,pilotErrorLongTarget
syn match pilotErrorBadTarget "[^ \t$#].*" contained
syn match pilotErrorMissingEquals "[$#].*" contained
exe 'syn match pilotComputeTextVariable "\$' . s:word . '*\ze[ \t]*=" contained nextgroup=pilotTextAssignOperator,pilotWarningTextAssign skipwhite'
exe 'syn match pilotComputeNumberVariable "#' . s:word . '*\ze[ \t]*=" contained nextgroup=pilotNumberAssignOperator,pilotWarningNumberAssign skipwhite'
syn match pilotTextAssignOperator "=" contained nextgroup=pilotText
syn match pilotWarningTextAssign "=[<>]" contained nextgroup=pilotText
syn match pilotNumberAssignOperator "=" contained nextgroup=pilotNumberValue
syn match pilotWarningNumberAssign "=[<>]" contained nextgroup=pilotNumberValue
syn match pilotNumberValue ".*" contained contains=@pilotExpression,pilotErrorMissingNumber
" an operator at the end has no number after it
syn match pilotErrorMissingNumber "[+\-*/]\ze[ \t]*$" contained
" a variable name of 20 or more characters after A: or C: (defined after the variables above)
exe 'syn match pilotErrorLongTarget "' . s:long_sigil_word . '" contained'

" J: and U: the label name is the text after the colon without its first character
syn cluster pilotJumpBody contains=pilotErrorNoLabel,pilotRefPrefix,pilotErrorMissingBlank,pilotWarningIndentedRef,pilotLabelRefBlank
syn match pilotErrorNoLabel ".\+" contained
" any character behind the colon is passed over, as the blank is
syn match pilotRefPrefix "[^ \t*]\ze\*" contained nextgroup=pilotLabelRef
syn match pilotErrorMissingBlank "\*.*" contained
syn match pilotWarningIndentedRef "[ \t][ \t]\+\*.*" contained
syn match pilotLabelRefBlank "[ \t]\ze\*" contained nextgroup=pilotLabelRef
" blanks behind the name are part of it: the label line with them is the one warned of
syn match pilotLabelRef "\*.\{-}\ze[ \t]*$" contained

" E: whatever follows the colon is ignored
syn match pilotEndText "\S\%(.*\S\)\=" contained contains=@Spell

" ---- instruction lines: letter, conditioner, ignored text, colon, body ---------------------
for [s:kind, s:letters] in [['Type', 'Tt'], ['Accept', 'Aa'], ['Match', 'Mm'], ['Compute', 'Cc'],
      \ ['Jump', 'Jj'], ['Use', 'Uu'], ['End', 'Ee']]
  let s:p = 'pilot' . s:kind
  let s:to_label = s:kind ==# 'Jump' || s:kind ==# 'Use'
  let s:colon = s:p . 'Colon' . (s:to_label ? ',' . s:p . 'ErrorColon' : '')
  let s:after_head = s:p . 'Ignored,' . s:colon
  let s:body = {'Type': 'nextgroup=pilotText',
        \ 'Accept': 'nextgroup=@pilotAcceptBody skipwhite',
        \ 'Match': 'nextgroup=pilotMatchBody',
        \ 'Compute': 'nextgroup=@pilotComputeBody skipwhite',
        \ 'Jump': 'nextgroup=@pilotJumpBody',
        \ 'Use': 'nextgroup=@pilotJumpBody',
        \ 'End': 'nextgroup=pilotEndText skipwhite'}[s:kind]

  exe 'syn match ' . s:p . 'Letter "^[ \t]*\zs[' . s:letters . ']\ze[^:]*:" nextgroup=' . s:p . 'Ignored,'
        \ . s:p . 'DetachedBlank,' . s:p . 'WarningLowercase,' . s:p . 'Conditioner,'
        \ . s:p . 'WarningCondition,' . s:p . 'ErrorCondition,' . s:p . 'Relation,' . s:colon
  exe 'syn match ' . s:p . 'Ignored "[^:]\+" contained contains=pilotWarningIgnored nextgroup=' . s:colon
  exe 'syn match ' . s:p . 'Conditioner "[YN]" contained nextgroup=' . s:after_head
  " Ty: and Tn: have no condition, nor have T Y: and T (#A > 1):
  exe 'syn match ' . s:p . 'WarningLowercase "[yn]" contained nextgroup=' . s:after_head
  exe 'syn match ' . s:p . 'DetachedBlank "[ \t]\+\ze[YNyn(]" contained nextgroup=' . s:p . 'WarningDetached'
  exe 'syn match ' . s:p . 'WarningDetached "[YNyn(][^:]*" contained nextgroup=' . s:colon

  " Conditions, from the weakest match to the strongest: anything else that starts with ( is
  " not closed before the colon, a warning, or has text after its closing parenthesis, an
  " error; then ( expression ( ..., ( expression ) ..., ( left operator right ), and last an
  " empty or parenthesised left side, or an empty right side, which are errors again.
  exe 'syn match ' . s:p . 'WarningCondition "([^:]*\ze:" contained nextgroup=' . s:colon
  exe 'syn match ' . s:p . 'ErrorCondition "([^:]*)[^:]*\ze:" contained nextgroup=' . s:colon
  exe 'syn match ' . s:p . 'Relation "(' . s:left_side . '\ze(" contained contains=@pilotCondition nextgroup=' . s:p . 'Ignored'
  exe 'syn match ' . s:p . 'Relation "(' . s:left_side . ')" contained contains=@pilotCondition nextgroup=' . s:after_head
  exe 'syn match ' . s:p . 'Relation "(' . s:left_side . s:relation_op . '[^:]*)\ze[ \t]*:" contained contains=@pilotRelation nextgroup='
        \ . s:colon . ' skipwhite'
  exe 'syn match ' . s:p . 'ErrorCondition "([ \t]*[=<>()][^:]*\ze:" contained nextgroup=' . s:colon
  exe 'syn match ' . s:p . 'ErrorCondition "(' . s:left_side . s:relation_op . '[ \t]*)\ze[ \t]*:" contained nextgroup=' . s:colon

  exe 'syn match ' . s:p . 'Colon ":" contained ' . s:body
  if s:to_label
    " nothing, or one character, after the colon: the label name is empty
    exe 'syn match ' . s:p . 'ErrorColon ":\ze.\=$" contained'
  endif

  exe 'hi def link ' . s:p . 'Letter ' . (s:kind =~# '^\%(Jump\|Use\|End\)$' ? 'pilotFlow' : 'pilotInstruction')
  exe 'hi def link ' . s:p . 'Conditioner pilotConditioner'
  exe 'hi def link ' . s:p . 'WarningLowercase pilotWarning'
  exe 'hi def link ' . s:p . 'WarningDetached pilotWarning'
  exe 'hi def link ' . s:p . 'ErrorCondition pilotError'
  exe 'hi def link ' . s:p . 'WarningCondition pilotWarning'
  exe 'hi def link ' . s:p . 'Colon pilotColon'
  exe 'hi def link ' . s:p . 'ErrorColon pilotError'
endfor
unlet s:kind s:letters s:p s:to_label s:colon s:after_head s:body

" ---- colours -------------------------------------------------------------------------------
hi def link pilotInstruction Statement
hi def link pilotFlow Statement
hi def link pilotConditioner Conditional
hi def link pilotColon Delimiter
hi def link pilotContinuationColon pilotColon
hi def link pilotParen Delimiter
hi def link pilotText String
hi def link pilotKeyword String
hi def link pilotTextVariable Identifier
hi def link pilotNumberVariable Identifier
hi def link pilotExprVariable Identifier
hi def link pilotAcceptTextVariable Identifier
hi def link pilotAcceptNumberVariable Identifier
hi def link pilotMatchTextVariable Identifier
hi def link pilotComputeTextVariable Identifier
hi def link pilotComputeNumberVariable Identifier
hi def link pilotNumber Number
hi def link pilotOperator Operator
hi def link pilotTextAssignOperator Operator
hi def link pilotNumberAssignOperator Operator
hi def link pilotLabel Label
hi def link pilotLabelRef Label
hi def link pilotRemark Comment
hi def link pilotEndText Comment
hi def link pilotError Error
hi def link pilotWarning WarningMsg
for s:group in ['ErrorUnknown', 'ErrorNoColon', 'ErrorStringVariable', 'ErrorAndOr',
      \ 'ErrorOperator', 'ErrorLongWord', 'ErrorBadIdentifier', 'ErrorLongTarget', 'ErrorBadTarget',
      \ 'ErrorMissingEquals', 'ErrorNoLabel', 'ErrorMissingBlank', 'ErrorLongKeyword', 'ErrorMissingNumber']
  exe 'hi def link pilot' . s:group . ' pilotError'
endfor
for s:group in ['WarningTrailing', 'WarningIndentedLabel', 'WarningSigil', 'WarningDigitName',
      \ 'WarningZeroWord', 'WarningNumberRest', 'WarningEquality', 'WarningIgnored', 'WarningComma',
      \ 'WarningOperatorKeyword', 'WarningTextAssign', 'WarningNumberAssign', 'WarningIndentedRef',
      \ 'WarningRest', 'WarningLongName', 'WarningMinusVariable', 'WarningKeywordNumber',
      \ 'WarningKeywordShort', 'WarningLabelInstruction']
  exe 'hi def link pilot' . s:group . ' pilotWarning'
endfor
unlet s:group

let b:current_syntax = 'pilot'
let &cpo = s:cpo_save
unlet s:cpo_save
