" Opens every file named on the command line and writes, as JSON, to the file named by
" $PILOT_VIM_OUT: its filetype, the options the filetype plugin sets, the syntax group at
" every byte of every line (its own name and the name of the group it is shown as), and
" every message Vim gave while loading, so that an error in the syntax file shows up.
let s:result = {'files': {}}
try
  for s:file in argv()
    exe 'edit!' fnameescape(s:file)
    let s:lines = []
    for s:lnum in range(1, line('$'))
      let s:groups = []
      for s:col in range(1, col([s:lnum, '$']) - 1)
        let s:id = synID(s:lnum, s:col, 1)
        call add(s:groups, [synIDattr(s:id, 'name'), synIDattr(synIDtrans(s:id), 'name')])
      endfor
      call add(s:lines, s:groups)
    endfor
    let s:result.files[s:file] = {'filetype': &filetype, 'syntax': &syntax,
          \ 'commentstring': &commentstring, 'makeprg': &makeprg, 'errorformat': &errorformat,
          \ 'lines': s:lines}
  endfor
catch
  let s:result.exception = v:exception . ' at ' . v:throwpoint
endtry
let s:result.messages = execute('messages')
call writefile([json_encode(s:result)], $PILOT_VIM_OUT)
qa!
