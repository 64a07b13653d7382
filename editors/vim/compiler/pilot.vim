" Vim compiler file
" Compiler:    pilot-check, the checker for pilot lessons
"
" pilot-check prints each finding as
"     FILE:LINE:COLUMN: error|warning|note: MESSAGE [rule-name]
" followed by the source line and a line with a caret under the column; a note that
" proposes a fix follows as a finding of its own. The source and caret lines are dropped.
" Columns are asked for in bytes, as the quickfix list reads %c (a line with an accented
" letter before the place would otherwise land early).
" Set g:pilot_check_program to run a pilot-check that is not on PATH.

if exists('current_compiler')
  finish
endif
let current_compiler = 'pilot'
let s:cpo_save = &cpo
set cpo&vim

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:program = exists('g:pilot_check_program') ? shellescape(g:pilot_check_program) : 'pilot-check'
exe 'CompilerSet makeprg=' . escape(s:program, ' \|"') . '\ --no-color\ --columns=bytes\ %:S'
unlet s:program
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,
                       \%f:%l:%c:\ %tarning:\ %m,
                       \%f:%l:%c:\ %tote:\ %m,
                       \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
