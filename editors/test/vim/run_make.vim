" Runs :make on the file named on the command line (the filetype plugin sets 'makeprg' to
" pilot-check and 'errorformat' to read its findings), or, when $PILOT_VIM_ERRORFILE names
" a file of saved findings, reads that file with the same 'errorformat'; writes the
" quickfix list, as JSON, to the file named by $PILOT_VIM_OUT.
let s:result = {}
try
  if empty($PILOT_VIM_ERRORFILE)
    silent make!
  else
    exe 'cgetfile' fnameescape($PILOT_VIM_ERRORFILE)
  endif
  let s:result.makeprg = &makeprg
  let s:result.items = map(getqflist(), {_, item -> {'file': bufname(item.bufnr),
        \ 'line': item.lnum, 'column': item.col, 'type': item.type, 'text': item.text,
        \ 'valid': item.valid}})
catch
  let s:result.exception = v:exception . ' at ' . v:throwpoint
endtry
call writefile([json_encode(s:result)], $PILOT_VIM_OUT)
qa!
