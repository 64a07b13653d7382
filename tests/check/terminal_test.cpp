// Colors go to a terminal only: pilot-check on a pseudo-terminal colors its findings, unless
// NO_COLOR is set (and not empty) or --no-color is given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "check_paths.h"
#include "scratch_dir.h"

namespace check_test {
namespace {

const char* const LESSON = "Thello\n";
const char* const COLORED_START = "\033[1m";

// Runs pilot-check with its standard output on a terminal; NO_COLOR set to `no_color` unless
// it is null. Returns what the terminal showed.
std::string on_terminal(const std::vector<std::string>& args, const char* no_color) {
  transcript::ScratchDir dir;
  std::string error;
  if (!transcript::make_scratch_dir(&dir, &error)) return "scratch: " + error;
  std::string lesson = dir.path + "/lesson.pil";
  if (!transcript::write_file(lesson, LESSON, &error)) return "write: " + error;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no terminal";
  std::string slave_name = ptsname(master);
  std::string binary = check_binary();
  pid_t child = fork();
  if (child == 0) {
    setsid();
    int slave = open(slave_name.c_str(), O_RDWR);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) _exit(126);
    cfmakeraw(&raw);  // line feeds stay line feeds
    tcsetattr(slave, TCSANOW, &raw);
    dup2(slave, STDOUT_FILENO);
    if (no_color != nullptr) {
      setenv("NO_COLOR", no_color, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    std::vector<char*> argv = {const_cast<char*>("pilot-check")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(const_cast<char*>(lesson.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  std::string shown;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(master, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the terminal's other side is closed
    shown.append(chunk, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  return shown;
}

TEST(Terminal, ColorsOnlyWhereTheyAreWanted) {
  EXPECT_EQ(0u, on_terminal({}, nullptr).find(COLORED_START));
  EXPECT_EQ(0u, on_terminal({}, "").find(COLORED_START));  // an empty NO_COLOR asks for nothing
  EXPECT_EQ(std::string::npos, on_terminal({}, "1").find('\033'));
  EXPECT_EQ(std::string::npos, on_terminal({"--no-color"}, nullptr).find('\033'));
  EXPECT_EQ(0u, on_terminal({"--color"}, "1").find(COLORED_START));  // asked for on the command line
}

}  // namespace
}  // namespace check_test
