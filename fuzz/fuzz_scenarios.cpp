// fuzz/fuzz_scenarios.cpp: a libFuzzer target for the scenario-file parser of pilot-test, and
// for what pilot-test writes in that form.
//
// One fuzz input is a scenario file. For each input:
//   1. it is parsed, whatever bytes it holds; every fault names a line the text has (or 0);
//   2. when it reads, --update's rewrite gives every scenario an output and a status cut from
//      the input's bytes, and the rewritten text must read back: the same scenarios, with the
//      same answers, checks and record lines, and each output and status as written;
//   3. the escapes round-trip: any piece of the input, written as a value or as a line of the
//      output, reads back as the same bytes; and a record of a run made of those pieces reads
//      back as that run, the lines a learner page adds (digest, variables, mastery) included;
//   4. taken for a class's records (a record, or a zip of them), it is read and marked on a small
//      lesson, and its CSV and its page written: every learner is a record of the input, every
//      answer is under one question or not placed, and the page is whole;
//   5. taken for a zip, the reader keeps to its limits: no more entries, and no entry or all of
//      them larger, than they allow; and taken for deflated data, the inflate makes no byte past
//      its limit.
// Besides what the sanitizers catch, any difference is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/output.h"
#include "finding.h"
#include "sys/visible_text.h"
#include "tester/class_results.h"
#include "tester/escapes.h"
#include "tester/inflate.h"
#include "tester/lesson_file.h"
#include "tester/record.h"
#include "tester/record_inputs.h"
#include "tester/report.h"
#include "tester/results.h"
#include "tester/scenario_parser.h"
#include "tester/update.h"
#include "tester/zip_reader.h"

namespace pilot::fuzz {
namespace {

using namespace pilot::tester;

constexpr size_t MAX_PIECE_BYTES = 300;     // of an output or a value cut from the input
constexpr int64_t MAX_RECORD_LINES = 2000;  // a replay of the input's answers runs at most
// The lesson the input's records are marked on: a question, a routine asking two more, a retry.
constexpr const char* LESSON =
    "T:Name?\n"
    "A: $NAME\n"
    "C: #SCORE = 0\n"
    "U: *ASK\n"
    "U: *ASK\n"
    "T:$NAME, you scored #SCORE.\n"
    "E:\n"
    "*ASK\n"
    "T:Capital of France?\n"
    "A:\n"
    "M: Paris\n"
    "CY: #SCORE = #SCORE + 1\n"
    "JN: *ASK\n"
    "E:\n";
constexpr zip_limits ZIP_LIMITS{64, 1 << 16, 1 << 18};

// A piece of the input, by a start and a length taken from it.
std::string_view piece(std::string_view text, size_t seed) {
  if (text.empty()) return text;
  size_t start = (seed * 7919) % text.size();
  size_t length = std::min({MAX_PIECE_BYTES, text.size() - start, seed % (MAX_PIECE_BYTES + 1)});
  return text.substr(start, length);
}

int lines_in(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

bool same_scenario_apart_from_output(const scenario& a, const scenario& b) {
  auto same_checks = [](const std::vector<output_check>& x, const std::vector<output_check>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); i++) {
      if (x[i].kind != y[i].kind || x[i].text != y[i].text) return false;
    }
    return true;
  };
  bool same_score =
      a.score.has_value() == b.score.has_value() &&
      (!a.score || (a.score->points == b.score->points && a.score->out_of == b.score->out_of));
  return a.name == b.name && a.lesson == b.lesson && a.trace == b.trace && a.answers == b.answers &&
         a.input_ends == b.input_ends && a.input_waits == b.input_waits &&
         same_checks(a.checks, b.checks) && a.learner == b.learner && a.date == b.date &&
         same_score;
}

void check_parse(std::string_view text, scenario_file& file, bool& read) {
  std::vector<format_error> faults;
  read = parse_scenario_file(text, file, faults);
  check(read == faults.empty(), "the parser's result and its faults disagree");
  int lines = lines_in(text);
  for (const format_error& f : faults) {
    check(f.line >= 0 && f.line <= lines, "a fault names a line the text does not have");
    check(!f.message.empty(), "a fault without a message");
  }
}

void check_update(std::string_view text, const scenario_file& file) {
  std::vector<output_update> updates;
  for (size_t i = 0; i < file.scenarios.size(); i++) {
    const scenario& s = file.scenarios[i];
    // A run that waits has no status to write, as in pilot-test.
    int status = s.input_waits ? s.status : static_cast<int>(i * 37 % 256);
    updates.push_back({i, std::string(piece(text, i + 1)), status});
  }
  std::string rewritten = rewrite_outputs(text, file, updates);
  scenario_file reread;
  bool read = false;
  check_parse(rewritten, reread, read);
  check(read, "--update wrote a text that does not read back");
  check(reread.scenarios.size() == file.scenarios.size(), "--update changed the scenarios");
  for (const output_update& u : updates) {
    const scenario& before = file.scenarios[u.scenario];
    const scenario& after = reread.scenarios[u.scenario];
    check(same_scenario_apart_from_output(before, after), "--update changed a scenario");
    check(after.output && *after.output == u.output, "--update's output did not read back");
    check(after.status == u.status, "--update's status did not read back");
  }
}

void check_escapes(std::string_view text) {
  for (size_t seed = 0; seed < 4; seed++) {
    std::string_view bytes = piece(text, seed * 131 + text.size());
    std::string value;
    check(decode_escapes(encode_value(bytes), false, value).empty() && value == bytes,
          "a value did not round-trip");
    std::string_view line = bytes.substr(0, std::min(bytes.find('\n'), bytes.size()));
    for (bool line_feed : {true, false}) {
      std::string decoded;
      bool no_line_feed = false;
      check(decode_escapes(encode_output_line(line, line_feed), true, decoded, &no_line_feed)
                    .empty() &&
                decoded == line && no_line_feed == !line_feed,
            "a line of the output did not round-trip");
    }
    for (char c : visible(bytes)) {
      unsigned char u = static_cast<unsigned char>(c);
      check((u >= 0x20 && u != 0x7F) || c == '\t', "a control byte shown raw");
    }
  }
}

void check_record(std::string_view text) {
  record_fields r;
  r.lesson = "lesson.pil";
  r.name = "a run";
  r.learner = std::string(piece(text, 3));
  r.date = std::string(piece(text, 5));
  r.output = std::string(piece(text, 11));
  for (size_t seed = 13; seed < 17; seed++) {
    std::string answer(piece(text, seed));
    answer.erase(std::remove(answer.begin(), answer.end(), '\n'), answer.end());  // one line
    r.answers.push_back(answer);
  }
  r.input_ends = text.size() % 2 == 0;
  r.status = static_cast<int>(text.size() % 256);
  r.digest = lesson_digest(text);
  r.learner_variable = "$NAME";
  r.score_variable = "#SCORE";
  r.score = record_score{static_cast<int64_t>(text.size() % 100), 100};
  r.mastery = static_cast<int64_t>(text.size() % 7);
  scenario_file file;
  bool read = false;
  std::string written = record_text(r);
  check_parse(written, file, read);
  check(read && file.scenarios.size() == 1, "a record does not read back");
  const scenario& s = file.scenarios[0];
  check(s.learner == r.learner && s.date == r.date && s.answers == r.answers &&
            s.output == r.output && s.input_ends == r.input_ends && s.status == *r.status &&
            s.digest == r.digest && s.learner_variable == r.learner_variable &&
            s.score_variable == r.score_variable && s.mastery == r.mastery && s.score &&
            s.score->points == r.score->points && s.score->out_of == r.score->out_of,
        "a record does not read back as written");
}

void check_class(std::string_view text) {
  class_request request;
  add_record_bytes("input.scenarios", "", std::string(text), true, request.inputs);
  request.lesson = lesson_from_bytes(LESSON, "lesson.pil", "lesson.pil");
  request.max_lines = MAX_RECORD_LINES;
  string_output err;
  class_results results = read_class(request, err);
  check(results.lessons.size() <= 1, "records marked on one lesson are of several");
  for (const lesson_results& lesson : results.lessons) {
    for (const learner_result& row : lesson.learners) {
      for (const auto& [question, answers] : row.answers) {
        check(question < lesson.questions.size(), "an answer under a question that is not there");
        check(!answers.empty(), "a question's cell without an answer");
      }
    }
  }
  string_output csv;
  show_results(results, csv, err);
  std::string page = report_page(results, 0);
  check(is_report_page(page) && page.size() > 6 && page.substr(page.size() - 8) == "</html>\n",
        "a report page that is not whole");
}

void check_zip(std::string_view text) {
  zip_reading zip = read_zip(text, ZIP_LIMITS);
  size_t total = 0;
  for (const zip_entry& e : zip.entries) {
    check(e.bytes.size() <= ZIP_LIMITS.max_entry_bytes, "a zip entry larger than its limit");
    total += e.bytes.size();
  }
  check(zip.entries.size() <= ZIP_LIMITS.max_entries, "more zip entries than the limit");
  check(total <= ZIP_LIMITS.max_total_bytes, "zip entries larger together than the limit");
  check(zip.failure.empty() || zip.entries.empty(), "entries of a zip that could not be read");
  std::string inflated;
  constexpr size_t limit = 1 << 16;
  inflate_result result = inflate_raw(text, limit, inflated);
  check(inflated.size() <= limit, "inflated past the limit");
  check(result != inflate_result::done || inflated.size() <= limit, "inflated past the limit");
}

int test_one_input(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  scenario_file file;
  bool read = false;
  check_parse(text, file, read);
  if (read) check_update(text, file);
  check_escapes(text);
  check_record(text);
  check_class(text);
  check_zip(text);
  return 0;
}

}  // namespace
}  // namespace pilot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pilot::fuzz::test_one_input(data, size);
}
