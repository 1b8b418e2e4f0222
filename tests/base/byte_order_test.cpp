/*
 * Pins down how fixed-width integers are read from, written into and appended to a byte string in
 * little-endian and big-endian order, including reads that run past the end.
 */
#include "base/byte_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(ByteOrderTest, FieldsReadInTheirOrder) {
  const std::string bytes = "\x01\x02\x03\x04\x05"s;
  EXPECT_EQ(base::ReadLe16(bytes, 0), 0x0201);
  EXPECT_EQ(base::ReadLe32(bytes, 1), 0x05040302u);
  EXPECT_EQ(base::ReadBe32(bytes, 0), 0x01020304u);
  EXPECT_EQ(base::ReadLe32("\xFF\xFF\xFF\xFF"s, 0), 0xFFFFFFFFu);
}

TEST(ByteOrderTest, FieldsPastTheEndReadAsZero) {
  const std::string bytes = "\x01\x02\x03\x04"s;
  EXPECT_EQ(base::ReadLe16(bytes, 3), 0);
  // From offset 1 only three bytes remain, and a partly present field gives zero rather than the
  // bytes that are there.
  EXPECT_EQ(base::ReadLe32(bytes, 1), 0u);
  EXPECT_EQ(base::ReadBe32(bytes, 1), 0u);
  EXPECT_EQ(base::ReadLe32(bytes, SIZE_MAX - 1), 0u);  // no wrap-around of at + width
  EXPECT_TRUE(base::HasBytes(bytes, 0, 4));
  EXPECT_FALSE(base::HasBytes(bytes, 4, 1));
  EXPECT_TRUE(base::HasBytes(bytes, 4, 0));
}

TEST(ByteOrderTest, WrittenFieldsReadBack) {
  // The Write calls fill space that exists, here 2 + 4 bytes, while the Append calls grow the
  // string to 16.
  std::string bytes(6, '\0');
  base::WriteLe16(bytes, 0, 0xBEEF);
  base::WriteLe32(bytes, 2, 0xDEADF00D);
  base::AppendLe16(bytes, 7);
  base::AppendLe32(bytes, 0x01020304);
  base::AppendBe32(bytes, 0x01020304);
  EXPECT_EQ(bytes, "\xEF\xBE\x0D\xF0\xAD\xDE\x07\x00\x04\x03\x02\x01\x01\x02\x03\x04"s);
  EXPECT_EQ(base::ReadBe32(bytes, 12), 0x01020304u);
}

}  // namespace
