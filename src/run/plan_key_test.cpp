// The keys of shared plans: every byte of a key counts, in the compare and in the hash, at
// every length, the bytes a step of eight reads twice included.
#include "run/plan_key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pilot {
namespace {

TEST(PlanKey, EveryByteTellsTwoKeysApart) {
  for (size_t n = 0; n <= 40; n++) {
    std::string key;
    for (size_t i = 0; i < n; i++) key += static_cast<char>('A' + i % 26);
    EXPECT_TRUE(same_bytes(key.data(), key.data(), n)) << n;
    std::string same = key;  // another copy of the same bytes
    EXPECT_TRUE(same_bytes(key.data(), same.data(), n)) << n;
    std::set<uint64_t> hashes = {hash_key(key)};
    for (size_t at = 0; at < n; at++) {
      std::string other = key;
      other[at] = static_cast<char>(other[at] ^ 0x20);
      EXPECT_FALSE(same_bytes(key.data(), other.data(), n)) << "length " << n << ", byte " << at;
      hashes.insert(hash_key(other));
    }
    EXPECT_EQ(n + 1, hashes.size()) << "length " << n;  // no two of these share a hash
  }
}

TEST(PlanKey, OneHashAndOneLengthAreNotYetTheSameKey) {
  const uint64_t hash = hash_key("C: #A = #A + 1");
  EXPECT_TRUE(same_key(hash, "C: #A = #A + 1", hash, "C: #A = #A + 1"));
  // As if two keys shared a hash: told apart by their bytes.
  EXPECT_FALSE(same_key(hash, "C: #A = #A + 1", hash, "C: #B = #B + 1"));
  EXPECT_FALSE(same_key(hash, "C: #A = #A + 1", hash, "C: #A = #A + 10"));
  EXPECT_FALSE(same_key(hash, "C: #A = #A + 1", hash + 1, "C: #A = #A + 1"));
}

}  // namespace
}  // namespace pilot
