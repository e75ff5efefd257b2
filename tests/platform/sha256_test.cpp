/*
 * Checks SHA-256 against known digests and checks that hashing in one call, in pieces and from a
 * file agree on the same bytes.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fileio.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(Sha256Test, KnownDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // padding spills a block
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size();
}

TEST(Sha256Test, PiecewiseUpdatesAndFilesGiveTheSameDigest) {
  std::string data;
  // Multiples of 7 cut to one byte run through all 256 byte values before repeating, so bytes
  // above 0x7F are covered too.
  for (int i = 0; i < 300; ++i) data += static_cast<char>(i * 7);
  Sha256 whole;
  whole.Update(data);
  const auto expected = whole.Finish();
  // The cuts lie around the 64-byte block and the 56-byte mark where padding needs another block.
  // With a cut of 63, the 7-byte piece completes one block and starts the next.
  for (std::size_t cut : {1u, 55u, 56u, 63u, 64u, 65u, 129u, 299u}) {
    Sha256 hash;
    hash.Update(std::string_view(data).substr(0, cut));
    hash.Update(std::string_view(data).substr(cut, 7));
    // substr throws when it starts past the end: for a cut of 299 the start would be 306 of 300,
    // so min makes this piece empty.
    hash.Update(std::string_view(data).substr(std::min(cut + 7, data.size())));
    EXPECT_EQ(hash.Finish(), expected) << cut;
  }
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("package"), data));
  EXPECT_EQ(Sha256FileHex(home.File("package")).value_or(""), Sha256Hex(data));
  EXPECT_FALSE(Sha256FileHex(home.File("missing")).has_value());
}

}  // namespace
}  // namespace tallyroll
