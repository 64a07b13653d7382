// Every tool shows a name it was given (a file's, an argument's) with its control bytes as
// \xNN, in every message on standard error: a name cannot set the terminal's title or hide
// what follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/output.h"
#include "check/command.h"
#include "command_run.h"
#include "scratch_folder.h"
#include "sys/visible_text.h"
#include "tester/command.h"
#ifndef PILOT_NO_PAGE
#include "page/command.h"
#endif
#ifndef PILOT_NO_LSP
#include "lsp/command.h"
#endif
#ifndef PILOT_NO_DAP
#include "dap/command.h"
#endif

namespace pilot {
namespace {

constexpr const char* HOSTILE = "a\x1b]0;PWNED\x07";
constexpr const char* SHOWN = "a\\x1b]0;PWNED\\x07";

using tool_command = std::function<int(const std::vector<std::string>&, output& out, output& err)>;

struct named_tool {
  const char* name;
  tool_command run;
  bool reads_files = true;  // pilot-dap reads the lesson its client names, none on its command line
};

std::vector<named_tool> tools() {
  std::vector<named_tool> all = {
      {"pilot-check",
       [](const std::vector<std::string>& args, output& out, output& err) {
         return check::run_pilot_check(args, check::check_process{}, out, err);
       }},
      {"pilot-test",
       [](const std::vector<std::string>& args, output& out, output& err) {
         return tester::run_pilot_test(args, tester::test_process{}, out, err);
       }},
  };
#ifndef PILOT_NO_PAGE
  all.push_back({"pilot-page", [](const std::vector<std::string>& args, output& out, output& err) {
                   return page::run_pilot_page(args, "", 0, out, err);
                 }});
#endif
#ifndef PILOT_NO_LSP
  all.push_back({"pilot-lsp", [](const std::vector<std::string>& args, output& out, output& err) {
                   return lsp::run_pilot_lsp(args, -1, -1, -1, out, err);
                 }});
#endif
#ifndef PILOT_NO_DAP
  all.push_back({"pilot-dap",
                 [](const std::vector<std::string>& args, output& out, output& err) {
                   return dap::run_pilot_dap(args, "pilot-dap", -1, -1, -1, out, err);
                 },
                 false});
#endif
  return all;
}

// The bytes of `text` that no terminal may get raw: every control byte but the line feed.
std::string raw_control_bytes(const std::string& text) {
  std::string raw;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) raw += c;
  }
  return raw;
}

TEST(ToolFileNames, ShownWithTheirControlBytesWrittenOut) {
  scratch_folder folder;
  ASSERT_EQ("", folder.problem);
  std::string missing = folder.path + "/" + HOSTILE + ".pil";
  std::string lesson = folder.write(std::string(HOSTILE) + "-lesson.pil", "T:Hello\n");
  for (const named_tool& tool : tools()) {
    std::vector<std::vector<std::string>> command_lines = {{std::string("--") + HOSTILE}};
    if (tool.reads_files) command_lines.push_back({missing});  // a file that is not there
    if (std::string(tool.name) == "pilot-page") {
      command_lines.push_back({"-o", lesson, lesson});  // a page over its own lesson
    }
    for (const std::vector<std::string>& args : command_lines) {
      SCOPED_TRACE(std::string(tool.name) + " " + visible(args.back()));
      command_result r =
          run_command([&](output& out, output& err) { return tool.run(args, out, err); });
      EXPECT_NE(0, r.status);
      EXPECT_EQ("", raw_control_bytes(r.err));
      EXPECT_NE(std::string::npos, r.err.find(SHOWN)) << r.err;
      EXPECT_EQ(0u, r.err.find(std::string(tool.name) + ": ")) << r.err;
    }
  }
}

}  // namespace
}  // namespace pilot
