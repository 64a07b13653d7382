;;; faces.el --- pilot-mode in a batch Emacs, for emacs.test.mjs.
;; Run as: emacs --batch -L editors/emacs -l pilot-mode -l faces.el FILE...
;; Writes to $PILOT_EMACS_OUT, as JSON: for each file, its major mode and, line by line, each
;; character with the face over it; for the first, what commenting a line makes of it and the
;; command M-x compile offers; whether eglot knows pilot-mode; and the places M-x compile's
;; buffer reads from $PILOT_EMACS_COMPILATION (pilot-check's saved output).
(require 'json)
(defun pilot-test-faces ()
  (let ((lines '()))
    (goto-char (point-min))
    (while (not (eobp))
      (let ((chars '()) (eol (line-end-position)))
        (while (< (point) eol)
          (let ((face (get-text-property (point) 'face)))
            (push (vector (string (char-after)) (if face (format "%s" face) "")) chars))
          (forward-char 1))
        (push (vconcat (nreverse chars)) lines))
      (forward-line 1))
    (vconcat (nreverse lines))))

(let ((out '()) (files '()))
  (dolist (file command-line-args-left)
    (with-current-buffer (find-file-noselect file)
      (font-lock-ensure)
      (push (list (cons 'file file) (cons 'mode (symbol-name major-mode))
                  (cons 'lines (pilot-test-faces)))
            files)))
  (push (cons 'files (vconcat (nreverse files))) out)
  ;; Commenting a line, and taking the comment away again.
  (with-temp-buffer
    (pilot-mode)
    (insert "T:Hello\n  J: *END\n")
    (comment-region (point-min) (point-max))
    (push (cons 'commented (buffer-string)) out)
    (uncomment-region (point-min) (point-max))
    (push (cons 'uncommented (buffer-string)) out))
  (with-current-buffer (find-file-noselect (car command-line-args-left))
    (push (cons 'compile compile-command) out))
  (when (fboundp 'package-activate-all) (package-activate-all))  ; Debian's elpa-eglot
  (require 'eglot nil t)
  (push (cons 'eglot (if (and (boundp 'eglot-server-programs)
                              (assq 'pilot-mode eglot-server-programs))
                         (format "%S" (funcall (cdr (assq 'pilot-mode eglot-server-programs))))
                       ""))
        out)
  ;; pilot-check's findings as M-x compile's buffer reads them.
  (with-temp-buffer
    (insert-file-contents (getenv "PILOT_EMACS_COMPILATION"))
    (compilation-mode)
    (font-lock-ensure)  ; which is when compilation-mode reads its messages
    (let ((places '()))
      (goto-char (point-min))
      (while (not (eobp))
        (let* ((message (get-text-property (point) 'compilation-message))
               (loc (and message (compilation--message->loc message))))
          (when loc
            (push (vector (caar (compilation--loc->file-struct loc))
                          (compilation--loc->line loc) (compilation--loc->col loc)
                          (compilation--message->type message))
                  places)))
        (forward-line 1))
      (push (cons 'compilation (vconcat (nreverse places))) out)))
  (setq command-line-args-left nil)
  (with-temp-file (getenv "PILOT_EMACS_OUT")
    (insert (json-encode out))))
