/*
 * Reads PE32 and PE32+ images back through PeHeaders and PeImage, and checks that other bytes are
 * refused. The parameterised tests build an image with Program for one Layout, patch header fields
 * with Put where the case needs it, and parse the result. PeHeaders::Read accepts headers with
 * zero alignments, while PeImage::Parse rejects them and gives the reason in a string.
 */
#include "document/pe_image.h"

#include <gtest/gtest.h>

#include "tests/document/pe_image.h"

namespace document {
namespace {

using namespace pe_testing;

// The program images that signature stripping meets, read by the one reader that the icon
// writer uses too.
class PeImageOfProgramsTest : public ::testing::TestWithParam<Layout> {};

TEST_P(PeImageOfProgramsTest, FindsTheHeadersOfASignedProgram) {
  const Bytes image = Program(GetParam(), 1024);
  std::optional<PeHeaders> headers = PeHeaders::Read(image);
  ASSERT_TRUE(headers);
  EXPECT_TRUE(headers->HasDirectory(PeHeaders::kSecurityDirectory));
  // DirectoryEntry gives the entry's position in the file, not the address stored in it.
  EXPECT_EQ(headers->DirectoryEntry(PeHeaders::kSecurityDirectory), SecurityEntry(GetParam()));
  EXPECT_EQ(headers->ChecksumField(), kChecksum);
  EXPECT_EQ(headers->OptionalHeaderEnd(), kOptionalHeader + GetParam().optionalHeaderSize);
}

TEST_P(PeImageOfProgramsTest, CountsOnlyTheDirectoriesTheOptionalHeaderHolds) {
  Bytes image = Program(GetParam(), 0);
  // A count of 0xFFFFFFFF must be capped by the optional header's size, which leaves room for
  // entries 0 to 15.
  Put(image, kOptionalHeader + GetParam().directoryCountField, 0xFFFFFFFF);
  std::optional<PeHeaders> headers = PeHeaders::Read(image);
  ASSERT_TRUE(headers);
  EXPECT_TRUE(headers->HasDirectory(15));
  EXPECT_FALSE(headers->HasDirectory(16));
  // An optional header too short for the directory count holds none.
  Put(image, kPeHeader + 4 + 16, static_cast<uint32_t>(GetParam().directoryCountField), 2);
  // The size field now ends the optional header right where the directory count begins. The
  // 0xFFFFFFFF is still in the bytes, but no longer belongs to the header.
  headers = PeHeaders::Read(image);
  ASSERT_TRUE(headers);
  EXPECT_FALSE(headers->HasDirectory(0));
}

TEST_P(PeImageOfProgramsTest, ASectionlessProgramParsesWhenItsAlignmentsAreSound) {
  Bytes image = Program(GetParam(), 0);
  PeImage pe;
  std::string why;
  EXPECT_FALSE(pe.Parse(image, why));  // the alignments are zero
  EXPECT_EQ(why, "its headers are damaged");
  // Offsets 32, 36 and 60 hold the section alignment, file alignment and size of headers in PE32
  // and PE32+ alike, so one set of numbers serves both layouts.
  Put(image, kOptionalHeader + 32, 0x1000);
  Put(image, kOptionalHeader + 36, 0x200);
  Put(image, kOptionalHeader + 60, static_cast<uint32_t>(kOptionalHeader + GetParam().optionalHeaderSize));
  ASSERT_TRUE(pe.Parse(image, why)) << why;
  EXPECT_TRUE(pe.Sections().empty());
  // With no sections, the section table is empty and starts where the optional header ends.
  EXPECT_EQ(pe.SectionHeader(0), pe.OptionalHeaderEnd());
  EXPECT_EQ(pe.HeadersEnd(), pe.OptionalHeaderEnd());
}

INSTANTIATE_TEST_SUITE_P(Formats, PeImageOfProgramsTest, ::testing::Values(kPe32, kPe32Plus),
                         [](const auto& info) { return info.param.magic == kPe32.magic ? "Pe32" : "Pe32Plus"; });

TEST(PeImageOfOtherBytesTest, IsNoProgram) {
  const Bytes program = Program(kPe32, 64);
  Bytes farHeader = program;
  // The field at 0x3C locates the PE header. Adding a header size to 0xFFFFFFF0 in 32 bits would
  // wrap round to a small offset that looks valid.
  Put(farHeader, 0x3C, 0xFFFFFFF0);
  Bytes unknownMagic = program;
  Put(unknownMagic, kOptionalHeader, 0x107, 2);
  for (const Bytes& bytes : {Bytes(), Bytes("MZ"), program.substr(0, kPeHeader + 20), farHeader, unknownMagic,
                             Bytes("not a program at all, just some text of sixty-four bytes")}) {
    EXPECT_FALSE(PeHeaders::Read(bytes));
    PeImage pe;
    std::string why;
    EXPECT_FALSE(pe.Parse(bytes, why));
    EXPECT_EQ(why, "it is not a Windows program");
  }
}

}  // namespace
}  // namespace document
