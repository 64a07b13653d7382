;;; pilot-mode.el --- Lessons for the pilot interpreter  -*- lexical-binding: t; -*-

;; Version: 1.1.0
;; Keywords: languages
;; Package-Requires: ((emacs "27.1"))
;; SPDX-License-Identifier: MIT

;;; Commentary:

;; A major mode for lessons in the dialect of PILOT that the pilot interpreter runs (files
;; ending in .pil): the parts of each line in colour (the instruction's letter, its
;; conditioner, the parts of a condition, the colon, texts, variables, labels, numbers and
;; operators, remarks), "R: " as the comment, M-x compile running pilot-check on the lesson,
;; and the language server pilot-lsp known to eglot.
;;
;; What is wrong with a line is for pilot-check to say, through eglot's diagnostics or
;; M-x compile; the colours are the line's parts, as the editor grammars of the project show
;; them (its tests hold this mode to the same table of lines).
;;
;; In your init file, with pilot installed (its prefix's share/emacs/site-lisp is on the
;; load-path of a system Emacs), or with this file's folder added to `load-path':
;;
;;   (require 'pilot-mode)
;;   (add-hook 'pilot-mode-hook #'eglot-ensure)

;;; Code:

(require 'compile)

(defgroup pilot nil
  "Lessons for the pilot interpreter."
  :group 'languages
  :prefix "pilot-")

(defcustom pilot-check-program "pilot-check"
  "The checker that \\[compile] runs on a lesson: a name on the PATH or a path."
  :type 'string)

(defcustom pilot-lsp-program "pilot-lsp"
  "The language server that eglot starts for a lesson: a name on the PATH or a path."
  :type 'string)

(defface pilot-instruction '((t :inherit font-lock-keyword-face))
  "The letter of an instruction.")
(defface pilot-conditioner '((t :inherit font-lock-builtin-face))
  "The Y or N conditioner behind an instruction's letter.")
(defface pilot-colon '((t :inherit font-lock-keyword-face :weight normal))
  "The colon that ends an instruction's head, or begins a continuation line.")
(defface pilot-paren '((t :inherit font-lock-builtin-face))
  "The parentheses of a condition or of arithmetic.")
(defface pilot-operator '((t :inherit font-lock-builtin-face))
  "A relational or arithmetic operator, and the = of C:.")
(defface pilot-number '((t :inherit font-lock-constant-face))
  "A number in arithmetic.")
(defface pilot-variable '((t :inherit font-lock-variable-name-face))
  "A $ or # variable.")
(defface pilot-label '((t :inherit font-lock-function-name-face))
  "A label line's name, and the label a J: or U: names.")
(defface pilot-text '((t :inherit font-lock-string-face))
  "A text pilot types or stores, and the keywords of M:.")
(defface pilot-comment '((t :inherit font-lock-comment-face))
  "A remark, and the text of E:, which pilot ignores.")

;; The letters that begin an instruction (the remark's R apart), in either case, as pilot's
;; statement cut takes them; the project's tests hold this list to the cut's.
(defconst pilot--instruction-letters '(?T ?A ?M ?C ?J ?U ?E))
(defconst pilot--max-name-chars 19
  "The longest name of a variable, its sigil included.")

(defun pilot--face (from to face)
  (when (< from to) (put-text-property from to 'face face)))

(defun pilot--blank-p (c) (memq c '(?\s ?\t)))
(defun pilot--operator-p (c) (memq c '(?+ ?- ?* ?/ ?\( ?\))))
(defun pilot--relational-p (c) (memq c '(?= ?< ?>)))
(defun pilot--digit-p (c) (and c (<= ?0 c ?9)))
(defun pilot--sigil-p (c) (memq c '(?$ ?#)))
(defun pilot--name-char-p (c)
  (and c (or (<= ?a c ?z) (<= ?A c ?Z) (<= ?0 c ?9) (eq c ?_))))

(defun pilot--tokens (from to)
  "The tokens from FROM to TO as pilot's scanner cuts them, as (START END) lists.
An operator character is a token of its own, two different relational characters one
token, and a run of any other characters but blanks a word."
  (let ((tokens '()) (at from))
    (while (< at to)
      (let ((c (char-after at)))
        (cond
         ((pilot--blank-p c) (setq at (1+ at)))
         ((pilot--operator-p c) (push (list at (1+ at)) tokens) (setq at (1+ at)))
         ((pilot--relational-p c)
          (let ((next (and (< (1+ at) to) (char-after (1+ at)))))
            (if (and next (pilot--relational-p next) (/= next c))
                (progn (push (list at (+ at 2)) tokens) (setq at (+ at 2)))
              (push (list at (1+ at)) tokens)
              (setq at (1+ at)))))
         (t (let ((end at))
              (while (and (< end to)
                          (let ((d (char-after end)))
                            (not (or (pilot--blank-p d) (pilot--operator-p d)
                                     (pilot--relational-p d)))))
                (setq end (1+ end)))
              (push (list at end) tokens)
              (setq at end))))))
    (nreverse tokens)))

(defun pilot--arithmetic (from to)
  "Colours the arithmetic from FROM to TO: numbers, variables, operators, parentheses."
  (dolist (token (pilot--tokens from to))
    (let* ((start (car token)) (end (cadr token)) (c (char-after start)))
      (cond
       ((memq c '(?\( ?\))) (pilot--face start end 'pilot-paren))
       ((or (pilot--operator-p c) (pilot--relational-p c)) (pilot--face start end 'pilot-operator))
       ((pilot--sigil-p c) (pilot--face start end 'pilot-variable))
       ((pilot--digit-p c)
        (let ((digits start))
          (while (and (< digits end) (pilot--digit-p (char-after digits))) (setq digits (1+ digits)))
          (pilot--face start digits 'pilot-number)))))))

(defun pilot--text (from to)
  "Colours a text pilot expands, from FROM to TO, and the variables it names."
  (pilot--face from to 'pilot-text)
  (let ((at from))
    (while (< at to)
      (if (not (pilot--sigil-p (char-after at)))
          (setq at (1+ at))
        (let ((end (1+ at)))
          (while (and (< end to) (pilot--name-char-p (char-after end))) (setq end (1+ end)))
          (when (and (> end (1+ at)) (<= (- end at) pilot--max-name-chars))
            (pilot--face at end 'pilot-variable))
          (setq at end))))))

(defun pilot--last-non-blank (from to)
  (let ((end to))
    (while (and (> end from) (pilot--blank-p (char-before end))) (setq end (1- end)))
    end))

(defun pilot--compute (from to)
  "Colours the text of a C: from FROM to TO: its variable, its =, then a text or arithmetic."
  (let* ((tokens (pilot--tokens from to)) (target (car tokens)) (equals (cadr tokens)))
    (when (and target (pilot--sigil-p (char-after (car target)))
               (<= (- (cadr target) (car target)) pilot--max-name-chars))
      (pilot--face (car target) (cadr target) 'pilot-variable)
      (when (and equals (eq (char-after (car equals)) ?=))
        (pilot--face (car equals) (cadr equals) 'pilot-operator)
        (if (eq (char-after (car target)) ?$)
            (pilot--text (cadr equals) to)
          (pilot--arithmetic (cadr equals) to))))))

(defun pilot--instruction (letter start eol)
  "Colours an instruction whose LETTER stands at START, up to EOL."
  (pilot--face start (1+ start) 'pilot-instruction)
  (let ((colon (save-excursion (goto-char (1+ start)) (search-forward ":" eol t))))
    (when colon
      (let ((operand (1+ start)) (body colon))
        (setq colon (1- colon))
        (pcase (char-after operand)
          ((or ?Y ?N) (pilot--face operand (1+ operand) 'pilot-conditioner))
          (?\( (pilot--arithmetic operand colon)))
        (pilot--face colon (1+ colon) 'pilot-colon)
        (pcase letter
          (?T (pilot--text body eol))
          (?M (dolist (token (pilot--tokens body eol))
                (let ((c (char-after (car token))))
                  (unless (or (pilot--operator-p c) (pilot--relational-p c))
                    (pilot--face (car token) (cadr token)
                                 (if (pilot--sigil-p c) 'pilot-variable 'pilot-text))))))
          (?A (let ((first (car (pilot--tokens body eol))))
                (when (and first (pilot--sigil-p (char-after (car first))))
                  (pilot--face (car first) (cadr first) 'pilot-variable))))
          (?C (pilot--compute body eol))
          ((or ?J ?U)
           ;; The label's name is the text behind the colon less its first character.
           (when (< (1+ body) eol)
             (pilot--face (1+ body) (pilot--last-non-blank (1+ body) eol) 'pilot-label)))
          (?E (let ((from body))
                (while (and (< from eol) (pilot--blank-p (char-after from))) (setq from (1+ from)))
                (pilot--face from (pilot--last-non-blank from eol) 'pilot-comment))))))))

(defun pilot--fontify-line (bol eol)
  "Colours the line from BOL to EOL by what its first character makes of it."
  (goto-char bol)
  (skip-chars-forward " \t" eol)
  (let* ((start (point)) (c (and (< start eol) (char-after start))))
    (cond
     ((null c))
     ((memq c '(?R ?r)) (pilot--face start eol 'pilot-comment))
     ((eq c ?*) (pilot--face start (pilot--last-non-blank start eol) 'pilot-label))
     ((eq c ?:) (pilot--face start (1+ start) 'pilot-colon) (pilot--text (1+ start) eol))
     ((memq (upcase c) pilot--instruction-letters) (pilot--instruction (upcase c) start eol)))))

(defun pilot--fontify-region (beg end &optional _loudly)
  "Colours the lines from BEG to END, whole lines each."
  (save-excursion
    (save-match-data
      (with-silent-modifications
        (goto-char beg)
        (setq beg (line-beginning-position))
        (goto-char end)
        (setq end (line-end-position))
        (remove-text-properties beg end '(face nil))
        (goto-char beg)
        (let ((more t))
          (while (and more (<= (point) end))
            (let ((bol (point)) (eol (line-end-position)))
              (pilot--fontify-line bol eol)
              (goto-char bol)
              (setq more (= (forward-line 1) 0))))))))
  `(jit-lock-bounds ,beg . ,end))

(defun pilot-compile-command ()
  "The command \\[compile] offers in a lesson: pilot-check on its file."
  (concat pilot-check-program " --no-color "
          (shell-quote-argument (file-name-nondirectory (or buffer-file-name "lesson.pil")))))

;;;###autoload
(define-derived-mode pilot-mode prog-mode "PILOT"
  "Lessons for the pilot interpreter.
The parts of each line are coloured; \\[comment-dwim] and \\[comment-region] make lines
remarks (\"R: \"); \\[compile] runs `pilot-check-program' on the lesson; eglot starts
`pilot-lsp-program' for it."
  (setq-local comment-start "R: ")
  (setq-local comment-end "")
  (setq-local comment-start-skip "^[ \t]*[Rr]:? *")
  (setq-local comment-use-syntax nil)
  (setq-local font-lock-defaults '(nil t))
  (setq-local font-lock-fontify-region-function #'pilot--fontify-region)
  (setq-local compile-command (pilot-compile-command)))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.pil\\'" . pilot-mode))

;; pilot-check prints FILE:LINE:COLUMN: error|warning|note: MESSAGE [rule], the column in
;; characters, which Emacs counts too.
(add-to-list 'compilation-error-regexp-alist-alist
             '(pilot-check
               "^\\([^:\n]+\\):\\([0-9]+\\):\\([0-9]+\\): \\(?:error\\|\\(warning\\)\\|\\(note\\)\\): "
               1 2 3 (4 . 5)))
(add-to-list 'compilation-error-regexp-alist 'pilot-check)

(defun pilot--lsp-contact (&optional _interactive)
  "How eglot starts the language server: `pilot-lsp-program'."
  (list pilot-lsp-program))

(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(pilot-mode . pilot--lsp-contact)))

(provide 'pilot-mode)

;;; pilot-mode.el ends here
