" Vim filetype plugin
" Language:    pilot lessons (the dialect of PILOT that the pilot interpreter runs)

if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1
let s:cpo_save = &cpo
set cpo&vim

" A line whose letter is R is a remark: commenting a line puts "R: " in front of it.
setlocal commentstring=R:\ %s
setlocal comments=:R:,:r:
" Variables and labels are words of their own for *, #, w and completion.
setlocal iskeyword+=$,#

" :make checks the lesson with pilot-check and fills the quickfix list with its findings.
compiler pilot

let b:undo_ftplugin = 'setlocal commentstring< comments< iskeyword< makeprg< errorformat<'
      \ . ' | unlet! b:current_compiler'

let &cpo = s:cpo_save
unlet s:cpo_save
