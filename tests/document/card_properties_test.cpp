/*
 * Checks how a card's published properties turn stored bytes into state and back: limits, redraw
 * flags, scrambled and packed payloads, and what remains when a payload is bad. Each test starts
 * from a freshly reset card and reaches it through its setters or, for the byte values, through a
 * component stream assembled here and run through the stream reader. Calls the card makes to its
 * window land in a shared hooks object, so tests that compare the list of calls clear it first.
 * The JPEG tests add an encoded picture to the same setup.
 */
#include <gtest/gtest.h>

#include <string>

#include "card_fixtures.h"
#include "document/card_document.h"
#include "document/card_signature.h"
#include "document/component_stream.h"
#include "document/scrambler.h"
#include "document/zip_handler.h"
#include "tools/photos/jpeg_encoder.h"

namespace document {
namespace {

using namespace card_testing;
using namespace std::string_literals;

// A card stream holding the given property entries.
Bytes CardStream(const Bytes& entries) {
  // The lone zero is an empty component name; the two at the end close the property list and the
  // child list. The s suffix keeps these zero bytes, which a plain literal would lose because it
  // ends at its first zero.
  return StreamSignature() + static_cast<char>(CardClassName().size()) + CardClassName() +
         "\x00"s + entries + "\x00\x00"s;
}

// The name follows a single length byte, so it must not exceed 255 bytes. The value must bring its
// own type code, as in code 2 followed by 0x50 for the 8-bit integer 80.
Bytes Entry(const std::string& name, const Bytes& value) {
  return static_cast<char>(name.size()) + name + value;
}

// Drops the error text, so a failing test shows only that the read failed.
bool Read(CardDocument& card, const Bytes& entries) {
  MemoryStream stream(CardStream(entries));
  std::string error;
  return ReadComponentStream(stream, card, error);
}

class CardProperties : public testing::Test {
 protected:
  void SetUp() override { card.ResetCard(); }
  // Must stay declared before the card, which is built with a pointer to it. Members are destroyed
  // in reverse order, so the hooks outlive the card.
  RecordingHooks hooks;
  CardDocument card{&hooks};
};

TEST_F(CardProperties, ByteValuesKeepTheirLowBitsAndAreClamped) {
  // Code 3 is a 16-bit integer, low byte first. Cutting to the low byte comes before the limit:
  // 0x012C is 300 and leaves 0x2C, which is 44, while a limit applied first would give some other
  // number.
  ASSERT_TRUE(Read(card, Entry("pSize", "\x02\x50"s) + Entry("pShade", "\x03\xFA\x00"s) +
                             Entry("pSplit", "\x03\x2C\x01"s)));
  EXPECT_EQ(card.pSize(), 75);   // 80
  EXPECT_EQ(card.pShade(), 100);  // 250
  EXPECT_EQ(card.pSplit(), 44);   // 300 keeps 44

  ASSERT_TRUE(Read(card, Entry("pSize", "\x03\x50\x01"s)));  // 336 keeps 80
  EXPECT_EQ(card.pSize(), 75);
}

TEST_F(CardProperties, SettersRaiseTheirRedrawFlags) {
  // Flags stay raised until they are cleared, so each stage clears them first. Writing a
  // property's own value back must raise none.
  card.ClearRedrawFlags();
  card.SetpColor(card.pColor());
  card.SetpSize(card.pSize());
  card.SetpLinkColor(card.pLinkColor());
  EXPECT_FALSE(card.FrameDirty() || card.LayoutChanged() || card.LinksDirty());

  card.SetpColor(0x123456);
  card.SetpLinkColor(0xFF);
  card.SetpSize(10);
  EXPECT_TRUE(card.FrameDirty() && card.LinksDirty() && card.LayoutChanged());

  card.ClearRedrawFlags();
  // Bands differ from the properties above: even an empty value on a card without bands counts as
  // a layout change.
  card.SetpFrameEx("");
  EXPECT_TRUE(card.LayoutChanged());
}

// Other tests lean on these defaults, such as the 330 pixel blank picture that must survive a bad
// payload and the size of 50 that is part of the frame inset.
TEST_F(CardProperties, ResetCardGivesTheBlankCard) {
  EXPECT_EQ(card.Picture().Image().Width(), 330);
  EXPECT_EQ(card.Picture().Image().Height(), 330);
  EXPECT_EQ(card.Picture().Image().At(5, 5), 0xFFFFFFu);
  EXPECT_EQ(card.pSize(), 50);
  EXPECT_EQ(card.pColor(), 0xFDA462);
  EXPECT_EQ(card.pShade(), 60);
  EXPECT_EQ(card.pSplit(), 100);
  EXPECT_TRUE(card.pMessageVisible());
  EXPECT_FALSE(card.pMessageBorder());
  EXPECT_EQ(card.pMessageBkColor(), 0xFFFFFF);
  EXPECT_TRUE(card.FullScreen());
  EXPECT_EQ(card.FileName(), "Untitled.exe");
  EXPECT_FALSE(card.HasSound());
}

TEST_F(CardProperties, FrameBandsWithoutBandsAreTheDefaultPattern) {
  Bytes expected;
  // A band takes nine bytes: four for the inner colour, four for the outer colour and one for the
  // width. Forty bands of width 0 make 360 bytes.
  for (int i = 0; i < 40; ++i) expected += "\xFF\xFF\xFF\x00\xC0\xC0\xC0\x00\x00"s;
  EXPECT_EQ(card.pFrameEx(), expected);
}

TEST_F(CardProperties, FrameBandsTakeWholeBandsOnly) {
  Bytes band = "\x01\x02\x03\x00\x04\x05\x06\x00\x07"s;
  Bytes hundred;
  for (int i = 0; i < 11; ++i) hundred += band;
  // Eleven bands are 99 bytes, so this stray byte makes 100. It is too short for a twelfth band,
  // whose width stays 0.
  hundred += "\x09";
  card.SetpFrameEx(hundred);
  EXPECT_EQ(card.Bands().Bands()[10].Width, 7);
  EXPECT_EQ(card.Bands().Bands()[10].InnerColor, 0x030201);
  EXPECT_EQ(card.Bands().Bands()[10].OuterColor, 0x060504);
  EXPECT_EQ(card.Bands().Bands()[11].Width, 0);
  EXPECT_EQ(card.Bands().BandsWidth(), 77);
  EXPECT_EQ(card.FrameInset(), 50 + 77);

  Bytes many;
  for (int i = 0; i < 45; ++i) many += band;
  // 400 bytes hold 44 whole bands and four bytes over, yet only the first 40 bands are kept. They
  // are written back as 40 times 9, or 360 bytes.
  card.SetpFrameEx(many.substr(0, 400));
  EXPECT_EQ(card.Bands().BandsWidth(), 40 * 7);
  EXPECT_EQ(card.pFrameEx(), many.substr(0, 360));
}

// The getter returns the scrambled bytes and the setter takes them in that form, while
// SetMessageText and MessageText deal in plain text. Line ends and bytes above 127 must survive
// the trip.
TEST_F(CardProperties, MessageRoundTripsScrambled) {
  Bytes message = "Happy birthday!\r\nLine two\r\n\xE9t\xE9";
  card.SetMessageText(message);
  Bytes stored = card.pMessage();
  EXPECT_EQ(stored, Scramble(message, kMessageScrambleKey, ScrambleMode::Add));
  EXPECT_NE(stored, message);
  CardDocument other;
  other.SetpMessage(stored);
  EXPECT_EQ(other.MessageText(), message);
}

TEST_F(CardProperties, BitmapPictureLoadsAndItsTextIsKept) {
  Bytes payload = BitmapPayload(12, 7);
  card.SetpPicture(payload);
  EXPECT_EQ(card.Picture().GetOrigin(), CardPicture::Origin::Bitmap);
  EXPECT_EQ(card.Picture().Image().Width(), 12);
  EXPECT_EQ(card.Picture().Image().Height(), 7);
  EXPECT_EQ(card.pPicture(), payload);
}

// The payloads fail at different stages: unpacking, reading the holder, decoding the image and
// accepting its class. The picture stays blank each time, but the getter still returns the payload
// just set, so the stored value and the shown picture can differ.
TEST_F(CardProperties, BadPicturePayloadsLeaveThePictureAsItWas) {
  const Bytes bad[] = {
      "not zlib at all",
      PackPayload("no picture holder here"),
      PackPayload(PictureHolder("TBitmap", "BM broken")),
      // A picture holder of an image class the card picture does not take.
      PackPayload(PictureHolder("TMetafile", "whatever")),
  };
  for (const Bytes& payload : bad) {
    card.SetpPicture(payload);
    EXPECT_EQ(card.Picture().GetOrigin(), CardPicture::Origin::Blank);
    EXPECT_EQ(card.Picture().Image().Width(), 330);
    EXPECT_EQ(card.pPicture(), payload);
  }
}

TEST_F(CardProperties, SoundUnpacksOrKeepsWhatCannotBeUnpacked) {
  card.SetpSound(PackPayload("RIFF sound"));
  EXPECT_EQ(card.SoundBytes(), "RIFF sound");
  EXPECT_EQ(card.pSound(), PackPayload("RIFF sound"));
  // Bytes that do not unpack become the sound as they are, and the error text is the only sign of
  // the failure.
  card.SetpSound("damaged");
  EXPECT_EQ(card.SoundBytes(), "damaged");
  EXPECT_EQ(card.ErrorText(), "Out of memory");
}

TEST_F(CardProperties, CursorLoadsThroughTheHooksAndEmptyRestoresTheHand) {
  card.SetpCursor(PackPayload("cursor file"));
  EXPECT_EQ(hooks.cursor, "cursor file");
  EXPECT_EQ(card.pCursor(), PackPayload("cursor file"));

  // Drops the calls made so far, so the comparison proves that an empty cursor only resets and
  // does not also load.
  hooks.calls.clear();
  card.SetpCursor("");
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"ResetCardCursor"});
  EXPECT_TRUE(card.CursorBytes().empty());
  EXPECT_EQ(card.pCursor(), "");
}

TEST_F(CardProperties, AboutPictureRoundTripsAndIsAlwaysWritten) {
  // No about picture has been set yet, and the property still yields a payload.
  Bytes empty = card.pAboutScrn();
  EXPECT_FALSE(empty.empty());

  card.SetpAboutScrn(BitmapPayload(20, 10));
  EXPECT_EQ(card.AboutPicture().GetOrigin(), CardPicture::Origin::Bitmap);
  CardDocument other;
  other.SetpAboutScrn(card.pAboutScrn());
  EXPECT_EQ(other.AboutPicture().Image().Width(), 20);
  EXPECT_EQ(other.AboutPicture().ImageFile(), card.AboutPicture().ImageFile());
}

TEST_F(CardProperties, FullScreenChangeShowsTheWindowAgain) {
  hooks.calls.clear();
  // The reset card is already full screen, so this changes nothing and must not reach the hooks.
  card.SetFullScreen(true);
  EXPECT_TRUE(hooks.calls.empty());
  card.SetFullScreen(false);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"ShowCardWindow"});
}

TEST_F(CardProperties, FrameStyleByNameInAnyCase) {
  // Nine bytes of 5 make one band of width 5, which gives the style something to clear.
  card.SetpFrameEx(Bytes(9, '\x05'));
  card.ApplyFrameStyle("miss you");
  EXPECT_EQ(card.pSize(), 50);
  EXPECT_EQ(card.pColor(), 0xFEBA60);
  EXPECT_EQ(card.pSplit(), 70);
  EXPECT_EQ(card.Bands().BandsWidth(), 0);

  card.ApplyFrameStyle("Contemporary");
  EXPECT_TRUE(card.pSwapColor());
  EXPECT_EQ(card.pSize(), 50);  // the first six styles keep size and colour

  card.SetpFrameEx(Bytes(9, '\x05'));
  card.ApplyFrameStyle("Contemporary");  // nothing changes: bands stay
  // An unknown name is ignored without touching the card, so the width of 5 set above is still
  // there.
  card.ApplyFrameStyle("No Such Style");
  EXPECT_EQ(card.Bands().BandsWidth(), 5);
}

// JPEG pictures are found by their JFIF header within the first 200 unpacked bytes.
class JpegPictures : public CardProperties {
 protected:
  Bytes jpeg = tools::EncodeJpeg(gfx::Bitmap(16, 9, 0x808080));
};

// The holder puts 40 bytes in front of the image file, so "JFIF" lies at offset 46, well within
// the searched range.
TEST_F(JpegPictures, AJpegPictureHolderDecodes) {
  card.SetpPicture(PackPayload(PictureHolder("TJPEGImage", jpeg)));
  EXPECT_EQ(card.Picture().GetOrigin(), CardPicture::Origin::Jpeg);
  EXPECT_EQ(card.Picture().Image().Width(), 16);
  EXPECT_EQ(card.Picture().ImageFile(), jpeg);
  EXPECT_EQ(card.Picture().ImageClassName(), "TJPEGImage");
}

TEST_F(JpegPictures, TheJpegStartsSixBytesBeforeItsJfif) {
  ASSERT_EQ(jpeg.substr(6, 4), "JFIF");
  // No holder is needed here: the decoder steps back six bytes from offset 40 and starts at 34,
  // just past the filler.
  card.SetpPicture(PackPayload(Bytes(34, 'x') + jpeg));  // "JFIF" at offset 40
  EXPECT_EQ(card.Picture().GetOrigin(), CardPicture::Origin::Jpeg);
  EXPECT_EQ(card.Picture().ImageFile(), jpeg);
}

TEST_F(JpegPictures, ThoseThatAreNotFoundLeaveThePicture) {
  Bytes withoutJfif = jpeg;
  // The replacement has the same length, so the file differs only in the text that is searched
  // for.
  withoutJfif.replace(6, 4, "Exif");
  const Bytes payloads[] = {
      PackPayload(jpeg),                                  // "JFIF" at offset 6
      PackPayload(PictureHolder("TJPEGImage", withoutJfif)),  // not found in the first bytes
      PackPayload(Bytes(300, 'x') + jpeg),                // too far in
  };
  for (const Bytes& payload : payloads) {
    card.SetpPicture(payload);
    EXPECT_EQ(card.Picture().GetOrigin(), CardPicture::Origin::Blank);
  }
}

TEST_F(JpegPictures, TheAboutPictureTakesJpegHolders) {
  card.SetpAboutScrn(PackPayload(PictureHolder("TJPEGImage", jpeg)));
  EXPECT_EQ(card.AboutPicture().GetOrigin(), CardPicture::Origin::Jpeg);
  EXPECT_EQ(card.AboutPicture().Image().Height(), 9);
}

// The about picture's JPEG is decoded only when it is looked at; until then, and after, the
// card behaves as if it had been decoded at once.
TEST_F(JpegPictures, AnAboutJpegThatDoesNotDecodeLeavesTheAboutPictureAsItWas) {
  // Twenty bytes still include "JFIF" at offset 6, so the picture is recognised as a JPEG and
  // fails only when it is decoded.
  const Bytes broken = jpeg.substr(0, 20);
  card.SetpAboutScrn(BitmapPayload(20, 10));
  const Bytes written = card.pAboutScrn();

  card.SetpAboutScrn(PackPayload(PictureHolder("TJPEGImage", broken)));
  EXPECT_EQ(card.pAboutScrn(), written);  // a copy is written before anyone looked
  EXPECT_EQ(card.AboutPicture().GetOrigin(), CardPicture::Origin::Bitmap);
  EXPECT_EQ(card.AboutPicture().Image().Width(), 20);

  // A good JPEG then a broken one, neither looked at: the good one shows, in a copy too.
  card.SetpAboutScrn(PackPayload(PictureHolder("TJPEGImage", jpeg)));
  // The good JPEG has not been decoded when the broken one arrives, so it must not be lost: it is
  // the picture to fall back on.
  card.SetpAboutScrn(PackPayload(PictureHolder("TJPEGImage", broken)));
  CardDocument other;
  other.ResetCard(&card.AboutPicture());
  EXPECT_EQ(other.Picture().Image().Height(), 9);
  EXPECT_EQ(card.AboutPicture().ImageFile(), jpeg);
}

}  // namespace
}  // namespace document
