" Lessons for the pilot interpreter.
autocmd BufNewFile,BufRead *.pil setfiletype pilot
