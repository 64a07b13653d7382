// src/tester/scenario_parser.cpp: a scenario file, line by line.
#include "tester/scenario_parser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/line_rules.h"
#include "base/trim.h"
#include "base/variable_name.h"
#include "sys/edit_distance.h"
#include "sys/visible_text.h"
#include "tester/escapes.h"
#include "tester/lesson_file.h"

namespace pilot::tester {

namespace {

// Turns the text of a scenario file into scenarios and a list of faults, in one pass over its
// lines. parse cuts the text into lines, take_line decides what each one is, and take_statement
// passes it to the method that fills the scenario being read, which is the last in the list.
// Lesson, trace and digest lines above the first scenario are kept as defaults: trace is copied
// when a scenario starts, the other two when it is finished. Faults are collected through fail
// while reading goes on, so one run reports many of them, and they are sorted by line at the end.
constexpr char OUTPUT_MARK = '|';
constexpr std::string_view INPUT_ENDS = "input ends";
constexpr std::string_view INPUT_WAITS = "input waits";
constexpr size_t MAX_SCORE_DIGITS = 9;  // far beyond any lesson's score, and within int64_t
constexpr int MAX_STATUS = 255;         // an exit status is one byte
constexpr size_t QUOTED_CHARS = 40;     // of a line quoted in a report
// The faults of a file reported, at most: past them a file is no scenario file at all, and a
// report of each of its lines would bury the first ones.
constexpr size_t MAX_FAULTS_REPORTED = 100;
// A name this close to a statement's (in letters added, dropped, changed or swapped) is taken
// for a misspelling of it; a short name must be closer.
constexpr size_t NEAR_NAME_EDITS = 2;
// Names shorter than this allow one edit only: with two, half of a name like "date" could differ
// and still match.
constexpr size_t SHORT_NAME_CHARS = 5;

const char* const KNOWN_LINES =
    "a line is blank, a # comment, a line of the whole output after |, or begins with "
    "lesson:, trace:, scenario:, answer:, input ends, input waits, status:, shows:, "
    "shows line:, never shows:, learner:, date:, score:, digest:, score variable:, "
    "learner variable: or mastery:";

// The cut is made on the raw line, before visible, so it never falls inside an escape; the quoted
// text may come out longer than the limit.
std::string quoted(std::string_view line) {
  if (line.size() <= QUOTED_CHARS) return "'" + visible(line) + "'";
  return "'" + visible(line.substr(0, QUOTED_CHARS)) + "...'";
}

// The order matters: the value of each key is its index in KEYS, which take_statement uses to name
// a statement in a fault. A new key goes in the same place in both.
enum class key {
  lesson,
  trace,
  scenario,
  answer,
  status,
  shows,
  shows_line,
  never_shows,
  learner,
  date,
  score,
  digest,
  score_variable,
  learner_variable,
  mastery,
};

struct key_name {
  std::string_view name;
  key k;
};

// The names are in lower case, because take_line compares them with a lowered name to spot wrong
// capitals. A name is matched whole, so "shows" does not catch "shows line".
constexpr key_name KEYS[] = {
    {"lesson", key::lesson},
    {"trace", key::trace},
    {"scenario", key::scenario},
    {"answer", key::answer},
    {"status", key::status},
    {"shows", key::shows},
    {"shows line", key::shows_line},
    {"never shows", key::never_shows},
    {"learner", key::learner},
    {"date", key::date},
    {"score", key::score},
    {"digest", key::digest},
    {"score variable", key::score_variable},
    {"learner variable", key::learner_variable},
    {"mastery", key::mastery},
};

// KEYS[k] names the statement k.
constexpr bool keys_in_order() {
  for (size_t i = 0; i < std::size(KEYS); i++) {
    if (static_cast<size_t>(KEYS[i].k) != i) return false;
  }
  return true;
}
// Checked while compiling, so a reordered table stops the build instead of putting wrong names in
// messages.
static_assert(keys_in_order());

// The statements without a colon.
constexpr std::string_view WORD_STATEMENTS[] = {INPUT_ENDS, INPUT_WAITS};

// Only the written name is lowered, as the names it is compared with are in lower case already.
// "dat" is one edit from "date" and passes; two edits pass only for names of five letters or more.
bool is_near(std::string_view written, std::string_view name) {
  size_t edits = edit_distance(ascii_lower(written), name, NEAR_NAME_EDITS);
  return edits <= (name.size() < SHORT_NAME_CHARS ? 1 : NEAR_NAME_EDITS);
}

// The statement a line that is none was likely meant to be ("answer:"), or "".
std::string near_statement(std::string_view text, size_t colon) {
  // With a colon only the part before it is compared, so the length of the value does not matter;
  // without one, the whole line is compared with the statements that have no colon.
  if (colon != std::string_view::npos) {
    std::string_view name = trim_blanks(text.substr(0, colon));
    // The first name near enough wins, in the order of KEYS, not the nearest one.
    for (const key_name& k : KEYS) {
      if (is_near(name, k.name)) return std::string(k.name) + ":";
    }
    return "";
  }
  for (std::string_view word : WORD_STATEMENTS) {
    if (is_near(text, word)) return std::string(word);
  }
  return "";
}

// "answer:" and nothing but blanks: the learner only presses Enter. The blanks are no text an
// editor hides, since there is none.
bool is_empty_answer(std::string_view text) {
  constexpr std::string_view ANSWER = "answer:";
  return text.substr(0, ANSWER.size()) == ANSWER && trim_blanks(text.substr(ANSWER.size())).empty();
}

// Reads one file and is then done: the names seen, the defaults and the lines seen so far are
// never reset for another. It keeps references, so the file and the fault list must outlive it.
class parser {
 public:
  // The list may hold faults already; the count taken here lets parse judge, limit and sort only
  // its own.
  parser(scenario_file& file, std::vector<format_error>& faults)
      : file_(file), faults_(faults), faults_before_(faults.size()) {}

  // Reads every line, whatever faults come before it; true when there were none.
  bool parse(std::string_view text) {
    if (text.size() >= BYTE_ORDER_MARK_BYTES &&
        is_byte_order_mark(reinterpret_cast<const unsigned char*>(text.data()),
                           BYTE_ORDER_MARK_BYTES)) {
      text.remove_prefix(BYTE_ORDER_MARK_BYTES);  // an editor's mark, no part of line 1
    }
    // Without this check the whole file would be read as one long line. A single line feed
    // anywhere is enough to skip it.
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
      fail(0,
           "the lines end in a carriage return alone, as on old Macs: save the file with line "
           "feeds (or carriage returns and line feeds) at the ends of its lines");
      return finish_faults();
    }
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      // The last line may lack its line feed. When it has one, the loop ends there and no empty
      // line is added after it.
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a CR LF line end
      // The result is dropped on purpose, so that reading goes on after a fault. Blank lines and
      // comments are counted too, which keeps the numbers in step with an editor's.
      take_line(++number, line);
    }
    // The last scenario has no "scenario:" line after it to finish it. This must come before
    // finish_faults, as it can add faults.
    finish_scenario();
    // With other faults, a file without scenarios most likely misspells the first one.
    if (file_.scenarios.empty() && faults_.size() == faults_before_) {
      fail(0, "no scenarios: a scenario starts with a line 'scenario: NAME'");
    }
    return finish_faults();
  }

 private:
  // Notes a fault; false, for the caller to return.
  bool fail(int line, std::string message) {
    // Past the limit faults are only counted. The file still fails, since the first 100 are in the
    // list.
    if (faults_.size() - faults_before_ < MAX_FAULTS_REPORTED) {
      faults_.push_back({line, std::move(message)});
    } else {
      faults_not_reported_++;
    }
    return false;
  }

  bool finish_faults() {
    // A scenario's own faults (no lesson) are found at its end, after the lines below it.
    std::stable_sort(faults_.begin() + static_cast<std::ptrdiff_t>(faults_before_), faults_.end(),
                     [](const format_error& a, const format_error& b) { return a.line < b.line; });
    if (faults_not_reported_ > 0) {
      faults_.push_back({0, std::to_string(faults_not_reported_) +
                                " more faults are not reported: correct these first"});
    }
    return faults_.size() == faults_before_;
  }

  // The pointer is good only until the next scenario is added, because the vector may then move
  // its elements. Fetch it anew in each method.
  scenario* current() { return in_scenario_ ? &file_.scenarios.back() : nullptr; }

  // The order of the tests matters: each one relies on the earlier ones having dealt with their
  // lines.
  bool take_line(int number, std::string_view line) {
    // Comes first, so a NUL is a fault even in a comment.
    if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
      return fail(number, "a NUL byte in the line (write \\x00 for one)");
    }
    std::string_view text = trim_blanks(line);
    if (text.empty() || text[0] == '#') return true;
    // Must come before the test for a trailing blank, which would otherwise refuse "answer: " with
    // its blank, a natural way to write an empty answer.
    if (is_empty_answer(text)) return take_statement(number, key::answer, "");
    // Looks at the raw line, since `text` has lost its blanks. It covers output lines too, where a
    // hidden blank would change what is expected.
    if (line.back() == ' ' || line.back() == '\t') return fail_trailing_blank(number);
    if (text[0] == OUTPUT_MARK) return take_output_line(number, text.substr(1));
    if (text == INPUT_ENDS || text == INPUT_WAITS) return take_input_end(number, text);
    // The first colon divides the line, so a value may hold more of them: "answer: a:b" gives
    // "a:b".
    size_t colon = text.find(':');
    std::string_view name = colon == std::string_view::npos ? text : text.substr(0, colon);
    // The name must match exactly, blanks included: "answer : x" fails here and in the next loop,
    // then near_statement trims it and suggests "answer:".
    for (const key_name& k : KEYS) {
      if (colon != std::string_view::npos && name == k.name) {
        return take_statement(number, k.k, trim_blanks(text.substr(colon + 1)));
      }
    }
    // Asks for no colon, so "trace" alone on a line also gets this message.
    for (const key_name& k : KEYS) {
      if (ascii_lower(name) == k.name) {
        return fail(number, "write '" + std::string(k.name) + ":' in lower case, with its colon");
      }
    }
    for (std::string_view word : WORD_STATEMENTS) {
      if (ascii_lower(text) == word) {
        return fail(number, "write '" + std::string(word) + "' in lower case");
      }
    }
    std::string near = near_statement(text, colon);
    return fail(number, "not a line of a scenario file: " + quoted(text) + " (" +
                            (near.empty() ? KNOWN_LINES : "did you mean `" + near + "`?") + ")");
  }

  bool fail_trailing_blank(int number) {
    return fail(number,
                "the line ends in a blank or a tab, which editors hide: remove it, or write \\s "
                "for a blank or \\t for a tab that belongs to the text");
  }

  // A statement that only a scenario may hold.
  bool need_scenario(int number, std::string_view what) {
    if (in_scenario_) return true;
    return fail(number, std::string(what) +
                            " above the first scenario: start one with a line 'scenario: NAME'");
  }

  // A line of the whole output: the text after "|" and one blank.
  bool take_output_line(int number, std::string_view text) {
    if (!need_scenario(number, "a line of the output")) return false;
    scenario& s = *current();
    // The first output line makes the optional hold a text, even an empty one; without any, it
    // stays unset and the whole output is not compared.
    if (s.output_first_line == 0) {
      s.output = "";
      s.output_first_line = number;
    } else if (s.output_last_line != number - 1) {
      return fail(number, "the lines of the output must follow one another, but lines " +
                              std::to_string(s.output_first_line) + "-" +
                              std::to_string(s.output_last_line) + " came before");
    }
    // Moved on before decoding, so that a bad escape in one line does not make the next seem cut
    // off from the block.
    s.output_last_line = number;
    s.last_line = number;
    // One blank is the separator and further ones are text: "| x" and "|x" both give "x", while "|
    // x" keeps one blank.
    if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
    bool no_line_feed = false;
    std::string problem = decode_escapes(text, true, *s.output, &no_line_feed);
    if (!problem.empty()) return fail(number, problem);
    // Each line gets its line feed unless decode_escapes found the escape that withholds it.
    if (!no_line_feed) *s.output += '\n';
    return true;
  }

  // "input ends" or "input waits": what comes after the answers, once in a scenario.
  bool take_input_end(int number, std::string_view word) {
    if (!need_scenario(number, "'" + std::string(word) + "'")) return false;
    scenario& s = *current();
    s.last_line = number;
    // One field serves both statements, so either one after the other is caught as well as a
    // repeat.
    if (s.input_line != 0) {
      std::string first = s.input_ends ? std::string(INPUT_ENDS) : std::string(INPUT_WAITS);
      return fail(number, first == word ? "a second '" + first + "' in the scenario"
                                        : "'" + std::string(word) + "' after '" + first +
                                              "' (line " + std::to_string(s.input_line) +
                                              "): the scenario says one of them");
    }
    (word == INPUT_ENDS ? s.input_ends : s.input_waits) = true;
    s.input_line = number;
    return true;
  }

  bool take_value(int number, std::string_view raw, std::string& value) {
    std::string problem = decode_escapes(raw, false, value);
    if (!problem.empty()) return fail(number, problem);
    return true;
  }

  bool take_statement(int number, key k, std::string_view value) {
    // These four come before need_scenario: one starts a scenario, and the others may also stand
    // above the first.
    if (k == key::scenario) return start_scenario(number, value);
    if (k == key::lesson) return take_lesson(number, value);
    if (k == key::trace) return take_trace(number, value);
    if (k == key::digest) return take_digest(number, value);
    if (!need_scenario(number, std::string(KEYS[static_cast<int>(k)].name) + ":")) return false;
    scenario& s = *current();
    // Set before the value is checked, so a faulty line still counts as part of the scenario.
    s.last_line = number;
    switch (k) {
      case key::answer: return take_answer(number, s, value);
      case key::status: return take_status(number, s, value);
      case key::learner:
        return take_record_text(number, "learner:", value, s.learner_line, s.learner);
      case key::date: return take_record_text(number, "date:", value, s.date_line, s.date);
      case key::score: return take_score(number, s, value);
      case key::score_variable:
        return take_variable(number, "score variable:", '#', value, s.score_variable_line,
                             s.score_variable);
      case key::learner_variable:
        return take_variable(number, "learner variable:", '$', value, s.learner_variable_line,
                             s.learner_variable);
      case key::mastery: return take_mastery(number, s, value);
      // The three checks on the output go on below, as they differ only in their kind.
      default: break;
    }
    output_check check;
    check.kind = k == key::shows        ? check_kind::shows
                 : k == key::shows_line ? check_kind::shows_line
                                        : check_kind::never_shows;
    check.line = number;
    if (!take_value(number, value, check.text)) return false;
    // An empty "shows:" would always pass and an empty "never shows:" always fail. An empty "shows
    // line:" has a meaning: the output has an empty line.
    if (check.text.empty() && check.kind != check_kind::shows_line) {
      return fail(number, "an empty text: every output holds it");
    }
    if (check.kind == check_kind::shows_line && check.text.find('\n') != std::string::npos) {
      return fail(number, "'shows line:' takes one line; use 'shows:' for text across lines");
    }
    s.checks.push_back(std::move(check));
    return true;
  }

  bool take_answer(int number, scenario& s, std::string_view value) {
    // Order counts here: every answer must stand above "input ends" or "input waits".
    if (s.input_ends) {
      return fail(number, "an answer after 'input ends': the input has ended by then");
    }
    if (s.input_waits) {
      return fail(number, "an answer after 'input waits': the learner stopped before it");
    }
    std::string answer;
    if (!take_value(number, value, answer)) return false;
    // Tested after decoding, since a line feed can only get into a value through an escape.
    if (answer.find('\n') != std::string::npos) {
      return fail(number, "an answer is one line: write one 'answer:' line for each");
    }
    // The two lists grow together, and only for a valid answer, so the same index gives an answer
    // and its line.
    s.answers.push_back(std::move(answer));
    s.answer_lines.push_back(number);
    return true;
  }

  bool take_status(int number, scenario& s, std::string_view value) {
    if (s.status_line != 0) {
      return fail(number, "a second 'status:' in the scenario (the first is at line " +
                              std::to_string(s.status_line) + ")");
    }
    int status = 0;
    // At most three digits, which keeps std::stoi in range; the limit of 255 is tested after it.
    // "007" is taken as 7, while a sign or a blank inside is refused.
    bool digits = !value.empty() && value.size() <= 3 &&
                  value.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) status = std::stoi(std::string(value));
    if (!digits || status > MAX_STATUS) {
      return fail(number, "the status is a number from 0 to 255, not " + quoted(value));
    }
    s.status = status;
    // Set only for a valid status, so one that follows a faulty one is not called a second.
    s.status_line = number;
    return true;
  }

  // The learner's name or the date of a record: any text, once.
  bool take_record_text(int number, const char* what, std::string_view value, int& seen,
                        std::string& into) {
    if (seen != 0) {
      return fail(number, std::string("a second '") + what +
                              "' in the scenario (the first is at line " + std::to_string(seen) +
                              ")");
    }
    // Noted before decoding, so even an empty name or date makes the scenario a record: is_record
    // looks at the line, not the text.
    seen = number;
    return take_value(number, value, into);
  }

  // "N of M" or "N", whole numbers.
  bool take_score(int number, scenario& s, std::string_view value) {
    if (s.score_line != 0) {
      return fail(number, "a second 'score:' in the scenario (the first is at line " +
                              std::to_string(s.score_line) + ")");
    }
    s.score_line = number;
    constexpr std::string_view OF = " of ";
    size_t of = value.find(OF);
    record_score score;
    // "4 of 5" splits at the " of ": "4" goes to points and "5" to out_of, which emplace creates
    // just in time to be filled. A lone "4" leaves out_of unset. Either number may be negative.
    bool ok = of == std::string_view::npos
                  ? whole_number(value, score.points)
                  : whole_number(value.substr(0, of), score.points) &&
                        whole_number(value.substr(of + OF.size()), score.out_of.emplace());
    if (!ok) {
      return fail(number,
                  "the score is a whole number, or one 'of' another as in 'score: 4 of 5', "
                  "not " +
                      quoted(value));
    }
    s.score = score;
    return true;
  }

  // "#SCORE" or "$NAME": the variable a record took a value from, once.
  bool take_variable(int number, const char* what, char sigil, std::string_view value, int& seen,
                     std::string& into) {
    if (seen != 0) return second(number, what, seen);
    seen = number;
    // The sigil sets which kind of variable is allowed, so "$NAME" is refused as a score variable.
    // The value is stored with its sigil.
    if (!is_variable_name(value, sigil)) {
      return fail(number, std::string("'") + what + "' names a " +
                              (sigil == '#' ? "number variable, such as #SCORE"
                                            : "text variable, such as $NAME") +
                              ", not " + quoted(value));
    }
    into = std::string(value);
    return true;
  }

  bool take_mastery(int number, scenario& s, std::string_view value) {
    if (s.mastery_line != 0) return second(number, "mastery:", s.mastery_line);
    s.mastery_line = number;
    int64_t mastery = 0;
    if (!whole_number(value, mastery)) {
      return fail(number, "the mastery score is a whole number, not " + quoted(value));
    }
    s.mastery = mastery;
    return true;
  }

  // The lesson's digest: 16 hex digits, scoped as "lesson:".
  bool take_digest(int number, std::string_view value) {
    // The reference picks the line to remember, so one digest may stand above the first scenario
    // and one in each scenario without being called a second.
    int& seen = in_scenario_ ? scenario_digest_line_ : file_digest_line_;
    if (seen != 0) {
      return fail(number, std::string("a second 'digest:' ") +
                              (in_scenario_ ? "in the scenario" : "above the first scenario") +
                              " (the first is at line " + std::to_string(seen) + ")");
    }
    seen = number;
    // Capitals are refused, so a digest has a single spelling and can be compared as text.
    bool hex = value.size() == LESSON_DIGEST_DIGITS &&
               value.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!hex) {
      return fail(number, "a digest is " + std::to_string(LESSON_DIGEST_DIGITS) +
                              " hex digits in lower case, as pilot-test and the learner page "
                              "write it, not " +
                              quoted(value));
    }
    if (in_scenario_) {
      current()->digest = std::string(value);
      current()->last_line = number;
    } else {
      file_digest_ = std::string(value);
    }
    return true;
  }

  bool second(int number, const char* what, int first) {
    return fail(number, std::string("a second '") + what +
                            "' in the scenario (the first is at line " + std::to_string(first) +
                            ")");
  }

  // Takes an optional minus and one to nine digits: "-12" gives -12, while "", "-", "+5" and "1 2"
  // are refused. The limit on digits keeps std::stoll from throwing, and `into` is left alone on
  // failure.
  static bool whole_number(std::string_view text, int64_t& into) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > MAX_SCORE_DIGITS ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    into = std::stoll(std::string(digits)) * (negative ? -1 : 1);
    return true;
  }

  bool take_lesson(int number, std::string_view value) {
    // The name is kept as written, with no escapes decoded, so a backslash stays a backslash.
    if (value.empty()) return fail(number, "'lesson:' needs the lesson's file name");
    int& seen = in_scenario_ ? scenario_lesson_line_ : file_lesson_line_;
    if (seen != 0) {
      return fail(number, std::string("a second 'lesson:' ") +
                              (in_scenario_ ? "in the scenario" : "above the first scenario") +
                              " (the first is at line " + std::to_string(seen) + ")");
    }
    seen = number;
    if (in_scenario_) {
      current()->lesson = std::string(value);
      current()->last_line = number;
    } else {
      file_lesson_ = std::string(value);
    }
    return true;
  }

  bool take_trace(int number, std::string_view value) {
    if (value != "on" && value != "off") {
      return fail(number, "'trace:' is on or off, not " + quoted(value));
    }
    // Reached only with a valid value, so a faulty "trace:" does not block a correct one below it.
    // A scenario may say off against a file that says on.
    int& seen = in_scenario_ ? scenario_trace_line_ : file_trace_line_;
    if (seen != 0) {
      return fail(number, "a second 'trace:' (the first is at line " + std::to_string(seen) + ")");
    }
    seen = number;
    if (in_scenario_) {
      current()->trace = value == "on";
      current()->last_line = number;
    } else {
      file_trace_ = value == "on";
    }
    return true;
  }

  // A scenario with a fault in its name is still started, so that the lines below it are
  // read as its own.
  bool start_scenario(int number, std::string_view name) {
    // Must come before the new scenario is added, because current() is always the last in the
    // list.
    finish_scenario();
    if (name.empty()) {
      fail(number, "a scenario needs a name: 'scenario: NAME'");
    } else if (auto [first, added] = names_.emplace(std::string(name), number); !added) {
      // The map keeps the first line of a name, so a third scenario of that name points to the
      // first as well.
      fail(number, "a second scenario named " + quoted(name) + " (the first is at line " +
                       std::to_string(first->second) + ")");
    }
    scenario s;
    s.name = std::string(name);
    s.line = number;
    s.last_line = number;
    // Can be copied already here: a "trace:" line below this point belongs to a scenario, so the
    // file's default no longer changes.
    s.trace = file_trace_;
    file_.scenarios.push_back(std::move(s));
    in_scenario_ = true;
    // These lines are kept in the parser, so each new scenario must clear them or its own
    // "lesson:" would be called a second. The other statements keep theirs in the scenario, which
    // starts at 0.
    scenario_lesson_line_ = 0;
    scenario_trace_line_ = 0;
    scenario_digest_line_ = 0;
    return true;
  }

  // Fills in what the scenario takes from the top of the file.
  bool finish_scenario() {
    // There is nothing to finish when the first scenario starts, or in a file without any.
    scenario* s = current();
    if (s == nullptr) return true;
    // Can only be judged at the end, since the two lines may come in either order.
    if (s->input_waits && s->status_line != 0) {
      fail(s->status_line, "'status:' with 'input waits' (line " + std::to_string(s->input_line) +
                               "): a lesson that waits for an answer has not ended");
    }
    // Decided by the line seen, not by an empty value: a scenario whose own digest was faulty
    // keeps "" and does not take the file's.
    if (scenario_lesson_line_ == 0) s->lesson = file_lesson_;
    if (scenario_digest_line_ == 0) s->digest = file_digest_;
    if (s->lesson.empty()) {
      return fail(s->line, "the scenario " + quoted(s->name) +
                               " has no lesson: write 'lesson: FILE' above the first scenario "
                               "or in this one");
    }
    return true;
  }

  scenario_file& file_;
  std::vector<format_error>& faults_;
  // The size of the fault list at the start; what lies before it belongs to the caller.
  size_t faults_before_;
  size_t faults_not_reported_ = 0;
  // Stays true from the first "scenario:" line on, as a scenario ends only where the next begins.
  bool in_scenario_ = false;
  std::string file_lesson_;
  // In this and the other line fields, 0 means the statement has not been seen yet.
  int file_lesson_line_ = 0;
  bool file_trace_ = false;
  int file_trace_line_ = 0;
  int scenario_lesson_line_ = 0;
  int scenario_trace_line_ = 0;
  std::string file_digest_;
  int file_digest_line_ = 0;
  int scenario_digest_line_ = 0;
  std::map<std::string, int> names_;  // scenario names, with their lines
};

}  // namespace

// Scenarios are added to `into`, which should come with none, or a file without scenarios would go
// unnoticed. On false it still holds those that were read, and the new faults follow those already
// in the list.
bool parse_scenario_file(std::string_view text, scenario_file& into,
                         std::vector<format_error>& faults) {
  parser p(into, faults);
  return p.parse(text);
}

}  // namespace pilot::tester
