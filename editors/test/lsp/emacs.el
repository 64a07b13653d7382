;;; emacs.el --- Emacs's eglot on a lesson with pilot-lsp, for emacs.test.mjs.
;; Run as: emacs --batch -l CONFIG -l emacs.el, in the lesson's folder, with HOME a fresh
;; folder, pilot-lsp on the PATH and PILOT_EMACS_OUT naming where the results go.
(package-activate-all)  ; as Emacs does after the init file when it is not in batch mode
(defun pilot-test-wait (what test)
  (let ((deadline (+ (float-time) 15)))
    (while (and (< (float-time) deadline) (not (funcall test)))
      (accept-process-output nil 0.05))
    (unless (funcall test) (error "Timed out waiting for %s" what))))
(find-file "lesson.pil")
(run-hooks 'post-command-hook)  ; eglot-ensure connects after the next command
(pilot-test-wait "the diagnostics" (lambda () (and (eglot-current-server) (flymake-diagnostics))))
(let ((out '()))
  (push (cons 'mode (symbol-name major-mode)) out)
  (push (cons 'diagnostics
              (vconcat (mapcar (lambda (d)
                                 (save-excursion
                                   (goto-char (flymake-diagnostic-beg d))
                                   (vector (1- (line-number-at-pos)) (current-column))))
                               (flymake-diagnostics))))
        out)
  ;; M-. from "U: *QUESTION" to its label line.
  (goto-char (point-min)) (forward-line 3) (move-to-column 5)
  (xref-find-definitions (xref-backend-identifier-at-point (xref-find-backend)))
  (push (cons 'definition (vector (1- (line-number-at-pos)) (current-column))) out)
  ;; Rename the label there and a variable.
  (eglot-rename "ASK")
  (goto-char (point-min)) (forward-line 1) (move-to-column 4)
  (eglot-rename "NAME")
  (push (cons 'text (buffer-string)) out)
  (with-temp-file (getenv "PILOT_EMACS_OUT") (insert (json-encode out))))
(kill-emacs 0)
