" Vim's ALE attached to pilot-lsp on a lesson: what a teacher sees. Run headless by
" vim-ale.test.mjs with the configuration of docs/editors.md in the vimrc. Writes, as JSON,
" to $PILOT_VIM_OUT: ALE's findings (lines and byte columns as the location list holds them),
" the place "go to definition" reaches from $PILOT_VIM_JUMP_LINE:$PILOT_VIM_JUMP_COL, and the
" lines after the name there is renamed to $PILOT_VIM_NEW_NAME.
let s:out = {}

" Waits up to ten seconds for the expression to hold, as Vim's loop runs ALE's jobs.
function! s:wait(what, expression) abort
  let l:tries = 0
  while !eval(a:expression)
    if l:tries == 200
      throw 'timed out waiting for ' . a:what
    endif
    sleep 50m
    let l:tries += 1
  endwhile
endfunction

try
  let s:out.filetype = &filetype
  call s:wait('the findings',
        \ "!empty(get(get(g:, 'ale_buffer_info', {}), bufnr(''), {'loclist': []}).loclist)")
  let s:out.findings = map(copy(g:ale_buffer_info[bufnr('')].loclist),
        \ {_, item -> #{line: item.lnum, col: item.col, end_col: get(item, 'end_col', 0),
        \               type: item.type, code: get(item, 'code', '')}})

  let s:line = str2nr($PILOT_VIM_JUMP_LINE)
  call cursor(s:line, str2nr($PILOT_VIM_JUMP_COL))
  ALEGoToDefinition
  call s:wait('the jump', "line('.') != " . s:line)
  let s:out.definition = [line('.'), col('.')]

  " The new name as if typed at ALE's prompt.
  call cursor(s:line, str2nr($PILOT_VIM_JUMP_COL))
  function! ale#util#Input(message, value, ...) abort
    return $PILOT_VIM_NEW_NAME
  endfunction
  let s:tick = b:changedtick
  ALERename
  call s:wait('the rename', 'b:changedtick != ' . s:tick)
  let s:out.lines = getline(1, '$')
catch
  let s:out.problem = v:exception . ' at ' . v:throwpoint
endtry
call writefile([json_encode(s:out)], $PILOT_VIM_OUT)
qa!
