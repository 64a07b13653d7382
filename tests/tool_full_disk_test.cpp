// A full disk under every tool that rewrites a teacher's file (pilot-check --fix, pilot-test
// --update, pilot-page over a page it made before, and a new one): each says so through its
// report, ends with its failure status, and leaves every file as it was (sys/safe_write's
// calls, made to fail).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/output.h"
#include "check/command.h"
#include "command_run.h"
#include "scratch_folder.h"
#include "sys/safe_write.h"
#include "tester/command.h"
#ifndef PILOT_NO_PAGE
#include "page/command.h"
#endif

namespace pilot {
namespace {

// Every write finds the disk full.
struct disk_full {
  disk_full() {
    write_calls().write = [](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    };
  }
  ~disk_full() { write_calls() = system_write_calls(); }
};

struct rewriting_tool {
  const char* what;
  std::function<int(const std::string& folder, output& out, output& err)> run;
  int status;                // the tool's status when it could not write
  const char* message;       // what its report says
  bool runs_before = false;  // once before the disk is full: a page made before is replaced
};

constexpr const char* LESSON = "T:Good.\n*END \n";  // a blank to fix behind the label
constexpr const char* SCENARIOS = "lesson: lesson.pil\nscenario: one\n| out of date\n";

TEST(ToolFullDisk, EveryToolSaysSoAndLeavesTheFilesAsTheyWere) {
  std::vector<rewriting_tool> tools = {
      {"pilot-check --fix",
       [](const std::string& folder, output& out, output& err) {
         return check::run_pilot_check({"--fix", folder + "/lesson.pil"}, {}, out, err);
       },
       check::CHECK_TROUBLE, "lesson.pil: not fixed: No space left on device"},
      {"pilot-test --update",
       [](const std::string& folder, output& out, output& err) {
         return tester::run_pilot_test({"--update", folder + "/lesson.scenarios"}, {}, out, err);
       },
       tester::TEST_USAGE_ERROR, "No space left on device; it is left as it was"},
  };
#ifndef PILOT_NO_PAGE
  // A small page, as pilot-page makes of the browser's (page/command_test.cpp).
  constexpr std::string_view TEMPLATE =
      "<!doctype html><html lang=\"@@PILOT_LANG@@\"><head>"
      "<meta name=\"generator\" content=\"pilot-page\"><title>@@PILOT_TITLE@@</title></head>"
      "<p>@@PILOT_LOADING@@</p><p>@@PILOT_DAMAGED@@</p><script>@@PILOT_LESSON@@</script></html>";
  for (const char* page : {"made-before.html", "new.html"}) {
    tools.push_back({page,
                     [TEMPLATE, page](const std::string& folder, output& out, output& err) {
                       return page::run_pilot_page(
                           {folder + "/lesson.pil", "-o", folder + "/" + page}, TEMPLATE, 0, out,
                           err);
                     },
                     page::PAGE_NOT_WRITTEN, "No space left on device",
                     std::string(page) == "made-before.html"});
  }
#endif
  for (const rewriting_tool& tool : tools) {
    SCOPED_TRACE(tool.what);
    scratch_folder folder;
    folder.write("lesson.pil", LESSON);
    folder.write("lesson.scenarios", SCENARIOS);
    if (tool.runs_before) {
      ASSERT_EQ(0, run_command([&](output& out, output& err) {
                     return tool.run(folder.path, out, err);
                   }).status);
    }
    std::string page_before = folder.read("made-before.html");
    command_result r;
    {
      disk_full full;
      r = run_command([&](output& out, output& err) { return tool.run(folder.path, out, err); });
    }
    EXPECT_EQ(tool.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(tool.message)) << r.err;
    EXPECT_EQ(LESSON, folder.read("lesson.pil"));
    EXPECT_EQ(SCENARIOS, folder.read("lesson.scenarios"));
    EXPECT_EQ(page_before, folder.read("made-before.html"));
    EXPECT_EQ("", folder.read("new.html"));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/new.html"));
  }
}

}  // namespace
}  // namespace pilot
