/*
 * Tests a TSAN strip: one image cut into frames of width pW, with a template of effect settings.
 * Images go in through SetpI as packed BMP files, and the frame count follows from the image and
 * pW instead of being stored separately. The tests cover the limits of the setters, the packed
 * image format, writing to and reading from a stream, and drawing. Data that cannot be read must
 * leave the earlier image or the values read so far in place.
 */
#include "animation/strip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

#include "document/component_stream.h"
#include "document/zip_handler.h"
#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"
#include "tests/animation/test_images.h"
#include "document/card_signature.h"

namespace animation {
namespace {

using document::Bytes;
using document::MemoryStream;
using gfx::Bitmap;
using namespace testing_images;

// Inflates with zlib itself, so the packing is checked independently of the program's reader.
std::string Inflate(const Bytes& packed) {
  // One megabyte is ample for the 50 x 50 image unpacked here, about 7.6 KB. zlib sets size to the
  // real length, and the string is then cut to it.
  std::string out(1 << 20, '\0');
  uLongf size = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(Strip, StartsAsOneWhiteFrame) {
  TSAN strip;
  EXPECT_EQ(strip.pW(), 50);
  EXPECT_EQ(strip.FrameCount(), 1);
  EXPECT_EQ(strip.FrameHeight(), 50);
  EXPECT_TRUE(SameImage(strip.Image(), Bitmap(50, 50, 0xFFFFFF)));
  // A strip made outside a group has no position and no owner.
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(strip.Group(), nullptr);
  EXPECT_EQ(strip.LoadDepth(), 0);
  const TEffectRecord& defaults = strip.Template();
  EXPECT_EQ(defaults.Frame, 1);
  EXPECT_FALSE(defaults.Active);
  EXPECT_FALSE(defaults.FlashOn);
  EXPECT_EQ(defaults.Delay, 0);
}

TEST(Strip, FrameCountFollowsTheImageWidth) {
  TSAN strip;
  strip.SetpI(PackedBmp(Gradient(120, 40)));
  strip.SetpW(40);
  EXPECT_EQ(strip.FrameCount(), 3);
  EXPECT_EQ(strip.FrameHeight(), 40);
  // The count is the image width divided by pW, rounded down: 120 / 40 = 3, but 120 / 121 = 0. A
  // strip can therefore have no whole frame at all.
  strip.SetpW(121);
  EXPECT_EQ(strip.FrameCount(), 0);
}

TEST(Strip, SettersClamp) {
  TSAN strip;
  struct Case { int32_t given; int32_t stored; };
  for (auto c : {Case{0, 1}, Case{-3, 1}, Case{32768, 32767}, Case{40, 40}}) {
    strip.SetpW(c.given);
    EXPECT_EQ(strip.pW(), c.stored) << c.given;
  }
  for (auto c : {Case{-5, 0}, Case{6000, 5000}, Case{120, 120}}) {
    strip.SetpD(c.given);
    EXPECT_EQ(strip.pD(), c.stored) << c.given;
  }
  // Values above 2 are cut to 2. The setter also writes the template's FlashOn, on for 2 and off
  // for 1, so going back to 1 has to clear it.
  strip.SetpF(7);
  EXPECT_EQ(strip.pF(), 2);
  EXPECT_TRUE(strip.Template().FlashOn);
  strip.SetpF(1);
  EXPECT_EQ(strip.pF(), 1);
  EXPECT_FALSE(strip.Template().FlashOn);
  strip.SetpSH(-300);  // speeds are stored as given
  EXPECT_EQ(strip.pSH(), -300);
}

TEST(Strip, ImagePropertyIsAZlibPackedBmpFile) {
  TSAN strip;
  const Bytes packed = strip.pI();
  ASSERT_GE(packed.size(), 6u);
  // The zlib header, whose second byte records the fastest compression level.
  EXPECT_EQ(static_cast<uint8_t>(packed[0]), 0x78);
  EXPECT_EQ(static_cast<uint8_t>(packed[1]), 0x01);
  const std::string file = Inflate(packed);
  // A BMP file begins with a 14-byte file header and a 40-byte info header.
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(file[28]), 24);  // bits per pixel
  Bitmap decoded;
  std::string error;
  ASSERT_TRUE(gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), decoded,
                           error));
  EXPECT_TRUE(SameImage(decoded, Bitmap(50, 50, 0xFFFFFF)));

  TSAN other;
  // Starts from a different image, so the comparison below proves that the second SetpI replaced
  // it.
  other.SetpI(PackedBmp(Gradient(30, 10)));
  other.SetpI(packed);
  EXPECT_TRUE(SameImage(other.Image(), strip.Image()));
}

TEST(Strip, BadImageDataKeepsThePreviousImage) {
  std::mt19937 random(3);
  Bytes noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const Bytes notBmp = document::PackPayload("this is not a bitmap at all");
  Bytes cutShort = PackedBmp(Gradient(40, 40));
  cutShort.resize(cutShort.size() / 3);
  // Each entry fails differently: no data, bytes that are not packed data, a valid packing of
  // something that is no BMP, and a packed BMP that ends too early.
  for (const Bytes& bad : {Bytes(), noise, notBmp, cutShort}) {
    TSAN strip;
    strip.SetpI(PackedBmp(Gradient(20, 5)));
    strip.SetpW(10);
    strip.SetpI(bad);
    EXPECT_TRUE(SameImage(strip.Image(), Gradient(20, 5)));
    EXPECT_EQ(strip.pW(), 10);
  }
}

TEST(Strip, StreamsItsPropertiesInOrderAndReadsThemBack) {
  TSAN strip;
  strip.SetpI(PackedBmp(Gradient(60, 8)));
  strip.SetpW(20);
  strip.SetpD(250);
  strip.SetpT(true);
  strip.SetpFV(false);
  strip.SetpFH(true);
  strip.SetpF(2);
  strip.SetpSH(-7);
  strip.SetpSV(12);
  MemoryStream stream;
  ASSERT_TRUE(strip.WriteToStream(stream));
  // Stands for whatever follows the component in a larger stream. Reading has to stop in front of
  // it.
  stream.Write("tail", 4);

  const Bytes& bytes = stream.Data();
  EXPECT_EQ(bytes.substr(0, 10), document::StreamSignature() + std::string("\x04TSAN\x00", 6));
  size_t at = 0;
  // Each search starts behind the previous match, which checks the order too. The length byte in
  // front keeps pF from matching inside pFV. pFV is false here and must still be written.
  for (const char* name : {"pW", "pD", "pI", "pT", "pFV", "pFH", "pF", "pSH", "pSV"}) {
    const std::string entry = std::string(1, static_cast<char>(strlen(name))) + name;
    const size_t found = bytes.find(entry, at);
    ASSERT_NE(found, std::string::npos) << name;
    at = found + entry.size();
  }

  stream.Seek(0);
  TSAN copy;
  ASSERT_TRUE(copy.ReadFromStream(stream));
  EXPECT_EQ(stream.Position(), stream.Size() - 4);  // just after the component
  EXPECT_EQ(copy.LoadDepth(), 0);
  EXPECT_EQ(copy.pW(), 20);
  EXPECT_EQ(copy.pD(), 250);
  EXPECT_TRUE(copy.pT());
  EXPECT_FALSE(copy.pFV());
  EXPECT_TRUE(copy.pFH());
  EXPECT_EQ(copy.pF(), 2);
  EXPECT_EQ(copy.pSH(), -7);
  EXPECT_EQ(copy.pSV(), 12);
  EXPECT_EQ(copy.FrameCount(), 3);
  EXPECT_TRUE(SameImage(copy.Image(), strip.Image()));
}

TEST(Strip, AFailedReadKeepsWhatWasReadAndEndsLoading) {
  TSAN strip;
  strip.SetpW(33);
  strip.SetpD(40);
  MemoryStream stream;
  ASSERT_TRUE(strip.WriteToStream(stream));
  // pI is the third property, so the cut leaves two complete entries and no end of the component.
  // The read fails, but both values stay set and the load depth returns to 0.
  Bytes cut = stream.Data().substr(0, stream.Data().find("\x02pI"));  // pW and pD only
  MemoryStream shortStream(cut);
  TSAN copy;
  EXPECT_FALSE(copy.ReadFromStream(shortStream));
  EXPECT_EQ(copy.LoadDepth(), 0);
  EXPECT_EQ(copy.pW(), 33);
  EXPECT_EQ(copy.pD(), 40);
}

TEST(Strip, DrawsTheEffectsFrameWithoutChangingIt) {
  TSAN strip;
  strip.SetpI(PackedBmp(Gradient(6, 2)));
  strip.SetpW(3);
  TEffectRecord effect;
  effect.X = 1;
  effect.Frame = 2;
  effect.FlipH = true;
  const TEffectRecord before = effect;
  Bitmap canvas(5, 2, 0);
  EXPECT_TRUE(strip.DrawEffect(effect, canvas));
  EXPECT_EQ(effect, before);
  const Bitmap image = Gradient(6, 2);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(canvas.At(0, y), 0u);
    // Frame 2 covers image columns 3 to 5. Mirrored and placed at X 1, canvas column 1 shows image
    // column 5 and canvas column 3 shows column 3.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.At(1 + x, y), image.At(5 - x, y));
    EXPECT_EQ(canvas.At(4, y), 0u);
  }
}

}  // namespace
}  // namespace animation
