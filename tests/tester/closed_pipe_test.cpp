// pilot-test's output read by a program that stops reading (pilot-test ... | head), with
// SIGPIPE ignored as some shells and services leave it: pilot-test stops writing and says
// nothing, as pilot does, and as it would when the signal ended it.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::tester {
namespace {

TEST(ClosedPipe, PilotTestStaysQuietWhenItsReaderHasGone) {
  scratch_folder folder;
  std::string lesson;
  for (int i = 0; i < 20000; i++) lesson += "T:a line of the listing\n";
  folder.write("long.pil", lesson);
  folder.write("s.scenarios", "lesson: long.pil\nscenario: s\nshows: a line\n");
  transcript::run_request request;
  request.binary = transcript::tester_binary();
  request.argv = {"pilot-test", "--coverage", "s.scenarios"};
  request.working_directory = folder.path;
  request.sigpipe_ignored = true;
  request.capture_limit = 100;  // then the pipe is closed, as head closes it
  transcript::run_result r = transcript::run_child(request);
  ASSERT_EQ("", r.error);
  EXPECT_TRUE(r.cut);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("exit status 0", r.status_text());
}

}  // namespace
}  // namespace pilot::tester
