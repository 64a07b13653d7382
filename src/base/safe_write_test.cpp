// Rewriting and creating files without losing anything: what changed meanwhile, links of both
// kinds, a read-only file, and nothing left beside the file.
#include "base/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace pilot {

namespace {

// The tests run replace_file_contents and write_new_file on real files in a scratch folder, then
// check three things: the outcome, the bytes now on disk and the names left in the folder.
// names_in sorts because a directory iterator gives its entries in no promised order, and a
// temporary file left behind would show up as an extra name. stat_of supplies the mode and inode,
// taken after a call or before it for comparison.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, so a symbolic link reports itself and not its target; the S_ISLNK checks rest on
// that. When it fails, the test is marked failed but goes on with a zeroed struct.
struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return st;
}

TEST(SafeWrite, ReplacesAFileKeepingItsPermissions) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "old\n");
  // mkstemp creates its file with mode 0600, so finding 0640 afterwards shows that the old mode
  // was put on the temporary file before the rename.
  ASSERT_EQ(0, chmod(file.c_str(), 0640));
  write_outcome done = replace_file_contents(file, "old\n", "new\n");
  EXPECT_TRUE(done.ok()) << describe_write(done);
  EXPECT_EQ("new\n", folder.read("a.txt"));
  // The mask drops the file type bits, which st_mode holds beside the permissions.
  EXPECT_EQ(0640u, stat_of(file).st_mode & 07777);
  EXPECT_EQ(std::vector<std::string>{"a.txt"}, names_in(folder.path));
}

TEST(SafeWrite, AnEditSavedMeanwhileIsKept) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "as read\n");
  // This second write plays the editor, while the call below still passes the 8 bytes read
  // earlier. The file is read back with a limit of 9, one more than expected, so a longer file
  // cannot pass for an equal one.
  folder.write("a.txt", "saved by an editor since\n");
  write_outcome changed = replace_file_contents(file, "as read\n", "new\n");
  EXPECT_EQ(write_result::changed, changed.result);
  EXPECT_EQ("it was changed since it was read", describe_write(changed));
  EXPECT_EQ("saved by an editor since\n", folder.read("a.txt"));
  // The same length, other bytes.
  folder.write("a.txt", "AS READ\n");
  // The size cannot give this edit away; only the comparison of the bytes does.
  EXPECT_EQ(write_result::changed, replace_file_contents(file, "as read\n", "new\n").result);
  // The comparison comes after the temporary file is written, so both refused calls had one to
  // remove.
  EXPECT_EQ(std::vector<std::string>{"a.txt"}, names_in(folder.path));
}

TEST(SafeWrite, ASymbolicLinkIsWrittenThroughToItsTarget) {
  scratch_folder folder;
  ASSERT_EQ(0, mkdir((folder.path + "/real").c_str(), 0755));
  std::string target = folder.write("real/a.txt", "old\n");
  std::string link = folder.path + "/link.txt";
  // A relative link is resolved from the folder that holds the link, hence no folder.path in
  // front.
  ASSERT_EQ(0, symlink("real/a.txt", link.c_str()));
  std::string chain = folder.path + "/chain.txt";
  ASSERT_EQ(0, symlink("link.txt", chain.c_str()));
  // realpath goes through both links, chain.txt to link.txt to real/a.txt, so the temporary file
  // is made and renamed inside real.
  EXPECT_TRUE(replace_file_contents(chain, "old\n", "new\n").ok());
  EXPECT_EQ("new\n", folder.read("real/a.txt"));
  // A rename over the path as given would have put a regular file in the link's place.
  EXPECT_TRUE(S_ISLNK(stat_of(link).st_mode));
  EXPECT_TRUE(S_ISLNK(stat_of(chain).st_mode));
  EXPECT_EQ((std::vector<std::string>{"a.txt"}), names_in(folder.path + "/real"));
}

TEST(SafeWrite, AFileWithOtherHardLinksIsWrittenInPlace) {
  scratch_folder folder;
  // The old text is longer on purpose: 18 bytes against 4. Written in place without the ftruncate,
  // the file would keep the last 14 old bytes behind the new ones.
  std::string file = folder.write("a.txt", "a longer old text\n");
  std::string other = folder.path + "/b.txt";
  // The second name brings st_nlink to 2, which selects writing in place.
  ASSERT_EQ(0, link(file.c_str(), other.c_str()));
  ino_t inode = stat_of(file).st_ino;
  EXPECT_TRUE(replace_file_contents(file, "a longer old text\n", "new\n").ok());
  EXPECT_EQ("new\n", folder.read("a.txt"));
  EXPECT_EQ("new\n", folder.read("b.txt"));
  // A rename would have given a.txt another inode and left b.txt with the old text.
  EXPECT_EQ(inode, stat_of(file).st_ino);
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), names_in(folder.path));
}

TEST(SafeWrite, RefusesWhatAnEditorRefuses) {
  scratch_folder folder;
  std::string file = folder.write("a.txt", "old\n");
  // With no write bit set for anyone, may_write refuses by the mode alone, so the test holds for
  // root too, whom access would let through.
  ASSERT_EQ(0, chmod(file.c_str(), 0444));
  write_outcome refused = replace_file_contents(file, "old\n", "new\n");
  EXPECT_EQ(write_result::read_only, refused.result);
  EXPECT_EQ("it is read-only", describe_write(refused));
  EXPECT_EQ("old\n", folder.read("a.txt"));

  // The file type is checked before anything is opened; opening a pipe for reading could wait for
  // a writer.
  ASSERT_EQ(0, mkfifo((folder.path + "/pipe").c_str(), 0644));
  EXPECT_EQ(write_result::not_regular,
            replace_file_contents(folder.path + "/pipe", "", "new\n").result);
  // An empty expected text does not mean "create it": realpath fails first with ENOENT, and
  // describe_write takes its words from strerror.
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
  // O_EXCL makes open fail with EEXIST, which is reported as its own result and not as failed.
  write_outcome again = write_new_file(file, "second\n");
  EXPECT_EQ(write_result::exists, again.result);
  EXPECT_EQ("it exists already", describe_write(again));
  EXPECT_EQ("first\n", folder.read("new.txt"));
  // Nor through a link that points nowhere yet.
  std::string dangling = folder.path + "/dangling.txt";
  // With O_CREAT and O_EXCL, open does not follow a link in the last place of the path, so the
  // link itself counts as existing and nowhere.txt must not appear in the listing.
  ASSERT_EQ(0, symlink("nowhere.txt", dangling.c_str()));
  EXPECT_EQ(write_result::exists, write_new_file(dangling, "x\n").result);
  EXPECT_EQ((std::vector<std::string>{"dangling.txt", "new.txt"}), names_in(folder.path));
}

}  // namespace

}  // namespace pilot
