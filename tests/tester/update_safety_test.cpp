// pilot-test --update as a process, where it meets the world while it runs: the teacher saves
// the scenario file meanwhile, or presses Ctrl-C while it is written.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"
#include "tester/scenario_parser.h"

#ifndef PILOT_TEST_BINARY
#error "PILOT_TEST_BINARY must be defined by the build"
#endif

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(120);

// Runs 1.8 million lines and prints "done": long enough to save a file meanwhile.
constexpr const char* LONG_LESSON =
    "*OUTER\n"
    "C: #I = 0\n"
    "*INNER\n"
    "C: #I = #I + 1\n"
    "J(#I < 30000): *INNER\n"
    "C: #J = #J + 1\n"
    "J(#J < 30): *OUTER\n"
    "T:done\n";

transcript::Child start_update(const scratch_folder& folder) {
  transcript::SpawnRequest request;
  request.binary = PILOT_TEST_BINARY;
  request.argv = {"pilot-test", "--update", "--max-lines", "100000000", "s.scenarios"};
  request.working_directory = folder.path;
  transcript::Child child;
  std::string error;
  EXPECT_TRUE(transcript::spawn_child(request, &child, &error)) << error;
  return child;
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UpdateSafety, AnEditSavedWhileTheScenariosRunIsKept) {
  scratch_folder folder;
  folder.write("long.pil", LONG_LESSON);
  std::string file = folder.write("s.scenarios", "lesson: long.pil\nscenario: s\n| old\n");
  // The moment pilot-test has read the file and closed it, the teacher saves it.
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_CLOSE_NOWRITE), 0);
  transcript::Child child = start_update(folder);
  transcript::ChildGuard guard{&child};
  pollfd ready{watch, POLLIN, 0};
  ASSERT_EQ(1, poll(&ready, 1, 60000)) << "pilot-test never read the scenario file";
  const std::string saved = "lesson: long.pil\nscenario: s\nshows: done\n";
  folder.write("s.scenarios", saved);
  close(watch);

  transcript::Captured captured;
  std::string error;
  ASSERT_EQ(transcript::PumpResult::streams_closed,
            transcript::finish_child(&child, "", transcript::Clock::now() + RUN_TIMEOUT, &captured,
                                     &error))
      << error;
  EXPECT_EQ(
      "pilot-test: cannot rewrite 's.scenarios': it was changed since it was read (saved "
      "meanwhile?), and is left as it is: run pilot-test --update again\n",
      captured.err);
  EXPECT_EQ("exit status 2", transcript::describe_wait_status(child.wait_status));
  EXPECT_EQ(saved, folder.read("s.scenarios"));
}

TEST(UpdateSafety, CtrlCWhileTheFileIsWrittenLeavesItWhole) {
  scratch_folder folder;
  // 15 MB of control bytes, 60 MB once written as \xNN: the write takes a while.
  std::string bytes(250, '\x01');
  folder.write("flood.pil",
               "*L\nT:" + bytes + "\nT:" + bytes + "\nC: #N = #N + 1\nJ(#N < 30000): *L\n");
  const std::string before = "lesson: flood.pil\nscenario: s\n| old\n";
  folder.write("s.scenarios", before);
  transcript::Child child = start_update(folder);
  transcript::ChildGuard guard{&child};

  // Ctrl-C as soon as the new text is being written beside the file.
  bool seen_writing = false;
  auto deadline = transcript::Clock::now() + RUN_TIMEOUT;
  while (!seen_writing && transcript::Clock::now() < deadline) {
    seen_writing = files_in(folder.path).size() > 2;
    if (!seen_writing && waitpid(child.pid, &child.wait_status, WNOHANG) == child.pid) {
      child.reaped = true;
      break;
    }
  }
  ASSERT_TRUE(seen_writing) << "pilot-test ended before it was seen writing the file";
  ASSERT_EQ(0, kill(child.pid, SIGINT));
  transcript::Captured captured;
  std::string error;
  ASSERT_EQ(transcript::PumpResult::streams_closed,
            transcript::finish_child(&child, "", deadline, &captured, &error))
      << error;
  EXPECT_EQ("killed by signal 2 (Interrupt)", transcript::describe_wait_status(child.wait_status));

  // Nothing is left beside it, and the file is whole: the old text or all of the new.
  EXPECT_EQ((std::vector<std::string>{"flood.pil", "s.scenarios"}), files_in(folder.path));
  std::string after = folder.read("s.scenarios");
  if (after != before) {
    scenario_file reread;
    std::vector<format_error> faults;
    ASSERT_TRUE(parse_scenario_file(after, reread, faults));
    EXPECT_EQ(std::string(250, '\x01') + "\n", reread.scenarios[0].output->substr(0, 251));
    EXPECT_EQ(size_t{15000000} + 30000 * 2, reread.scenarios[0].output->size());
  }
}

}  // namespace
}  // namespace pilot::tester
