/*
 * Checks that RemoveSignature strips certificates from a PE image in place, and that it returns
 * false and leaves the bytes alone when there is nothing to strip. The security directory entry
 * leads to the certificates by file offset and size. Certificates that end the image are cut off;
 * otherwise the length stays and just the header fields are cleared.
 */
#include "document/pe_signature.h"

#include <gtest/gtest.h>

#include "tests/document/pe_image.h"

namespace document {
namespace {

using namespace pe_testing;

class RemoveSignatureTest : public ::testing::TestWithParam<Layout> {};

TEST_P(RemoveSignatureTest, CutsCertificatesThatEndTheImage) {
  Bytes image = Program(GetParam(), 1024);
  EXPECT_TRUE(RemoveSignature(image));
  // Comparing whole images covers the cut, the cleared entry and the checksum at once, and shows
  // that nothing else moved.
  EXPECT_EQ(image, Program(GetParam(), 0, 0));
}

TEST_P(RemoveSignatureTest, ClearsTheEntryButKeepsBytesThatDoNotEndTheImage) {
  // The 14 extra bytes put the end of the certificates before the end of the image, so cutting
  // there would lose data that is not part of the signature.
  Bytes image = Program(GetParam(), 1024) + "trailing bytes";
  const size_t size = image.size();
  EXPECT_TRUE(RemoveSignature(image));
  EXPECT_EQ(image.size(), size);
  EXPECT_EQ(Get(image, SecurityEntry(GetParam())), 0u);
  EXPECT_EQ(Get(image, SecurityEntry(GetParam()) + 4), 0u);
  EXPECT_EQ(Get(image, kChecksum), 0u);
  // Directory entries are 8 bytes long; the neighbour just before the security entry must keep its
  // value.
  EXPECT_EQ(Get(image, SecurityEntry(GetParam()) - 8), 0x5000u);
}

TEST_P(RemoveSignatureTest, LeavesAnUnsignedImageAlone) {
  const Bytes original = Program(GetParam(), 0);
  Bytes image = original;
  EXPECT_FALSE(RemoveSignature(image));
  EXPECT_EQ(image, original);
}

TEST_P(RemoveSignatureTest, NeverCutsIntoTheHeaders) {
  Bytes image = Program(GetParam(), 0);
  Put(image, SecurityEntry(GetParam()), 0x40);
  // Offset 0x40 plus this size is exactly the image size, so the entry looks like certificates
  // that end the image. Cutting at 0x40 would take the PE headers away.
  Put(image, SecurityEntry(GetParam()) + 4, static_cast<uint32_t>(image.size() - 0x40));
  const size_t size = image.size();
  EXPECT_TRUE(RemoveSignature(image));
  EXPECT_EQ(image.size(), size);
}

TEST_P(RemoveSignatureTest, IgnoresAnEntryBeyondTheDirectoryCount) {
  Bytes original = Program(GetParam(), 64);
  // A count of 4 covers entries 0 to 3. The security directory is entry 4, so its bytes are filled
  // in but do not count.
  Put(original, kOptionalHeader + GetParam().directoryCountField, 4);
  Bytes image = original;
  EXPECT_FALSE(RemoveSignature(image));
  EXPECT_EQ(image, original);
}

INSTANTIATE_TEST_SUITE_P(Formats, RemoveSignatureTest, ::testing::Values(kPe32, kPe32Plus),
                         [](const auto& info) { return info.param.magic == kPe32.magic ? "Pe32" : "Pe32Plus"; });

// Headers that are not a PE image or do not fit in the bytes: nothing is read past the end and
// nothing changes.
TEST(RemoveSignatureOfOtherBytesTest, LeavesThemAlone) {
  const Bytes program = Program(kPe32, 64);
  Bytes farHeader = program;
  Put(farHeader, 0x3C, 0xFFFFFFF0);
  Bytes unknownMagic = program;
  Put(unknownMagic, kOptionalHeader, 0x107, 2);
  Bytes shortOptionalHeader = program;
  // In PE32 the directories start at offset 96, so 100 bytes end inside entry 0 and the security
  // entry lies outside the header.
  Put(shortOptionalHeader, kPeHeader + 4 + 16, 100, 2);
  Bytes noPeSignature = program;
  noPeSignature[kPeHeader] = 'X';
  for (const Bytes& original : {Bytes(), Bytes("MZ"), program.substr(0, kOptionalHeader + 100),
                                Bytes("not a program at all, just some text of sixty-four bytes"),
                                farHeader, unknownMagic, shortOptionalHeader, noPeSignature}) {
    Bytes image = original;
    EXPECT_FALSE(RemoveSignature(image));
    EXPECT_EQ(image, original);
  }
}

}  // namespace
}  // namespace document
