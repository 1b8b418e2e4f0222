/*
 * Looks through a card and its animation group for whatever will show or play badly at the
 * recipient's end, and words each trouble as a finding. CheckCard works out the window size first,
 * because the screen test reads it, and then hands one findings list to a row of checks that do
 * not depend on each other. They append to that list and leave the card as it is, so the order of
 * the calls is the order of the findings, and a card without trouble gives an empty list.
 */
#include "tools/making/card_checks.h"

#include "base/windows_1252.h"
#include "document/card_picture.h"
#include "platform/shell_open.h"
#include "tools/making/card_window.h"
#include "tools/making/message_fit.h"
#include "tools/photos/photo_files.h"

namespace making {
namespace {

// Needs check.window to be set already. Every common screen gets an entry, fitting or not, but
// only the first can raise a finding: a window too large just for a later one is recorded with
// fits false and nothing more. front() relies on kCommonScreens holding at least one size.
void CheckWindow(CardCheck& check) {
  for (const platform::Size& screen : kCommonScreens) {
    check.screens.push_back({screen, FitsOn(check.window, screen)});
  }
  if (!check.screens.front().fits) {
    check.findings.push_back(
        {"window-too-large", "The card window is " + SizeText(check.window) + ", larger than a " +
                                 SizeText(kCommonScreens.front()) +
                                 " screen: there the recipient sees only part of the card. Make it "
                                 "again with --fit (or \"fit\": true) to scale the picture down."});
  }
}

// The player finds a JPEG picture only by its JFIF header; without one, or when the image is
// damaged, it shows a blank picture instead.
void CheckPictureLoads(const document::CardDocument& card, std::vector<CardFinding>& findings) {
  const document::CardPicture::Origin origin = card.Picture().GetOrigin();
  // A card without picture bytes has nothing that could fail to load, so it passes just as a
  // bitmap or a JPEG does.
  if (card.pPicture().empty() || origin == document::CardPicture::Origin::Bitmap ||
      origin == document::CardPicture::Origin::Jpeg) {
    return;
  }
  findings.push_back({"picture-not-loading",
                      "The picture will not load in the player: the recipient sees a plain white picture "
                      "instead. Make the card again from the photo: make puts in the header players need."});
}

// name is "picture" or "about picture".
void CheckTurned(const document::CardPicture& picture, const std::string& name, std::vector<CardFinding>& findings) {
  if (picture.GetOrigin() != document::CardPicture::Origin::Jpeg) return;
  const int orientation = tools::ExifOrientation(picture.File());
  // Orientation 1 is Exif's value for a photo stored upright; a value such as 6, a quarter turn,
  // goes on to the finding.
  if (orientation == 1) return;
  findings.push_back({name == "picture" ? "picture-sideways" : "about-sideways",
                      "The " + name + " is a photo stored turned (Exif orientation " + std::to_string(orientation) +
                          "); the player ignores that and shows it the wrong way round. Make the card again: "
                          "make turns it upright."});
}

// Compares each effect's rectangle with the picture's. On a picture 400 wide, a sprite 50 wide at
// x = -50 ends at 0 and lies outside, at -49 one column shows and it is cut off, and at 350 it
// ends exactly at 400 and raises nothing.
void CheckSprites(const animation::TSAG& group, platform::Size picture, std::vector<CardFinding>& findings) {
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = group.Effect(i);
    // An effect whose index names no strip has no size to compare, and the index must be in range
    // before Strip is asked for it.
    if (effect.StripIndex < 0 || effect.StripIndex > group.StripHigh()) continue;
    const animation::TSAN& strip = *group.Strip(effect.StripIndex);
    // The sums are made in 64 bits, so adding a strip's size to a position near the 32-bit limit
    // does not overflow.
    const int64_t left = effect.X, top = effect.Y;
    // The width is that of one frame, pW, while the height is the whole image's.
    const int64_t right = left + strip.pW(), bottom = top + strip.Image().Height();
    const std::string where = "Sprite " + std::to_string(i + 1) + " (at " + std::to_string(left) + ", " +
                              std::to_string(top) + ", " + std::to_string(strip.pW()) + " x " +
                              std::to_string(strip.Image().Height()) + ")";
    if (right <= 0 || bottom <= 0 || left >= picture.width || top >= picture.height) {
      findings.push_back({"sprite-outside", where + " lies outside the " + SizeText(picture) +
                                                " picture: it never shows."});
    } else if (left < 0 || top < 0 || right > picture.width || bottom > picture.height) {
      findings.push_back({"sprite-cut-off", where + " reaches past the edge of the " + SizeText(picture) +
                                                " picture: part of it is cut off."});
    }
  }
}

void CheckSound(const document::CardDocument& card, std::vector<CardFinding>& findings) {
  if (card.SoundBytes().empty()) return;
  // Other sound types raise nothing here.
  if (card.pSoundType() == document::kMidi || card.pSoundType() == document::kWma) {
    findings.push_back({"sound-needs-conversion",
                        std::string("The sound is ") + (card.pSoundType() == document::kMidi ? "MIDI" : "WMA") +
                            ": the player plays it, but the card's web page cannot without converting it "
                            "first. A WAV or MP3 file plays everywhere."});
  }
}

void CheckLink(const document::CardDocument& card, std::vector<CardFinding>& findings) {
  if (card.pLink().empty()) return;
  if (card.pLink().size() > platform::kMaxWebAddressLength) {
    findings.push_back({"link-too-long", "The link is " + std::to_string(card.pLink().size()) +
                                             " characters long: the player opens links of at most " +
                                             std::to_string(platform::kMaxWebAddressLength) + "."});
    // Stops here so that an overlong link gets one finding and is not also reported as refused.
    return;
  }
  std::string address;
  // Only success or failure matters here; the address itself is not used.
  if (!platform::WebAddressForShell(card.pLink(), address)) {
    // The card keeps its link in Windows-1252, while the finding's text is UTF-8, so the link is
    // converted before it is quoted.
    findings.push_back({"link-refused", "The link \"" + base::Windows1252ToUtf8(card.pLink()) +
                                            "\" will not open: the player opens only http, https "
                                            "and mailto addresses."});
  }
}

void CheckMessage(const document::CardDocument& card, std::vector<CardFinding>& findings) {
  if (card.MessageText().empty()) return;
  if (!card.pMessageVisible()) {
    findings.push_back({"message-hidden",
                        "The card has a message, but its panel is hidden (\"messageVisible\": false): "
                        "the recipient never sees it."});
    // The length of a message nobody sees does not matter, so a hidden one gets this finding
    // alone.
    return;
  }
  if (MessageShowsWhole(card) == false) {
    findings.push_back({"message-too-long",
                        "The message is longer than its panel shows at once: the recipient has to "
                        "scroll to read the rest. Shorten it, or make the picture wider."});
  }
}

}  // namespace

CardCheck CheckCard(const document::CardDocument& card, const animation::TSAG& animations) {
  CardCheck check;
  check.window = CardWindowSizeOf(card);
  CheckWindow(check);
  CheckPictureLoads(card, check.findings);
  CheckTurned(card.Picture(), "picture", check.findings);
  CheckTurned(card.AboutPicture(), "about picture", check.findings);
  // Sprites are measured against the size of the decoded picture.
  const gfx::Bitmap& picture = card.Picture().Image();
  CheckSprites(animations, {picture.Width(), picture.Height()}, check.findings);
  CheckSound(card, check.findings);
  CheckLink(card, check.findings);
  CheckMessage(card, check.findings);
  return check;
}

}  // namespace making
