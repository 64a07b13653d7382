// src/check/line_checks.cpp: the rules of one line, by what the line is.
#include "check/line_checks.h"

#include <algorithm>
#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/condition_joiner.h"
#include "check/survey.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A character of the lesson as a message shows it.
std::string shown_char(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return quoted(std::string(1, c));
  static const char digits[] = "0123456789ABCDEF";
  return std::string("the byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

// The whole word that begins at `p`, as far as it is made of word characters.
std::string word_at(const char* p) {
  std::string word;
  while (is_word_char(static_cast<unsigned char>(*p))) word += *p++;
  return word;
}

}  // namespace

int line_checker::column_of(const char* p) const { return static_cast<int>(p - line_->text) + 1; }

bool line_checker::check(const source_line& line) {
  line_ = &line;
  report_.begin(line);
  const std::deque<block>& blocks = ctx_.facts.blocks;
  while (block_ + 1 < blocks.size() && line.number > blocks[block_].last) block_++;
  if (line.number == blocks[block_].first) {
    block_matched_ = ctx_.flow.matched_in[block_] != 0;
    untested_ = ctx_.flow.untested.at_top[block_] != 0;
    untested_line_ = ctx_.flow.untested.line[block_];
    untested_column_ = ctx_.flow.untested.column[block_];
    untested_told_ = false;
    previous_letter_ = '\0';
    previous_was_continuation_ = false;
  }
  check_bytes(line);
  statement st = read_statement(line.text);
  switch (st.kind) {
    case statement_kind::instruction: check_instruction(st); break;
    case statement_kind::label:
      if (!check_label(st)) return false;
      break;
    case statement_kind::continuation: check_continuation(st); break;
    case statement_kind::unknown: check_unknown(st); break;
    case statement_kind::empty:
    case statement_kind::remark: break;
  }
  add_flow_findings(line);
  return true;
}

void line_checker::check_bytes(const source_line& line) {
  rule_nul_byte(line);
  rule_long_line(line);
}

void line_checker::rule_nul_byte(const source_line& line) {
  if (line.nul_at < 0) return;
  report_.add(rule_id::nul_byte, line.nul_at + 1, 1,
              "pilot ends this line at the NUL byte here: the rest of the line is never read");
}

void line_checker::rule_long_line(const source_line& line) {
  if (!line.cut || line.column != 1) return;
  finding* f =
      report_.add(rule_id::long_line, MAX_LINE_CHARS + 1, 0,
                  "this line is longer than " + std::to_string(MAX_LINE_CHARS - 1) +
                      " characters: pilot cuts it after " + std::to_string(MAX_LINE_CHARS) +
                      ", and runs the rest as a line of its own");
  report_.note_here(f, 1, "break the line in two, or make it shorter");
}

void line_checker::check_instruction(const statement& st) {
  rule_no_colon(st);
  if (st.parts.has_colon) check_conditioner(st);
  const char* text = st.parts.text;
  switch (st.letter) {
    case 'T':
      check_references(report_, ctx_, text, column_of(text));
      note_question(text);
      break;
    case 'A':
      check_accept(st);
      question_seen_ = question_numeric_ = false;
      break;
    case 'M': check_keywords(report_, ctx_, text, column_of(text)); break;
    case 'C': check_compute(st); break;
    case 'J':
    case 'U': check_jump(st); break;
    default: break;
  }
  if (st.letter == 'M') block_matched_ = true;
  if (st.letter == 'M' && st.parts.conditioner == conditioner_kind::none) untested_ = false;
  if (st.letter == 'A') {
    untested_ = true;
    untested_line_ = line_->number;
    untested_column_ = column_of(st.start);
    untested_told_ = false;
  }
  any_instruction_ = true;
  previous_letter_ = st.letter;
  previous_conditional_ = st.parts.conditioner != conditioner_kind::none;
  previous_was_continuation_ = false;
}

void line_checker::rule_no_colon(const statement& st) {
  if (st.parts.has_colon) return;
  const char* operand = st.operand;
  bool conditioned = operand[0] == '(' || operand[0] == 'Y' || operand[0] == 'N';
  finding* f = report_.add(rule_id::no_colon, column_of(st.start), 1,
                           "this instruction has no colon: pilot reports " +
                               pilot_message(ERR_BAD_INSTRUCTION) + ", " +
                               (conditioned ? "ignores its condition " : "") +
                               "and takes everything after the letter as its text");
  // Where the colon belongs: behind the condition's ")", or behind a Y or N, or the letter.
  const char* at = operand;
  if (operand[0] == '(') {
    const char* close = std::strchr(operand, ')');
    if (close == nullptr) return;
    at = close + 1;
  } else if ((operand[0] == 'Y' || operand[0] == 'N') &&
             (operand[1] == '\0' || is_blank(static_cast<unsigned char>(operand[1])))) {
    at = operand + 1;
  }
  if (line_->column > 1) {  // the rest of a long line: the fix is to break that line
    report_.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
    return;
  }
  report_.fix(f, column_of(at), 0, ":", true);
  std::string fixed(line_->text, static_cast<size_t>(at - line_->text));
  fixed += ':';
  fixed += at;
  report_.note_here(f, column_of(at), "did you mean " + quoted(fixed) + "?");
}

void line_checker::check_conditioner(const statement& st) {
  bool joined = st.parts.conditioner != conditioner_kind::none && rule_condition_and_or(st);
  switch (st.parts.conditioner) {
    case conditioner_kind::relation:
      // A condition joined by AND or OR fails for that reason: its symptoms say no more.
      if (!joined) check_condition(report_, ctx_, st.operand, column_of(st.operand));
      return;
    case conditioner_kind::yes:
    case conditioner_kind::no:
      rule_conditioner_word(st);
      rule_yn_before_match(st);
      rule_stale_match(st);
      return;
    case conditioner_kind::none: rule_conditioner_case(st); return;
  }
}

bool line_checker::rule_condition_and_or(const statement& st) {
  condition_joiner j = find_condition_joiner(st);
  if (j.kind == joiner_kind::none) return false;
  int column = column_of(st.operand) + j.at;
  bool relation = st.parts.conditioner == conditioner_kind::relation;
  finding* f = report_.add(
      rule_id::condition_and_or, column, j.end - j.at,
      "conditions have no " + quoted(j.word) + ": " +
          (relation ? std::string("pilot reads it as part of an expression, not as joining two "
                                  "conditions, so this line does not test what it says")
                    : "pilot tests only the " + quoted(std::string(1, st.operand[0])) +
                          " and passes over the rest up to the colon"));
  std::string label = unused_label("*SKIP");
  std::vector<std::string> lines = lines_without_joiner(st, j, label);
  std::string shown;
  for (size_t i = 0; i < lines.size(); i++) {
    shown += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + quoted(lines[i]);
  }
  if (lines.empty()) {
    report_.note_here(f, column,
                      "test one condition on each of two lines, as the guide shows under "
                      "\"Relational conditions\"");
  } else if (j.kind == joiner_kind::both) {
    report_.note_here(f, column,
                      "test the two conditions on two lines, the first jumping past the second "
                      "unless it holds, then the label line: " +
                          shown);
  } else if (j.kind == joiner_kind::either) {
    bool jumps = st.letter == 'J' || st.letter == 'U';
    report_.note_here(f, column,
                      "test each condition on a line of its own: " + shown +
                          (jumps ? std::string()
                                 : "; when both can hold, that runs the line twice: jump to "
                                   "it from both lines instead"));
  } else {
    report_.note_here(f, column, "write the opposite comparison instead: " + shown);
  }
  return true;
}

// `wanted`, or `wanted` with a number behind it, whichever no label line of the lesson has.
std::string line_checker::unused_label(const std::string& wanted) const {
  std::string name = wanted;
  for (int n = 2; ctx_.facts.labels.count(name) != 0; n++) name = wanted + std::to_string(n);
  return name;
}

void line_checker::rule_conditioner_word(const statement& st) {
  const char* operand = st.operand;
  if (!is_letter(operand[1])) return;
  const char* colon = st.parts.text - 1;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  std::string read(st.start, static_cast<size_t>(colon + 1 - st.start));
  std::string as = std::string(1, *st.start) + operand[0] + ":";
  report_.add(rule_id::conditioner_word, column_of(st.start), static_cast<int>(read.size()),
              quoted(read) + " is read as " + quoted(as) + ": it runs only when the last `M:` " +
                  (yes ? "found a keyword" : "found none"));
}

void line_checker::rule_yn_before_match(const statement& st) {
  if (ctx_.flow.reached[block_] == 0 || block_matched_) return;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  report_.add(rule_id::yn_before_match, column_of(st.operand), 1,
              quoted(std::string(1, st.operand[0])) +
                  " tests the last `M:`, but no `M:` runs before this line: until one does, "
                  "pilot takes " +
                  (yes ? "`Y` as true" : "`N` as false"));
}

// A Y or N after a new answer that no M: has tested: it goes by the answer before.
void line_checker::rule_stale_match(const statement& st) {
  // Once for each such answer: the lines after the first go by it alike.
  if (ctx_.flow.reached[block_] == 0 || !block_matched_ || !untested_ || untested_told_) return;
  untested_told_ = true;
  const lesson_facts& facts = ctx_.facts;
  line_no physical = facts.lines.physical(untested_line_);
  finding* f =
      report_.add(rule_id::stale_match, column_of(st.operand), 1,
                  quoted(std::string(1, st.operand[0])) +
                      " tests the last `M:`, but the `A:` on line " + std::to_string(physical) +
                      " has taken a new answer since, and no `M:` has tested it: this "
                      "line goes by the answer before");
  report_.note(f, physical, facts.lines.column(untested_line_) + untested_column_ - 1,
               facts.lines.char_column(untested_line_) + untested_column_ - 1,
               "test the new answer with an `M:` below this line");
}

// A lower-case y or n, or a blank before the conditioner: the line always runs.
void line_checker::rule_conditioner_case(const statement& st) {
  const char* operand = st.operand;
  const char* colon = st.parts.text - 1;
  if (operand == colon) return;
  char first = operand[0];
  if ((first == 'y' || first == 'n') && operand + 1 == colon) {
    std::string upper(1, static_cast<char>(first - 'a' + 'A'));
    finding* f = report_.add(rule_id::conditioner_case, column_of(operand), 1,
                             quoted(std::string(1, first)) +
                                 " is no conditioner, since only an upper-case " + quoted(upper) +
                                 " is one: this line always runs");
    report_.fix(f, column_of(operand), 1, upper, true);
    return;
  }
  if (!is_blank(static_cast<unsigned char>(first))) return;
  const char* after = operand;
  while (is_blank(static_cast<unsigned char>(*after))) after++;
  if (*after == '\0' || std::strchr("YNyn(", *after) == nullptr || after >= colon) return;
  finding* f =
      report_.add(rule_id::conditioner_case, column_of(operand), static_cast<int>(after - operand),
                  "the blank before " + quoted(std::string(1, *after)) +
                      " makes it no conditioner: this line always runs");
  report_.fix(f, column_of(operand), static_cast<int>(after - operand), "", true);
}

void line_checker::check_accept(const statement& st) {
  const char* text = st.parts.text;
  if (text[0] == '\0') return;
  first_token target = read_first_token(text);
  if (!target.present) return;
  int column = column_of(text) + target.at;
  if (target.too_long) {
    finding* f = report_word_too_long(column, text + target.at, target.text);
    report_.note_here(f, column,
                      "a variable's name has at most " + std::to_string(MAX_NAME_CHARS) +
                          " characters, `$` or `#` included");
    return;
  }
  if (!is_sigil(static_cast<unsigned char>(target.text[0]))) {
    rule_accept_operand(target.text, column);
    return;
  }
  if (target.text[0] == '#') rule_accept_number(target.text, column);
  rule_accept_extra(text, target);
}

finding* line_checker::report_word_too_long(int column, const char* word_start,
                                            const std::string& first_chars) {
  std::string word = word_at(word_start);
  return report_.add(rule_id::name_too_long, column, static_cast<int>(word.size()),
                     quoted(word) + " is longer than " + std::to_string(MAX_TOKEN_CHARS) +
                         " characters: pilot ends the lesson here with " +
                         pilot_message(ERR_NAME_TOO_LONG, first_chars));
}

void line_checker::rule_accept_operand(const std::string& name, int column) {
  finding* f = report_.add(rule_id::accept_operand, column, static_cast<int>(name.size()),
                           quoted(name) + " is not a variable: pilot reports " +
                               pilot_message(ERR_BAD_IDENTIFIER, name) + " and takes no answer");
  if (!is_letter(name[0])) return;
  report_.fix(f, column, 0, "$", true);
  report_.note_here(f, column, "did you mean " + quoted("A: $" + name) + "?");
}

// What the lesson asks before an A:, to tell whether it expects a number.
void line_checker::note_question(const char* text) {
  question_seen_ = true;
  if (question_numeric_) return;
  auto says = [](const char* p, const char* word) {  // `word` in lower case, at p in any case
    for (; *word != '\0'; p++, word++) {
      char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
      if (c != *word) return false;
    }
    return true;
  };
  if (std::strpbrk(text, "0123456789#") != nullptr) {
    question_numeric_ = true;
    return;
  }
  for (const char* p = std::strpbrk(text, "nNdD"); p != nullptr && !question_numeric_;
       p = std::strpbrk(p + 1, "nNdD")) {
    question_numeric_ = says(p, "number") || says(p, "digit");
  }
}

// Whether the lesson gives reason to expect a word for the A: being read: its question asks
// for none of the signs of a number, or an M: tests the answer as words.
bool line_checker::expects_words() const {
  const std::vector<line_no>& matched = ctx_.facts.number_accepts_matched;
  return std::binary_search(matched.begin(), matched.end(), line_->number) ||
         (question_seen_ && !question_numeric_);
}

// Only where the lesson gives reason to expect a word: a drill that asks for numbers would
// have the same advice on each of its A: lines.
void line_checker::rule_accept_number(const std::string& name, int column) {
  if (!expects_words()) return;
  finding* f = report_.add(rule_id::accept_number, column, static_cast<int>(name.size()),
                           "the lesson ends here when the answer is not a whole number, such as "
                           "`twelve`, ` 12`, `12 ` or `1.5`: pilot reports " +
                               pilot_message(ERR_BAD_NUMBER));
  report_.note_here(f, column,
                    "to take any answer, write " + quoted("A: $" + name.substr(1)) +
                        " and test it with `M:`; to keep " + quoted(name) +
                        ", tell the learner to type digits only");
}

void line_checker::rule_accept_extra(const char* text, const first_token& target) {
  scanner s{text};
  s.pos = target.end;
  if (next_token(s) == nullptr && !s.too_long) return;
  report_.add(
      rule_id::accept_extra, column_of(text) + s.start, 0,
      "only " + quoted(target.text) + " takes the answer: pilot ignores the rest of the line");
}

void line_checker::check_compute(const statement& st) {
  const char* text = st.parts.text;
  scanner s{text};
  const char* name = next_token(s);
  int column = column_of(text) + s.start;
  if (name == nullptr && s.too_long) {
    report_word_too_long(column, text + s.start, s.token);
    return;
  }
  if (name == nullptr || !is_sigil(static_cast<unsigned char>(name[0]))) {
    rule_compute_target(name, column);
    return;
  }
  std::string target = name;
  const char* equals = next_token(s);
  if (equals == nullptr && s.too_long) {
    report_word_too_long(column_of(text) + s.start, text + s.start, s.token);
    return;
  }
  if (equals == nullptr || equals[0] != '=') {
    rule_compute_equals(target, equals, column_of(text) + s.start);
    return;
  }
  if (target[0] == '$') {
    rule_value_blank(target, text + s.pos);
    check_references(report_, ctx_, text + s.pos, column_of(text) + s.pos);
  } else {
    check_expression(report_, ctx_, text, column_of(text), s.pos);
  }
}

void line_checker::rule_compute_target(const char* name, int column) {
  finding* f = report_.add(rule_id::compute_target, column,
                           name != nullptr ? static_cast<int>(std::strlen(name)) : 1,
                           "pilot reports " + pilot_message(ERR_BAD_LHS) +
                               ": `C:` begins with the `$` or `#` variable it gives a value");
  if (name == nullptr || !is_letter(name[0])) return;
  report_.note_here(f, column,
                    std::string("did you mean ") + quoted(std::string("$") + name) + " or " +
                        quoted(std::string("#") + name) + "?");
}

// Blanks around the value of a "$" variable that an M: takes as a keyword: the keyword then
// holds them, and an answer without them does not match.
void line_checker::rule_value_blank(const std::string& target, const char* value) {
  auto used = ctx_.facts.keyword_variables.find(target);
  if (used == ctx_.facts.keyword_variables.end()) return;
  std::string text = value;
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return;  // empty, or blanks alone
  size_t last = text.find_last_not_of(" \t");
  std::string core = text.substr(first, last + 1 - first);
  auto report = [&](size_t at, size_t width, const char* where) {
    int column = column_of(value) + static_cast<int>(at);
    finding* f =
        report_.add(rule_id::value_blank, column, static_cast<int>(width),
                    quoted(target) + " gets " + quoted(text) + ", with the blank " + where +
                        ": as a keyword of `M:` it matches only answers that hold " + quoted(text) +
                        ", blanks included, never " + quoted(core) + " alone");
    report_.fix(f, column, static_cast<int>(width), "", true);
    report_.note(f, used->second.physical, used->second.column, used->second.char_column,
                 quoted(target) + " is a keyword here");
  };
  if (first > 0) {
    report(0, first, "after `=`");
  } else if (last + 1 < text.size()) {
    report(last + 1, text.size() - last - 1, "at the end of the line");
  }
}

// `equals` is the token where "=" belongs, or null at the end of the line.
void line_checker::rule_compute_equals(const std::string& target, const char* equals, int column) {
  int at = equals == nullptr ? line_->length + 1 : column;
  report_.add(rule_id::compute_equals, at,
              equals == nullptr ? 0 : static_cast<int>(std::strlen(equals)),
              "pilot reports " + pilot_message(ERR_MISSING_EQUALS) + ": " + quoted(target) +
                  " is created, empty, and gets no value");
}

void line_checker::check_jump(const statement& st) {
  const char* text = st.parts.text;
  std::string name = jump_label_name(text);
  auto known = ctx_.facts.labels.find(name);
  if (known != ctx_.facts.labels.end()) {
    rule_label_order(text, name, known->second);
  } else {
    rule_label_not_found(text, name);
  }
}

void line_checker::rule_label_order(const char* text, const std::string& name,
                                    const label_def& entry) {
  if (!entry.indented) return;
  int name_column = column_of(text) + (text[0] == '\0' ? 0 : 1);
  finding* f = report_.add(rule_id::label_order, name_column, static_cast<int>(name.size()),
                           "the label line " + quoted(name) +
                               " is indented: pilot finds it only when it has run that line "
                               "before this jump, since a search for a label passes indented "
                               "lines by");
  report_.note(f, entry.physical, 1, 1, "the label line");
}

void line_checker::rule_label_not_found(const char* text, const std::string& name) {
  finding* f =
      report_.add(rule_id::label_not_found, column_of(text), 0,
                  "no label line is named " + quoted(name) + ": pilot ends the lesson here with " +
                      pilot_message(ERR_LABEL_NOT_FOUND, name));
  if (f == nullptr) return;
  bool missing_blank = text[0] == '*';
  if (missing_blank) {
    report_.note_here(f, column_of(text),
                      "the name begins one character after the colon, so the `*` is not part of "
                      "it: write a blank between them");
  }
  std::string wanted = missing_blank ? "*" + name : name;
  label_candidate c = ctx_.labels.candidate(wanted);
  if (!c.found) {
    if (name.find('*') == std::string::npos && !missing_blank) {
      report_.note_here(f, column_of(text), "a label's name begins with `*`, as in `J: *NAME`");
    }
    return;
  }
  if (c.after_ctrl_z) {
    report_.note(f, c.physical, c.column, c.char_column,
                 "the label line " + quoted(c.name) + " is here, after the Ctrl-Z at line " +
                     std::to_string(ctx_.facts.ctrl_z_physical) +
                     ", where pilot stops reading the lesson");
    return;
  }
  if (c.whole_line) {
    report_.note(f, c.physical, c.column, c.char_column,
                 "the label line " + quoted(c.name) + " is here: the whole line is its name");
    return;
  }
  if (c.spelling) {
    report_.note(f, c.physical, c.column, c.char_column, "did you mean " + quoted(c.name) + "?");
  } else if (!note_how_names_differ(f, text, wanted, c)) {
    return;  // the label line is what to fix
  }
  std::string fixed(line_->text, static_cast<size_t>(text - line_->text));
  fixed += " " + c.name;
  // A label spelt otherwise is a guess; one written with other blanks or case is not.
  report_.fix(f, column_of(text), line_->length - (column_of(text) - 1), " " + c.name, !c.spelling);
  report_.note_here(f, column_of(text), "did you mean " + quoted(fixed) + "?");
}

// Notes how the name a jump gives differs from the label line it probably means: blanks
// around it, or case. False when the label line is what to fix (it is indented or ends in a
// blank), true when the jump is.
bool line_checker::note_how_names_differ(finding* f, const char* text, const std::string& wanted,
                                         const label_candidate& c) {
  int name_column = column_of(text) + (text[0] == '\0' ? 0 : 1);
  auto blank = [](char ch) { return is_blank(static_cast<unsigned char>(ch)); };
  bool label_indented = blank(c.name.front()),
       wanted_indented = !wanted.empty() && blank(wanted.front());
  bool label_trailing = blank(c.name.back()),
       wanted_trailing = !wanted.empty() && blank(wanted.back());
  if (label_indented) {
    report_.note(
        f, c.physical, 1, 1,
        "the label is here, indented: its name is " + quoted(c.name) + ", blanks included");
  } else if (wanted_indented) {
    report_.note_here(f, name_column,
                      "there is more than one blank between the colon and `*`: the blanks after "
                      "the first belong to the name");
  }
  if (label_trailing && !wanted_trailing) {
    report_.note(f, c.physical, c.column, c.char_column,
                 "the label is here, with a blank at its end: its name is " + quoted(c.name));
  } else if (wanted_trailing && !label_trailing) {
    report_.note_here(f, column_of(text), "this line ends in a blank, which belongs to the name");
  }
  if (loose_label_key(wanted) == loose_label_key(c.name)) {
    auto core = [&](const std::string& n) {
      size_t from = n.find_first_not_of(" \t"), to = n.find_last_not_of(" \t");
      return from == std::string::npos ? std::string() : n.substr(from, to - from + 1);
    };
    std::string a = core(wanted), b = core(c.name);
    if (!a.empty() && a[0] != '*') a = "*" + a;
    if (a != b) {
      report_.note(f, c.physical, c.column, c.char_column,
                   "the label is written " + quoted(b) + " here: upper and lower case differ");
    }
  }
  return !label_indented && !label_trailing;
}

bool line_checker::check_label(const statement& st) {
  auto known = ctx_.facts.labels.find(line_->text);
  if (known == ctx_.facts.labels.end()) return false;
  rule_duplicate_label(st, known->second);
  rule_label_indented(st, known->second);
  rule_label_trailing_blank(st, known->second);
  rule_label_instruction(st, known->second);
  return true;
}

void line_checker::rule_label_instruction(const statement& st, const label_def& entry) {
  const std::string line = line_->text;
  int at = instruction_after_label(line);
  if (at < 0) return;
  size_t name_end = line.find_last_not_of(" \t", static_cast<size_t>(at) - 1) + 1;
  std::string name = line.substr(static_cast<size_t>(st.start - line_->text),
                                 name_end - static_cast<size_t>(st.start - line_->text));
  std::string instruction = line.substr(static_cast<size_t>(at));
  std::string letter = instruction.substr(0, instruction.find(':') + 1);
  bool remark = read_statement(instruction.c_str()).kind == statement_kind::remark;
  // A remark is only part of the name: with a jump that names it whole, nothing is lost.
  if (remark && entry.jumped_to) return;
  std::string what = remark ? "remark" : "instruction";
  std::string never = remark ? "" : "pilot never runs this " + quoted(letter) + ", and ";
  finding* f =
      report_.add(rule_id::label_instruction, at + 1, 0,
                  "the whole line is the label's name, this " + what + " included: " + never +
                      quoted("J: " + name) + " does not reach the line");
  // Two lines: safe unless some jump names the whole line as it is.
  report_.fix(f, static_cast<int>(name_end) + 1, at - static_cast<int>(name_end), "\n",
              !entry.jumped_to);
  report_.note_here(f, at + 1, "put it on a line of its own, below " + quoted(name));
}

void line_checker::rule_duplicate_label(const statement& st, const label_def& entry) {
  if (entry.line == line_->number) return;
  const std::string name = line_->text;
  int column = column_of(st.start);
  finding* f = report_.add(
      rule_id::duplicate_label, column, static_cast<int>(name.size()) - (column - 1),
      "the label " + quoted(name) + " is already on line " + std::to_string(entry.physical) +
          ": every jump goes there, and pilot reports " + pilot_message(ERR_DUPLICATE_LABEL, name) +
          " when it reads this line");
  report_.note(f, entry.physical, entry.column, entry.char_column,
               "the first label line of that name");
}

void line_checker::rule_label_indented(const statement& st, const label_def& entry) {
  if (st.start == line_->text) return;
  int column = column_of(st.start);
  finding* f = report_.add(rule_id::label_indented, 1, column - 1,
                           "this label line is indented, so its name is " + quoted(line_->text) +
                               ", blanks included, and a search for a label passes it by");
  report_.fix(f, 1, column - 1, "", !entry.jumped_to);
}

void line_checker::rule_label_trailing_blank(const statement& st, const label_def& entry) {
  const std::string name = line_->text;
  size_t end = name.find_last_not_of(" \t");
  if (end == std::string::npos || end + 1 == name.size()) return;
  size_t column = static_cast<size_t>(column_of(st.start));
  int at = static_cast<int>(end) + 2;
  finding* f = report_.add(
      rule_id::label_trailing_blank, at, static_cast<int>(name.size() - end - 1),
      "this label line ends in a blank, which belongs to its name: " +
          quoted("J: " + name.substr(column - 1, end + 2 - column)) + " does not reach it");
  report_.fix(f, at, static_cast<int>(name.size() - end - 1), "", !entry.jumped_to);
}

void line_checker::check_continuation(const statement& st) {
  const char* text = st.start + 1;
  check_references(report_, ctx_, text, column_of(text));
  note_question(text);
  if (!previous_was_continuation_) rule_continuation_line(st);
  previous_was_continuation_ = true;
}

void line_checker::rule_continuation_line(const statement& st) {
  if (!any_instruction_) {
    report_.add(rule_id::continuation_line, column_of(st.start), 1,
                "no instruction above this continuation line has tested a condition, so pilot "
                "never types it");
    return;
  }
  if (previous_letter_ == '\0' || std::strchr("MCA", previous_letter_) == nullptr ||
      previous_conditional_) {
    return;
  }
  finding* f = report_.add(rule_id::continuation_line, column_of(st.start), 1,
                           "this continuation line follows " +
                               quoted(std::string(1, previous_letter_) + ":") +
                               ", which has no condition, so pilot always types it");
  report_.note_here(f, column_of(st.start),
                    "a continuation line is typed when the last condition held: put it right "
                    "after the conditional `T:` it belongs to");
}

void line_checker::check_unknown(const statement& st) { rule_unknown_statement(st); }

void line_checker::rule_unknown_statement(const statement& st) {
  if (*st.start == '\0') {
    finding* f = report_.add(rule_id::unknown_statement, 1, line_->length,
                             "this line holds only blanks: pilot reports " +
                                 pilot_message(ERR_UNKNOWN_STATEMENT) + " for it");
    report_.fix(f, 1, line_->length, "", true);
    report_.note_here(f, 1, "make the line empty");
    return;
  }
  finding* f = report_.add(rule_id::unknown_statement, column_of(st.start), 1,
                           shown_char(*st.start) + " begins no instruction: pilot reports " +
                               pilot_message(ERR_UNKNOWN_STATEMENT) + " for this line and goes on");
  if (line_->column > 1) {
    report_.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
  } else if (is_sigil(static_cast<unsigned char>(*st.start))) {
    report_.fix(f, column_of(st.start), 0, "C: ", true);
    report_.note_here(f, column_of(st.start),
                      "did you mean " + quoted(std::string("C: ") + st.start) + "?");
  } else {
    report_.note_here(f, column_of(st.start),
                      "a line begins with an instruction letter (T, A, M, C, J, U, E or R) and a "
                      "colon, with `*` (a label) or with `:` (a continuation line)");
  }
}

void line_checker::add_flow_findings(const source_line& line) {
  const std::vector<flow_finding>& pending = ctx_.flow_findings;
  while (next_flow_ < pending.size() && pending[next_flow_].line < line.number) next_flow_++;
  while (next_flow_ < pending.size() && pending[next_flow_].line == line.number) {
    const flow_finding& f = pending[next_flow_++];
    report_.add_flow(f.f, f.column, f.width);
  }
}

}  // namespace pilot::check
