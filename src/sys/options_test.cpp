// A tool's options table: the command line read by it, and its help printed from it.
#include "sys/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/tool_text.h"

namespace pilot {
namespace {

// What the rows below saw, in one line: "file:a k:TEXT c:- c:json ...".
struct seen {
  std::string log;
};

using row = option_row<seen>;

constexpr row ROWS[] = {
    row::file("FILE", "a file",
              [](seen& s, const std::string& f) -> std::string {
                s.log += "file:" + f + " ";
                return "";
              }),
    row::flag("--quiet", "say less", [](seen& s) { s.log += "quiet "; }),
    row::value("-k", "TEXT", "a TEXT", "only the names holding TEXT,\nin any case",
               [](seen& s, const std::string& v) -> std::string {
                 if (v == "bad") return "-k takes no 'bad'";
                 s.log += "k:" + v + " ";
                 return "";
               }),
    row::value("--max", "N", "a number", "at most N",
               [](seen& s, const std::string& v) -> std::string {
                 s.log += "max:" + v + " ";
                 return "";
               })
        .shown_as("--max N, --max=N"),
    row::optional("--coverage", "",
                  [](seen& s, const std::string* v) -> std::string {
                    s.log += "coverage:" + (v != nullptr ? *v : std::string("-")) + " ";
                    return "";
                  }),
    row::note("--coverage=json", "as JSON"),
    row::flag("--help", "print this help", [](seen& s) { s.log += "help "; }).ends(),
};

TEST(Options, ReadByTheTable) {
  struct read_case {
    std::vector<std::string> args;
    std::string log;    // what the rows saw
    std::string fault;  // what read_options returned
  };
  const read_case cases[] = {
      {{"a", "--quiet", "-", ""}, "file:a quiet file:- file: ", ""},
      {{"-kx", "-k", "y", "--max=3", "--max", "4"}, "k:x k:y max:3 max:4 ", ""},
      {{"-k", "--quiet"}, "k:--quiet ", ""},  // a value may begin with -
      {{"--coverage", "--coverage=json", "--coverage="}, "coverage:- coverage:json coverage: ", ""},
      {{"--", "--quiet", "-k"}, "file:--quiet file:-k ", ""},
      {{"--help", "--bogus"}, "help ", ""},  // nothing read after --help
      {{"a", "-k"}, "file:a ", "-k needs a TEXT"},
      {{"-k", "bad", "a"}, "", "-k takes no 'bad'"},
      {{"--quietly"}, "", "unknown option '--quietly'"},
      {{"--max3"}, "", "unknown option '--max3'"},
      {{"--coverage=json", "--coverage=json"}, "coverage:json coverage:json ", ""},
      {{"--coverage=json", "--quiet=1"}, "coverage:json ", "unknown option '--quiet=1'"},
  };
  for (const read_case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    seen s;
    EXPECT_EQ(c.fault, read_options(c.args, ROWS, s));
    EXPECT_EQ(c.log, s.log);
  }
}

TEST(Options, HelpFromTheSameTable) {
  // The help column two spaces after the widest row shown; a second line of help under the
  // first; a row with no help (--coverage) is read but not shown.
  EXPECT_EQ(
      "  FILE              a file\n"
      "  --quiet           say less\n"
      "  -k TEXT           only the names holding TEXT,\n"
      "                    in any case\n"
      "  --max N, --max=N  at most N\n"
      "  --coverage=json   as JSON\n"
      "  --help            print this help\n",
      options_help(ROWS));
  tool_about tool{"pilot-x", "Usage: pilot-x [OPTIONS] FILE\n", "Does x.\n", "Exit status: 0.\n"};
  EXPECT_EQ(
      "Usage: pilot-x [OPTIONS] FILE\n\nDoes x.\n\n" + options_help(ROWS) + "\nExit status: 0.\n",
      help_text(tool, ROWS));
  tool.summary = "";
  EXPECT_EQ("Usage: pilot-x [OPTIONS] FILE\n" + options_help(ROWS) + "\nExit status: 0.\n",
            help_text(tool, ROWS));
}

}  // namespace
}  // namespace pilot
