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
#include "test_paths.h"
#include "tester/scenario_parser.h"

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(120);

transcript::child_process start_update(const scratch_folder& folder,
                                       const std::vector<std::string>& files) {
  transcript::spawn_request request;
  request.binary = transcript::tester_binary();
  request.argv = {"pilot-test", "--update"};
  request.argv.insert(request.argv.end(), files.begin(), files.end());
  request.working_directory = folder.path;
  transcript::child_process child;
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
  folder.write("hi.pil", "T:hi\n");
  // The results of first.scenarios fill the pipe that is not read yet, so pilot-test waits
  // there, after it has read both files and before it runs the scenarios of the second.
  std::string first = "lesson: hi.pil\n";
  for (int i = 0; i < 400; i++) {
    first += "scenario: " + std::to_string(i) + " " + std::string(380, 'x') + "\nshows: hi\n";
  }
  folder.write("first.scenarios", first);
  std::string file = folder.write("s.scenarios", "lesson: hi.pil\nscenario: s\n| old\n");
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_CLOSE_NOWRITE), 0);
  transcript::child_process child = start_update(folder, {"first.scenarios", "s.scenarios"});
  transcript::child_guard guard{&child};
  // The moment pilot-test has read the file and closed it, the teacher saves it.
  pollfd ready{watch, POLLIN, 0};
  ASSERT_EQ(1, poll(&ready, 1, 60000)) << "pilot-test never read the scenario file";
  close(watch);
  const std::string saved = "lesson: hi.pil\nscenario: s\nshows: hi\n";
  folder.write("s.scenarios", saved);

  transcript::captured_output captured;
  std::string error;
  ASSERT_EQ(transcript::pump_result::streams_closed,
            transcript::finish_child(&child, "", transcript::run_clock::now() + RUN_TIMEOUT,
                                     &captured, &error))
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
  // On a busy machine the moment may pass unseen: then the run is made again.
  constexpr int TRIES = 5;
  bool seen_writing = false;
  for (int attempt = 0; attempt < TRIES && !seen_writing; attempt++) {
    folder.write("s.scenarios", before);
    transcript::child_process child = start_update(folder, {"s.scenarios"});
    transcript::child_guard guard{&child};
    // Ctrl-C as soon as the new text is being written beside the file.
    auto deadline = transcript::run_clock::now() + RUN_TIMEOUT;
    while (!seen_writing && transcript::run_clock::now() < deadline) {
      seen_writing = files_in(folder.path).size() > 2;
      if (!seen_writing && waitpid(child.pid, &child.wait_status, WNOHANG) == child.pid) {
        child.reaped = true;
        break;
      }
    }
    if (!seen_writing) continue;
    ASSERT_EQ(0, kill(child.pid, SIGINT));
    transcript::captured_output captured;
    std::string error;
    ASSERT_EQ(transcript::pump_result::streams_closed,
              transcript::finish_child(&child, "", deadline, &captured, &error))
        << error;
    // The interrupt takes effect once the file is whole (or, on a busy machine, came after
    // pilot-test had ended).
    std::string status = transcript::describe_wait_status(child.wait_status);
    EXPECT_TRUE(status == "killed by signal 2 (Interrupt)" || status == "exit status 0") << status;
  }
  ASSERT_TRUE(seen_writing) << "pilot-test was never seen writing the file";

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
