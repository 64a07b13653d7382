// Rewriting and creating files without losing anything: what changed meanwhile, links of both
// kinds, a read-only file, nothing left beside the file, and a full disk at each step.
#include "sys/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace pilot {

namespace {

// Sorted, because a directory is listed in no fixed order. A temporary file left behind would show
// up as an extra name.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, so a symbolic link is described itself and not its target.
struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return st;
}

TEST(SafeWrite, ReplacesAFileKeepingItsPermissions) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "old\n");
  // mkstemp creates files with 0600, so 0640 can only come from the mode being copied to the
  // temporary file.
  ASSERT_EQ(0, chmod(file.c_str(), 0640));
  write_outcome done = replace_file_contents(file, "old\n", "new\n");
  EXPECT_TRUE(done.ok()) << describe_write(done);
  EXPECT_EQ("new\n", folder.read("a.txt"));
  EXPECT_EQ(0640u, stat_of(file).st_mode & 07777);
  EXPECT_EQ(std::vector<std::string>{"a.txt"}, names_in(folder.path));
}

TEST(SafeWrite, AnEditSavedMeanwhileIsKept) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "as read\n");
  folder.write("a.txt", "saved by an editor since\n");
  write_outcome changed = replace_file_contents(file, "as read\n", "new\n");
  EXPECT_EQ(write_result::changed, changed.result);
  EXPECT_EQ("it was changed since it was read", describe_write(changed));
  EXPECT_EQ("saved by an editor since\n", folder.read("a.txt"));
  // The same length, other bytes.
  folder.write("a.txt", "AS READ\n");
  // Both texts are 8 bytes long, so only comparing the contents finds the edit.
  EXPECT_EQ(write_result::changed, replace_file_contents(file, "as read\n", "new\n").result);
  // The temporary file is written before the old contents are compared, so a refusal at that point
  // has to remove it again.
  EXPECT_EQ(std::vector<std::string>{"a.txt"}, names_in(folder.path));
}

TEST(SafeWrite, ASymbolicLinkIsWrittenThroughToItsTarget) {
  scratch_folder folder;
  ASSERT_EQ(0, mkdir((folder.path + "/real").c_str(), 0755));
  std::string target = folder.write("real/a.txt", "old\n");
  std::string link = folder.path + "/link.txt";
  // A relative target is looked up from the link's own folder, not from the working directory.
  ASSERT_EQ(0, symlink("real/a.txt", link.c_str()));
  std::string chain = folder.path + "/chain.txt";
  ASSERT_EQ(0, symlink("link.txt", chain.c_str()));
  EXPECT_TRUE(replace_file_contents(chain, "old\n", "new\n").ok());
  EXPECT_EQ("new\n", folder.read("real/a.txt"));
  EXPECT_TRUE(S_ISLNK(stat_of(link).st_mode));
  EXPECT_TRUE(S_ISLNK(stat_of(chain).st_mode));
  // The temporary file is made beside the resolved target, so this is the folder where one could
  // be left.
  EXPECT_EQ((std::vector<std::string>{"a.txt"}), names_in(folder.path + "/real"));
}

TEST(SafeWrite, AFileWithOtherHardLinksIsWrittenInPlace) {
  scratch_folder folder;
  // 18 bytes replaced by 4: without the truncation after the write, the last 14 old bytes would
  // remain.
  std::string file = folder.write("a.txt", "a longer old text\n");
  std::string other = folder.path + "/b.txt";
  ASSERT_EQ(0, link(file.c_str(), other.c_str()));
  ino_t inode = stat_of(file).st_ino;
  EXPECT_TRUE(replace_file_contents(file, "a longer old text\n", "new\n").ok());
  EXPECT_EQ("new\n", folder.read("a.txt"));
  EXPECT_EQ("new\n", folder.read("b.txt"));
  // A rename would have put a new inode under a.txt and left b.txt with the old bytes.
  EXPECT_EQ(inode, stat_of(file).st_ino);
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), names_in(folder.path));
}

TEST(SafeWrite, RefusesWhatAnEditorRefuses) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "old\n");
  // With no write bit set at all, the mode alone refuses the file, so the result is the same for
  // root, whom access() would let through.
  ASSERT_EQ(0, chmod(file.c_str(), 0444));
  write_outcome refused = replace_file_contents(file, "old\n", "new\n");
  EXPECT_EQ(write_result::read_only, refused.result);
  EXPECT_EQ("it is read-only", describe_write(refused));
  EXPECT_EQ("old\n", folder.read("a.txt"));

  // The file type is checked before anything is opened; opening a pipe that has no writer for
  // reading would block the test.
  ASSERT_EQ(0, mkfifo((folder.path + "/pipe").c_str(), 0644));
  EXPECT_EQ(write_result::not_regular,
            replace_file_contents(folder.path + "/pipe", "", "new\n").result);
  write_outcome missing = replace_file_contents(folder.path + "/missing", "", "new\n");
  EXPECT_EQ(write_result::failed, missing.result);
  EXPECT_EQ("No such file or directory", describe_write(missing));
  EXPECT_EQ((std::vector<std::string>{"a.txt", "pipe"}), names_in(folder.path));
}

TEST(SafeWrite, ANewFileNeverReplacesOne) {
  scratch_folder folder;
  std::string file = folder.path + "/new.txt";
  EXPECT_TRUE(write_new_file(file, "first\n").ok());
  EXPECT_EQ("first\n", folder.read("new.txt"));
  write_outcome again = write_new_file(file, "second\n");
  EXPECT_EQ(write_result::exists, again.result);
  EXPECT_EQ("it exists already", describe_write(again));
  EXPECT_EQ("first\n", folder.read("new.txt"));
  // Nor through a link that points nowhere yet.
  std::string dangling = folder.path + "/dangling.txt";
  // O_CREAT with O_EXCL fails with EEXIST on a symbolic link even when its target is missing, so
  // nowhere.txt is not created.
  ASSERT_EQ(0, symlink("nowhere.txt", dangling.c_str()));
  EXPECT_EQ(write_result::exists, write_new_file(dangling, "x\n").result);
  EXPECT_EQ((std::vector<std::string>{"dangling.txt", "new.txt"}), names_in(folder.path));
}

// A disk that fills up at one step of a safe write: the `nth` call of one kind fails with
// ENOSPC, as it does on a full disk (a write once it has written half of what it was given,
// a close after closing, as a network file system reports it); the old bytes fit again where
// they were. Every call notes whether the signals a safe write holds were held.
enum class step { open, mkstemp, write, ftruncate, fsync, close, rename, count };
// Indexed by the value of a step, so the names must stay in the order of the enum.
const char* const STEP_NAMES[] = {"open",  "mkstemp", "write", "ftruncate",
                                  "fsync", "close",   "rename"};

// The failure planned for one run and what was seen during it; disk_fills_up starts each run with
// a fresh one.
struct full_disk {
  step at = step::count;  // none
  int nth = 1;
  // Only the entry of `at` grows, since fails() does not count the other kinds.
  int calls[static_cast<int>(step::count)] = {};
  bool fail_next_write = false;
  bool signals_always_held = true;
};
// Global, because the replaced calls are plain function pointers and their lambdas can capture
// nothing.
full_disk disk;

bool signals_held() {
  sigset_t now;
  sigemptyset(&now);
  // With a null set nothing is blocked; the call only reads this thread's current mask.
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (sigismember(&now, s) != 1) return false;
  }
  return true;
}

// Counts the call; true when it is the one that fails.
bool fails(step kind) {
  // Checked before the kind is compared, so that calls which do not fail are checked too.
  if (!signals_held()) disk.signals_always_held = false;
  // With `nth` 1 the first call of the kind fails and later ones succeed, which lets an in-place
  // write put the old bytes back.
  return kind == disk.at && ++disk.calls[static_cast<int>(kind)] == disk.nth;
}
int no_space() {
  errno = ENOSPC;
  return -1;
}

// Filled by position, so the order must be that of the members of safe_write_calls.
const safe_write_calls FULL_DISK_CALLS = {
    [](const char* path, int flags, mode_t mode) {
      return fails(step::open) ? no_space() : system_write_calls().open(path, flags, mode);
    },
    [](char* path) { return fails(step::mkstemp) ? no_space() : ::mkstemp(path); },
    [](int fd, const void* data, size_t count) -> ssize_t {
      if (disk.fail_next_write) {  // once: what the file has room for is written again later
        disk.fail_next_write = false;
        return no_space();
      }
      if (!fails(step::write)) return ::write(fd, data, count);
      disk.fail_next_write = true;
      // Of the 45 bytes of NEW, 22 reach the file and a short count is returned, which is no error
      // yet. The next write, for the rest, gets ENOSPC; the one after that works again.
      return ::write(fd, data, count / 2);
    },
    [](int fd, off_t length) {
      return fails(step::ftruncate) ? no_space() : ::ftruncate(fd, length);
    },
    [](int fd) { return fails(step::fsync) ? no_space() : ::fsync(fd); },
    [](int fd) {
      // Really closed first, so that the reported failure leaks no descriptor.
      int closed = ::close(fd);
      return fails(step::close) ? no_space() : closed;
    },
    [](const char* from, const char* to) {
      return fails(step::rename) ? no_space() : ::rename(from, to);
    },
};

// The full disk's calls in use while it lives.
struct disk_fills_up {
  explicit disk_fills_up(step at) {
    // Reset before the calls are swapped, so no count or flag of an earlier run is carried over.
    disk = full_disk();
    disk.at = at;
    write_calls() = FULL_DISK_CALLS;
  }
  // In the destructor, so the system's calls come back however the scope is left.
  ~disk_fills_up() { write_calls() = system_write_calls(); }
};

TEST(SafeWrite, AFullDiskAtAnyStepIsReportedAndLeavesTheFileAsItWas) {
  const std::string OLD = "the teacher's lesson\n";
  // 45 bytes against the 21 of OLD: putting OLD back in place must also shorten the file, or the
  // end of NEW would stay behind it.
  const std::string NEW = "the lesson rewritten, and longer than it was\n";
  struct write_case {
    const char* what;
    std::vector<step> steps;  // each made to fail in turn
  };
  // Each list holds the replaceable calls its path makes. Only a replacement uses mkstemp and
  // rename, and only a write in place has old bytes to cut off with ftruncate. The sync of the
  // folder goes straight to the system and its failure is ignored, so it is no step here.
  const write_case cases[] = {
      {"replaced", {step::mkstemp, step::write, step::fsync, step::close, step::rename}},
      {"in place", {step::open, step::write, step::ftruncate, step::fsync, step::close}},
      {"new", {step::open, step::write, step::fsync, step::close}},
  };
  for (const write_case& c : cases) {
    for (step at : c.steps) {
      SCOPED_TRACE(std::string(c.what) + ", full at " + STEP_NAMES[static_cast<int>(at)]);
      scratch_folder folder;
      std::string file = folder.path + "/lesson.pil";
      std::vector<std::string> before;
      if (std::string(c.what) != "new") {
        folder.write("lesson.pil", OLD);
        if (std::string(c.what) == "in place") {
          // A second name makes the link count 2, which is what selects the write in place.
          ASSERT_EQ(0, link(file.c_str(), (folder.path + "/other-name.pil").c_str()));
        }
        before = names_in(folder.path);
      }
      write_outcome outcome;
      {
        // The inner scope ends before the results are checked, so the system's calls are back in
        // use by then.
        disk_fills_up full(at);
        outcome = std::string(c.what) == "new" ? write_new_file(file, NEW)
                                               : replace_file_contents(file, OLD, NEW);
        // A count of 0 would mean that the path never reached the step, so the planned failure was
        // not tried.
        EXPECT_LE(1, disk.calls[static_cast<int>(at)]) << "the step was not made";
        EXPECT_TRUE(disk.signals_always_held);
      }
      EXPECT_EQ(write_result::failed, outcome.result);
      EXPECT_EQ("No space left on device", describe_write(outcome));
      // For "new" this list is empty: the file that was begun must be gone too.
      EXPECT_EQ(before, names_in(folder.path));  // nothing left beside it
      if (!before.empty()) {
        // A replacement has not touched the file before its rename; a write in place has, and must
        // have restored it.
        EXPECT_EQ(OLD, folder.read("lesson.pil"));
      }
      EXPECT_FALSE(signals_held());  // as they were before
    }
  }
}

}  // namespace

}  // namespace pilot
