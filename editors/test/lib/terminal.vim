" An editor driven as a user drives it: started in a terminal of this (headless) Vim, its
" keys typed, its screen and cursor read. Run by terminal.mjs as
"   vim -Nu NONE -i NONE -es -S terminal.vim
" with $PILOT_TERM_PLAN naming a JSON file: {command, cwd, env, rows, cols, steps}, each step
" {keys, until, file, cursor_moves}: the keys (the body of a Vim string in double quotes, so
" "\<F2>" and "\<C-x>" work), then a wait until the screen matches the pattern `until` (a
" Vim regular expression over the screen's lines joined by "\n"), until the editor has
" written `file` (in `cwd`), or until the cursor leaves where it stood, with nothing typed
" meanwhile. Writes {steps: [{screen, cursor, matched}],
" problem} to $PILOT_TERM_OUT; a step that times out ends the run.
let s:plan = json_decode(join(readfile($PILOT_TERM_PLAN), "\n"))
let s:out = #{steps: [], problem: v:null}
let s:timeout_ms = 20000

function! s:screen(buf) abort
  return map(range(1, s:plan.rows), {_, row -> term_getline(a:buf, row)})
endfunction

function! s:record(buf, matched) abort
  let l:cursor = term_getcursor(a:buf)
  call add(s:out.steps, #{screen: s:screen(a:buf), cursor: [l:cursor[0], l:cursor[1]],
        \ matched: a:matched})
endfunction

try
  let s:buf = term_start(s:plan.command, #{cwd: s:plan.cwd, env: s:plan.env,
        \ term_rows: s:plan.rows, term_cols: s:plan.cols, term_finish: 'open'})
  for s:step in s:plan.steps
    let s:before = term_getcursor(s:buf)[0:1]
    if !empty(get(s:step, 'keys', ''))
      call term_sendkeys(s:buf, eval('"' . s:step.keys . '"'))
    endif
    let s:waited = 0
    let s:matched = v:false
    while s:waited < s:timeout_ms
      call term_wait(s:buf, 20)
      let s:waited += 20
      if has_key(s:step, 'until')
        let s:matched = join(s:screen(s:buf), "\n") =~# s:step.until
      elseif has_key(s:step, 'file')
        let s:matched = filereadable(s:plan.cwd . '/' . s:step.file)
      elseif get(s:step, 'cursor_moves', v:false)
        let s:matched = term_getcursor(s:buf)[0:1] != s:before
      else
        let s:matched = v:true
      endif
      if s:matched
        break
      endif
    endwhile
    " What the terminal shows once the editor is done with the step.
    call term_wait(s:buf, 50)
    call s:record(s:buf, s:matched)
    if !s:matched
      let s:out.problem = 'timed out at step ' . len(s:out.steps) . ': ' . string(s:step)
      break
    endif
  endfor
  if term_getstatus(s:buf) =~# 'running'
    call job_stop(term_getjob(s:buf), 'kill')
  endif
catch
  let s:out.problem = v:exception . ' at ' . v:throwpoint
endtry
call writefile([json_encode(s:out)], $PILOT_TERM_OUT)
qa!
