#include "document/card_block_finder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "document/card_signature.h"

using namespace std::string_literals;

namespace document {
namespace {

// The head of a card block as the scan sees it: the identity record's signature and class
// name, then the card stream's signature and class name, with a byte of filler between.
Bytes BlockHead(const std::string& identityClass, const std::string& cardClass) {
  return StreamSignature() + "\x10" + identityClass + "\x00\x01X"s + StreamSignature() + "\x0A" +
         cardClass + "\x00tail"s;
}

Bytes BlockHead() { return BlockHead(IdentityClassName(), CardClassName()); }

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(FindCardBlock, FindsTheBlockAfterThePlayerPart) {
  Bytes player(1000, 'T');
  EXPECT_EQ(FindCardBlock(player + BlockHead()), 1000);
}

TEST(FindCardBlock, TwoBlocksGiveTheLast) {
  Bytes first = "player" + BlockHead();
  EXPECT_EQ(FindCardBlock(first + BlockHead()), static_cast<int64_t>(first.size()));
}

TEST(FindCardBlock, MatchesAnyCaseButAnUpperCaseFirstLetter) {
  std::string identity = "T" + Lowered(IdentityClassName()).substr(1);
  std::string card = "T" + Lowered(CardClassName()).substr(1);
  EXPECT_EQ(FindCardBlock("xx" + BlockHead(identity, card)), 2);

  EXPECT_EQ(FindCardBlock(BlockHead(IdentityClassName(), Lowered(CardClassName()))), -1);
  EXPECT_EQ(FindCardBlock(BlockHead(Lowered(IdentityClassName()), CardClassName())), -1);
}

TEST(FindCardBlock, WithoutABlockGivesMinusOneOrTheSize) {
  Bytes player = "MZ a player without a card " + StreamSignature();
  EXPECT_EQ(FindCardBlock(player), -1);
  EXPECT_EQ(FindCardBlock(player, true), static_cast<int64_t>(player.size()));
  EXPECT_EQ(FindCardBlock(""), -1);
  EXPECT_EQ(FindCardBlock("", true), 0);
}

TEST(FindCardBlock, ATextCutOffByTheEndDoesNotMatch) {
  Bytes head = BlockHead(IdentityClassName(), CardClassName());
  Bytes cut = head.substr(0, head.find(CardClassName()) + CardClassName().size() - 1);
  EXPECT_EQ(FindCardBlock(cut), -1);
}

TEST(FindCardBlock, ReadsAStreamFromItsStart) {
  MemoryStream stream("player" + BlockHead());
  stream.Seek(stream.Size());
  EXPECT_EQ(FindCardBlock(stream), 6);
}

// Streams are scanned backwards a window at a time: a block's texts may straddle the border
// between two windows.
class FindCardBlockInStreams : public testing::TestWithParam<int> {};

// Bytes in memory seen as any other stream (a file's, say), which the finder reads by windows.
class WindowedStream : public ByteStream {
 public:
  explicit WindowedStream(Bytes bytes) : memory_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t count) override { return memory_.Read(buffer, count); }
  bool Write(const void* data, size_t count) override { return memory_.Write(data, count); }
  uint64_t Position() const override { return memory_.Position(); }
  bool Seek(uint64_t position) override { return memory_.Seek(position); }
  uint64_t Size() const override { return memory_.Size(); }

 private:
  MemoryStream memory_;
};

TEST_P(FindCardBlockInStreams, FindsWhatTheWholeDataScanFinds) {
  // The border lies GetParam() bytes before the end of the block's head.
  constexpr size_t kPlayerSize = 1000;
  Bytes data =
      Bytes(kPlayerSize, 'T') + BlockHead() + Bytes(kCardBlockScanWindow - GetParam(), 'x');
  WindowedStream stream(data);
  EXPECT_EQ(FindCardBlock(stream), FindCardBlock(data));
  EXPECT_EQ(FindCardBlock(data), static_cast<int64_t>(kPlayerSize));
}

INSTANTIATE_TEST_SUITE_P(AcrossTheBorder, FindCardBlockInStreams,
                         testing::Range(0, 50, 3));

}  // namespace
}  // namespace document
