// The block store's check of a file that looks changed: the bytes kept compared with the
// file's, a block let go or forgotten by its digest or not at all, never a block past those
// the store holds (the index is checked in the Debug and sanitizer builds, which define
// _GLIBCXX_ASSERTIONS).
#include "io/block_store.h"

#include <gtest/gtest.h>

#include <string>

#include "base/byte_source.h"

namespace pilot {
namespace {

// Bytes in memory whose time stamps are touched whenever asked: the file looks changed, its
// bytes are the same (or `bytes` changed by the test).
class touched_source : public byte_source {
 public:
  explicit touched_source(std::string text) : bytes(std::move(text)) {}
  size_t read_at(int64_t offset, unsigned char* into, size_t room) override {
    size_t at = static_cast<size_t>(offset);
    if (at >= bytes.size()) return 0;
    size_t n = std::min(room, bytes.size() - at);
    bytes.copy(reinterpret_cast<char*>(into), n, at);
    return n;
  }
  bool can_reposition() const override { return true; }
  bool is_unchanged() override { return false; }
  bool adopt_current_state() override { return true; }
  std::string bytes;
};

constexpr size_t BLOCK = block_store::BLOCK_BYTES;

TEST(BlockStore, AFileThatLooksChangedIsTrustedWhileTheBytesLookedAtAreThere) {
  touched_source file(std::string(3 * BLOCK, 'a'));
  block_store store;
  store.attach(&file);
  for (int64_t i = 0; i < 3; i++) ASSERT_NE(nullptr, store.load(i));
  store.note_examined(static_cast<int64_t>(2 * BLOCK + 10));
  EXPECT_TRUE(store.still_trusted());  // the same bytes, only touched
  file.bytes[2 * BLOCK + 20] = 'b';    // behind the bytes looked at: no matter
  EXPECT_TRUE(store.still_trusted());
  file.bytes[BLOCK + 5] = 'b';  // in a block kept
  EXPECT_FALSE(store.still_trusted());
  EXPECT_FALSE(store.still_trusted());  // and never again
}

TEST(BlockStore, BlocksForgottenAtARewindAreNoLongerVouchedFor) {
  // A rewind lets every block go without a digest: bytes looked at before it that lie in
  // blocks not read again cannot be compared, and the store is trusted no more. The blocks
  // it holds are fewer than those looked at: none past them may be read.
  touched_source file(std::string(3 * BLOCK, 'a'));
  block_store store;
  store.attach(&file);
  for (int64_t i = 0; i < 3; i++) ASSERT_NE(nullptr, store.load(i));
  store.note_examined(static_cast<int64_t>(3 * BLOCK), true);
  store.forget_all();
  ASSERT_NE(nullptr, store.load(0));
  EXPECT_TRUE(store.is_kept(0));
  EXPECT_FALSE(store.is_kept(1));
  EXPECT_FALSE(store.is_kept(5));
  EXPECT_FALSE(store.still_trusted());
}

}  // namespace
}  // namespace pilot
