// The walks of expressions and conditions against the interpreter itself: thousands of texts
// built from the tokens that matter, each run by pilot (in memory) and walked by the checker,
// which must predict the same first report, the same fatal end, and the same value where no
// variable is involved. Variables hold values other than 0, which the walk assumes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/scanner.h"
#include "check/condition_walk.h"
#include "check/expression_tree.h"
#include "check/expression_walk.h"
#include "run/text_run.h"

namespace pilot::check {

namespace {

constexpr int CASES = 20000;
constexpr unsigned SEED = 20261222;

// #A, #B, $S and #R (the target) exist in every program; #U never does.
class test_oracle : public variable_oracle {
 public:
  bool is_created(const std::string& name) const override {
    return name == "#A" || name == "#B" || name == "$S" || name == "#R";
  }
};

const char* const PREFIX = "C: #A = 3\nC: #B = -2\nC: $S=s\n";
constexpr int TESTED_LINE = 4;

const std::vector<std::string> pieces = {
    "1",   "7", "0", "32767", "40000", "12abc", "#A", "#B", "#U",
    "$S",  "x", "+", "-",     "*",     "/",     "(",  ")",  "(",
    ")",   "=", "<", ">",     "<=",    "=<",    "><", "<>", "abcdefghijklmnopqrstu",
    "1.5",
};

std::string random_text(std::mt19937& rng, int most) {
  std::uniform_int_distribution<int> count(0, most), pick(0, static_cast<int>(pieces.size()) - 1),
      blank(0, 2);
  std::string text;
  for (int n = count(rng); n > 0; n--) {
    text += pieces[static_cast<size_t>(pick(rng))];
    if (blank(rng) != 0) text += ' ';
  }
  return text;
}

// The report a predicted error gives on the tested line.
std::string report(int code, const std::string& token) {
  std::string message = error_message(code);
  size_t place = message.find("%s");
  if (place != std::string::npos) message.replace(place, 2, token);
  return message;
}

struct prediction {
  std::string reports;  // every report pilot prints on the tested line, in order
  bool ends = false;    // the run ends there
};

void expect_reports(const std::string& output, const prediction& want, const std::string& text) {
  std::string got;
  size_t at = 0;
  std::string line_tag = " on line " + std::to_string(TESTED_LINE) + "\n";
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    std::string line = output.substr(at, end - at + 1);
    if (line.rfind("** ", 0) == 0) got += line;
    at = end + 1;
  }
  EXPECT_EQ(want.reports, got) << "text: [" << text << "]";
}

TEST(WalkDifferential, ExpressionsAsTheEvaluatorReadsThem) {
  std::mt19937 rng(SEED);
  test_oracle oracle;
  for (int i = 0; i < CASES; i++) {
    std::string text = random_text(rng, 6);
    scanner s{text.c_str()};
    expression_walk walk = walk_expression(s, &oracle);
    text_run_result run = run_text(std::string(PREFIX) + "C: #R = " + text + "\nT:[#R]\n", "");
    prediction want;
    if (walk.error != 0)
      want.reports += "** Error: " + report(walk.error, walk.error_token) + " on line 4\n";
    if (walk.fatal != 0)
      want.reports += "** FATAL Error: " + report(walk.fatal, walk.fatal_token) + "\n";
    expect_reports(run.output, want, text);
    EXPECT_EQ(walk.fatal != 0 ? 1 : 0, run.status) << "text: [" << text << "]";
    if (walk.value_known) {
      EXPECT_NE(std::string::npos, run.output.find("[" + std::to_string(walk.value) + "]\n"))
          << "text: [" << text << "] value " << walk.value << " output " << run.output;
    }
    // The tree, worked out with the variables' values, gives pilot's value.
    if (walk.root >= 0) {
      tree_value v = evaluate_tree(walk, walk.root, [](std::string_view name, int64_t& value) {
        value = name == "#A" ? 3 : -2;
        return name == "#A" || name == "#B";
      });
      if (v.ok) {
        EXPECT_NE(std::string::npos, run.output.find("[" + std::to_string(v.wrapped) + "]\n"))
            << "text: [" << text << "] tree value " << v.wrapped << " output " << run.output;
      }
    }
    if (HasFailure()) return;
  }
}

TEST(WalkDifferential, ConditionsAsTheInterpreterSplitsAndReadsThem) {
  std::mt19937 rng(SEED + 1);
  test_oracle oracle;
  std::uniform_int_distribution<int> ending(0, 3);
  for (int i = 0; i < CASES; i++) {
    std::string condition = "(" + random_text(rng, 7);
    switch (ending(rng)) {
      case 0: condition += "):yes"; break;
      case 1: condition += ") :yes"; break;
      case 2: condition += ":yes"; break;
      default: condition += "):Congratulations!!!!!"; break;
    }
    condition_walk walk = walk_condition(condition.c_str(), &oracle);
    text_run_result run = run_text(std::string(PREFIX) + "T" + condition + "\n", "");
    prediction want;
    if (walk.split_code == ERR_NAME_TOO_LONG) {
      want.reports = "** FATAL Error: " + report(ERR_NAME_TOO_LONG, walk.split.long_word) + "\n";
    } else if (walk.split_code != 0) {
      want.reports = "** Error: " + report(walk.split_code, "") + " on line 4\n";
    } else {
      for (const expression_walk* side : {&walk.left, &walk.right}) {
        if (side == &walk.right && !walk.right_walked) break;
        if (side->error != 0)
          want.reports += "** Error: " + report(side->error, side->error_token) + " on line 4\n";
        if (side->fatal != 0)
          want.reports += "** FATAL Error: " + report(side->fatal, side->fatal_token) + "\n";
      }
      if (walk.operator_unknown) {
        want.reports += "** Error: " + report(ERR_BAD_RELOP, std::string(walk.split.op.view())) +
                        " on line 4\n";
      }
    }
    expect_reports(run.output, want, condition);
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace pilot::check
