// pilot-check --fix and --diff in-process, over files in a fresh folder: what is changed and
// said, the file replaced whole with its mode (sys/safe_write), through a symbolic link, in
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

command_result run(const std::vector<std::string>& args, const check_process& process = {}) {
  return run_command(
      [&](output& out, output& err) { return run_pilot_check(args, process, out, err); });
}

constexpr const char* LESSON = "A:\nM: yes, Yes YES nope Nope NOPE\nTy:Good.\nJ: *END\n*END \n";
constexpr const char* FIXED = "A:\nM: yes Yes YES nope Nope NOPE\nTY:Good.\nJ: *END\n*END\n";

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
                "\n@@ -1,5 +1,5 @@\n A:\n-M: yes, Yes YES nope Nope NOPE\n-Ty:Good.\n+M: yes Yes "
                "YES nope "
                "Nope NOPE\n+TY:Good.\n J: *END\n"
                "-*END \n+*END\n",
            r.out);
  EXPECT_EQ(CHECK_FINDINGS, r.status);
  EXPECT_EQ(LESSON, folder.read("l.pil"));
  EXPECT_EQ(CHECK_CLEAN, run({"--diff", clean}).status);
  EXPECT_EQ(CHECK_TROUBLE, run({"--diff", "--fix", clean}).status);
  EXPECT_EQ(CHECK_TROUBLE, run({"--fix", "--format=json", clean}).status);
}

// No fix makes a line longer than pilot reads it whole, alone or with the others on its line,
// and a second --fix finds nothing to change in what the first wrote.
TEST(FixCommand, NoFixPassesTheLineLimitAndASecondFixChangesNothing) {
  struct long_case {
    const char* name;
    std::string lesson;
    std::string fixed;  // "" when nothing is to change
  };
  std::string label(251, 'A');
  const long_case cases[] = {
      {"the capitals of a keyword on a line of 252 characters",
       "A:\nM: Rome rome" + std::string(240, ' ') + "\nTY:Right.\n", ""},
      {"the blank of a jump on a line of 254 characters",
       "J:*" + label + "\nT:skipped\n*" + label + "\nT:here\n", ""},
      {"two fixes that fit alone but not together",
       "A:\nM: a Rome rome" + std::string(234, ' ') + "\nTY:Right.\n",
       "A:\nM: a A Rome rome" + std::string(234, ' ') + "\nTY:Right.\n"},
  };
  for (const long_case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_folder folder;
    std::string lesson = folder.write("l.pil", c.lesson);
    run({"-W", "keyword-upper-case", "--fix", lesson});
    std::string first = folder.read("l.pil");
    EXPECT_EQ(c.fixed.empty() ? c.lesson : c.fixed, first);
    for (size_t from = 0; from < first.size();) {
      size_t feed = first.find('\n', from);
      EXPECT_LE(feed - from, 254u) << "a line passes the limit";
      from = feed + 1;
    }
    command_result again = run({"-W", "keyword-upper-case", "--fix", lesson});
    std::string summary = again.out.substr(again.out.rfind('\n', again.out.size() - 2) + 1);
    EXPECT_EQ(0u, summary.find("0 fixed")) << again.out;
    EXPECT_EQ(first, folder.read("l.pil"));
    EXPECT_EQ(0, run({"-W", "keyword-upper-case", "--diff", lesson}).status);
  }
}

// Names with a blank end with a tab, as diff writes them, so that patch reads the blank as
// part of the name; a name with a tab is quoted. At a terminal, a control byte of the lesson
// is shown as \xNN, as the findings show it; for patch it stays as it is.
TEST(FixCommand, DiffHeadersPatchReadsAndBytesATerminalShows) {
  scratch_folder folder;
  std::string blank = folder.write("my lesson.pil", "Ty:x\n");
  command_result r = run({"--diff", blank});
  EXPECT_EQ("--- " + blank + "\t\n+++ " + blank + "\t\n@@ -1,1 +1,1 @@\n-Ty:x\n+TY:x\n", r.out);
  std::string tab = folder.write("a\tb.pil", "Ty:x\n");
  std::string quoted = "\"" + folder.path + "/a\\tb.pil\"\t";
  EXPECT_EQ("--- " + quoted + "\n+++ " + quoted + "\n@@ -1,1 +1,1 @@\n-Ty:x\n+TY:x\n",
            run({"--diff", tab}).out);
  std::string escape = folder.write("e.pil", "T:\x1b[2Jgone\nTy:x\n");
  check_process terminal;
  terminal.output_is_terminal = true;
  EXPECT_EQ(
      "--- " + escape + "\n+++ " + escape + "\n@@ -1,2 +1,2 @@\n T:\\x1b[2Jgone\n-Ty:x\n+TY:x\n",
      run({"--diff", escape}, terminal).out);
  EXPECT_EQ(
      "--- " + escape + "\n+++ " + escape + "\n@@ -1,2 +1,2 @@\n T:\x1b[2Jgone\n-Ty:x\n+TY:x\n",
      run({"--diff", escape}).out);
}

}  // namespace

}  // namespace pilot::check
