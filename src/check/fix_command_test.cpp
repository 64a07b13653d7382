// pilot-check --fix and --diff in-process, over files in a fresh folder: what is changed and
// said, the file replaced whole with its mode (base/safe_write), through a symbolic link, in
// place for a file of several names, never a read-only one, nothing left beside it, and a
// second --fix that changes nothing; --diff as diff -u prints it, changing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/command.h"
#include "command_run.h"
#include "scratch_folder.h"

namespace pilot::check {

namespace {

command_result run(const std::vector<std::string>& args) {
  return run_command(
      [&](output& out, output& err) { return run_pilot_check(args, check_process(), out, err); });
}

constexpr const char* LESSON = "A:\nM: yes, Yes YES no No NO\nTy:Good.\nJ: *END\n*END \n";
constexpr const char* FIXED = "A:\nM: yes Yes YES no No NO\nTY:Good.\nJ: *END\n*END\n";

mode_t mode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

size_t files_in(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) n++;
  return n;
}

TEST(FixCommand, FixesInPlaceSaysWhatItChangedAndASecondTimeNothing) {
  scratch_folder folder;
  std::string lesson = folder.write("l.pil", LESSON);
  ASSERT_EQ(0, chmod(lesson.c_str(), 0640));
  command_result r = run({"--fix", lesson});
  EXPECT_EQ(lesson + ":2:4: fixed: `yes,` became `yes` [keyword-comma]\n" + lesson +
                ":3:2: fixed: `y` became `Y` [conditioner-case]\n" + lesson +
                ":5:5: fixed: removed ` ` [label-trailing-blank]\n3 fixed\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(CHECK_CLEAN, r.status);
  EXPECT_EQ(FIXED, folder.read("l.pil"));
  EXPECT_EQ(0640u, mode_of(lesson));
  EXPECT_EQ(1u, files_in(folder.path));  // no new file left beside it
  command_result again = run({"--fix", lesson});
  EXPECT_EQ("0 fixed\n", again.out);
  EXPECT_EQ(FIXED, folder.read("l.pil"));
}

TEST(FixCommand, WritesThroughASymbolicLink) {
  scratch_folder folder;
  std::string target = folder.write("target.pil", LESSON);
  std::string link = folder.path + "/link.pil";
  ASSERT_EQ(0, symlink("target.pil", link.c_str()));
  EXPECT_EQ(CHECK_CLEAN, run({"--fix", link}).status);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FIXED, folder.read("target.pil"));
}

TEST(FixCommand, RefusesWhatAnEditorWouldNotWriteAndKeepsEveryName) {
  scratch_folder folder;
  std::string read_only = folder.write("read-only.pil", LESSON);
  ASSERT_EQ(0, chmod(read_only.c_str(), 0444));
  std::string linked = folder.write("linked.pil", LESSON);
  std::string other = folder.path + "/other-name.pil";
  ASSERT_EQ(0, link(linked.c_str(), other.c_str()));
  command_result r = run({"--fix", read_only, linked, "-"});
  EXPECT_EQ("pilot-check: " + read_only +
                ": not fixed: it is read-only\n"
                "pilot-check: --fix cannot change standard input: --diff shows its fixes\n",
            r.err);
  EXPECT_EQ(CHECK_TROUBLE, r.status);
  EXPECT_EQ(LESSON, folder.read("read-only.pil"));
  // A file of two names is written in place: both show the fixes.
  EXPECT_EQ(FIXED, folder.read("linked.pil"));
  EXPECT_EQ(FIXED, folder.read("other-name.pil"));
}

TEST(FixCommand, DiffShowsTheFixesAndChangesNothing) {
  scratch_folder folder;
  std::string lesson = folder.write("l.pil", LESSON);
  std::string clean = folder.write("clean.pil", "T:fine\n");
  command_result r = run({"--diff", lesson, clean});
  EXPECT_EQ("--- " + lesson + "\n+++ " + lesson +
                "\n@@ -1,5 +1,5 @@\n A:\n-M: yes, Yes YES no No NO\n-Ty:Good.\n+M: yes Yes YES no "
                "No NO\n+TY:Good.\n J: *END\n"
                "-*END \n+*END\n",
            r.out);
  EXPECT_EQ(CHECK_FINDINGS, r.status);
  EXPECT_EQ(LESSON, folder.read("l.pil"));
  EXPECT_EQ(CHECK_CLEAN, run({"--diff", clean}).status);
  EXPECT_EQ(CHECK_TROUBLE, run({"--diff", "--fix", clean}).status);
  EXPECT_EQ(CHECK_TROUBLE, run({"--fix", "--format=json", clean}).status);
}

}  // namespace

}  // namespace pilot::check
