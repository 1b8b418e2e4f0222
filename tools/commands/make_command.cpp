// vellumio-card make: a card from a JSON manifest and its media files.
#include <charconv>
#include <filesystem>

#include "document/card_block.h"
#include "document/card_file.h"
#include "document/pe_signature.h"
#include "document/zip_handler.h"
#include "gfx/bmp_reader.h"
#include "platform/shell_open.h"
#include "tools/commands/commands.h"
#include "tools/executables/card_icon.h"
#include "tools/icon_file.h"
#include "tools/making/card_media.h"
#include "tools/making/card_window.h"
#include "tools/making/manifest.h"
#include "tools/making/screen_fit.h"
#include "tools/making/tool_animations.h"
#include "tools/photos/jfif.h"
#include "tools/photos/photo_files.h"
#include "tools/windows_1252.h"

namespace tools {
namespace {

constexpr char kUsage[] =
    "usage: vellumio-card make MANIFEST.json -o OUT [--player FILE] [--screen WxH] [--fit]\n"
    "\n"
    "Builds a card from a JSON manifest. Without --player OUT is a bare card block; with it,\n"
    "OUT is that player followed by the card (a card already on the player is cut off first).\n"
    "A JPEG photo stored turned (Exif orientation) is turned upright. When the card window is\n"
    "larger than the screen (--screen, default 1280x720) make says so; with --fit or \"fit\":\n"
    "true it scales the picture down to fit, the sprites' places with it.\n"
    "Every key is optional; paths are relative to the manifest's folder.\n"
    "\n"
    "Media:\n"
    "  \"picture\": \"photo.jpg\"         the card's picture, a BMP or JPEG file\n"
    "  \"about\": \"about.bmp\"           the about screen's picture, a BMP or JPEG file\n"
    "  \"sound\": \"tune.wav\"            a .wav or .mp3 file, or .mid/.midi or .wma, which the\n"
    "                                 player plays but the card's web page cannot\n"
    "  \"cursor\": \"star.cur\"           a .cur or .ani file\n"
    "  \"icon\": \"card.ico\"             the card file's own icon on the desktop, an .ico file\n"
    "                                 (with --player; copies of the card keep it)\n"
    "Texts (the characters of Windows-1252):\n"
    "  \"message\": \"Happy days!\"       shown in the panel below the picture\n"
    "  \"link\": \"https://example.org/\" the web link label (http, https or mailto)\n"
    "Frame:\n"
    "  \"frameStyle\": \"Charm\"          a named frame style; the keys below change it\n"
    "  \"size\": 40                     the frame's width, 0 to 75\n"
    "  \"color\": \"#3366CC\"             the frame's colour\n"
    "  \"shade\": 30                    0 to 100\n"
    "  \"split\": 12                    0 to 255\n"
    "  \"swapColor\": true\n"
    "  \"bands\": [{\"inner\": \"white\", \"outer\": \"#C0C0C0\", \"width\": 4}]\n"
    "                                 up to 40 rings inside the frame, width 0 to 255\n"
    "Colours and window:\n"
    "  \"linkColor\": \"yellow\"          the link labels' colour\n"
    "  \"messageColor\": \"#404040\"      the message's text colour\n"
    "  \"messageBkColor\": \"#FFF8F0\"    the message panel's background colour\n"
    "  \"messageVisible\": true         show the message panel\n"
    "  \"messageBorder\": true\n"
    "  \"fullScreen\": false            start on a black full screen\n"
    "  \"fit\": true                    scale the picture down to fit the screen, as --fit\n"
    "  A colour is \"#RRGGBB\", a basic name (black, silver, gray/grey, white, maroon, red,\n"
    "  purple, fuchsia, green, lime, olive, yellow, navy, blue, teal, aqua, orange), or an\n"
    "  integer from 0 to 16777215 with red in the low byte (16711680 is blue).\n"
    "Animations:\n"
    "  \"strips\": [{\"image\": \"sparkle.bmp\", \"frameWidth\": 24, \"frameDelay\": 120,\n"
    "              \"transparent\": true, \"flipV\": false, \"flipH\": false, \"flash\": 0,\n"
    "              \"speedH\": 0, \"speedV\": 0}]\n"
    "                                 image: a BMP of frames side by side, frameWidth pixels\n"
    "                                 each; the rest are the defaults of its effects; the\n"
    "                                 card's short names pW, pD, pT, pFV, pFH, pF, pSH, pSV\n"
    "                                 are accepted too\n"
    "  \"effects\": [{\"strip\": 0, \"x\": 40, \"y\": 50, \"delay\": 120, \"transparent\": true,\n"
    "               \"flipV\": false, \"flipH\": false, \"flash\": 2, \"speedH\": 4, \"speedV\": 0}]\n"
    "                                 a strip shown at (x, y) on the picture: delay in ms\n"
    "                                 between frames (0 to 5000); flash 0 none, 1 blink\n"
    "                                 starting hidden, 2 blink starting shown; speeds -99 to\n"
    "                                 99, the frame scrolling through its own box; when\n"
    "                                 transparent, the colour of each frame's top left pixel\n"
    "                                 is see-through; a strip that no effect shows is left\n"
    "                                 out of the card\n";

struct MakeOptions {
  std::string manifest;
  std::string output;
  std::string player;
  platform::Size screen = kCommonScreens.front();
  bool fit = false;
};

// "WxH", each side from 1 to 32767.
bool ParseScreen(const std::string& text, platform::Size& screen) {
  const char* end = text.data() + text.size();
  auto [afterWidth, widthFailure] = std::from_chars(text.data(), end, screen.width);
  if (widthFailure != std::errc() || afterWidth == end || (*afterWidth != 'x' && *afterWidth != 'X')) {
    return false;
  }
  auto [afterHeight, heightFailure] = std::from_chars(afterWidth + 1, end, screen.height);
  return heightFailure == std::errc() && afterHeight == end && screen.width >= 1 && screen.width <= 32767 &&
         screen.height >= 1 && screen.height <= 32767;
}

bool ParseArguments(const Arguments& arguments, MakeOptions& options, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-o" || argument == "--player" || argument == "--screen") {
      if (i + 1 == arguments.size()) {
        error = argument + (argument == "--screen" ? " needs a size such as 1280x720" : " needs a file name");
        return false;
      }
      const std::string& value = arguments[++i];
      if (argument == "--screen" && !ParseScreen(value, options.screen)) {
        error = "--screen needs a size such as 1280x720, not \"" + value + "\"";
        return false;
      }
      if (argument == "-o") options.output = value;
      if (argument == "--player") options.player = value;
    } else if (argument == "--fit") {
      options.fit = true;
    } else if (argument.starts_with("-") || !options.manifest.empty()) {
      error = "unexpected argument \"" + argument + "\"";
      return false;
    } else {
      options.manifest = argument;
    }
  }
  if (options.manifest.empty() || options.output.empty()) {
    error = "make needs a manifest and -o OUT";
    return false;
  }
  return true;
}

bool ReadMedium(const std::string& key, const std::string& path, document::Bytes& bytes,
                std::string& error) {
  if (document::ReadWholeFile(path, bytes) == document::FileReadResult::Read) return true;
  error = key + " file \"" + path + "\" cannot be read";
  return false;
}

// A JPEG stored turned, as cameras store photos taken upright, is turned the right way up:
// the player does not read the Exif orientation.
bool TurnUpright(const std::string& key, const std::string& path, document::Bytes& file, std::ostream& err,
                 std::string& error) {
  const int orientation = ExifOrientation(file);
  if (orientation == 1) return true;
  UprightJpeg upright;
  if (!TurnJpegUpright(file, orientation, upright, error)) {
    error = key + " file \"" + path + "\" " + error;
    return false;
  }
  file = std::move(upright.file);
  err << "vellumio-card: note: " << key << " \"" << path << "\" was stored turned (Exif orientation "
      << orientation << "); it was turned upright "
      << (upright.lossless ? "without loss" : "by decoding and encoding it again at high quality") << "\n";
  return true;
}

// Turns a picture file into a payload; a JPEG without a JFIF header gets one.
bool PictureFromFile(const std::string& key, const std::string& path, document::Bytes& payload,
                     std::ostream& err, std::string& error) {
  document::Bytes file;
  if (!ReadMedium(key, path, file, error)) return false;
  if (IsJpeg(file) && !TurnUpright(key, path, file, err, error)) return false;
  if (IsJpeg(file) && !StartsWithJfif(file)) {
    file = InsertJfifSegment(file);
    err << "vellumio-card: note: " << key << " \"" << path
        << "\" has no JFIF header; one was inserted so that players find the JPEG\n";
  }
  if (!PicturePayload(file, payload, error)) {
    error = key + " file \"" + path + "\" " + error;
    return false;
  }
  return true;
}

bool Windows1252Text(const std::string& key, const std::string& utf8, document::Bytes& text,
                     std::string& error) {
  std::optional<std::string> converted = Utf8ToWindows1252(utf8);
  if (!converted) {
    error = "manifest key \"" + key + "\" holds a character that Windows-1252 cannot hold";
    return false;
  }
  text = std::move(*converted);
  return true;
}

bool ApplyMedia(const Manifest& manifest, document::CardDocument& card, std::ostream& err,
                std::string& error) {
  if (manifest.picture) {
    document::Bytes payload;
    if (!PictureFromFile("picture", *manifest.picture, payload, err, error)) return false;
    card.SetpPicture(payload);
    if (card.Picture().GetOrigin() == document::CardPicture::Origin::Blank) {
      error = "picture file \"" + *manifest.picture + "\" cannot be decoded";
      return false;
    }
  }
  if (manifest.about) {
    document::Bytes payload;
    if (!PictureFromFile("about", *manifest.about, payload, err, error)) return false;
    card.SetpAboutScrn(payload);
    if (card.AboutPicture().GetOrigin() == document::CardPicture::Origin::None) {
      error = "about file \"" + *manifest.about + "\" cannot be decoded";
      return false;
    }
  }
  if (manifest.sound) {
    std::optional<uint8_t> type = SoundTypeOfPath(*manifest.sound);
    if (!type) {
      error = "sound file \"" + *manifest.sound + "\" must end in .mid, .midi, .wav, .mp3 or .wma";
      return false;
    }
    document::Bytes sound;
    if (!ReadMedium("sound", *manifest.sound, sound, error)) return false;
    card.SetpSoundType(*type);
    card.SetpSound(document::PackPayload(sound));
  }
  if (manifest.cursor) {
    if (!IsCursorPath(*manifest.cursor)) {
      error = "cursor file \"" + *manifest.cursor + "\" must end in .cur or .ani";
      return false;
    }
    document::Bytes cursor;
    if (!ReadMedium("cursor", *manifest.cursor, cursor, error)) return false;
    if (cursor.empty()) {
      error = "cursor file \"" + *manifest.cursor + "\" is empty";
      return false;
    }
    card.SetpCursor(document::PackPayload(cursor));
  }
  return true;
}

bool ReadCardIcon(const std::string& path, std::vector<IconFileImage>& images, std::string& error) {
  document::Bytes file;
  if (!ReadMedium("icon", path, file, error)) return false;
  std::string why;
  if (!ReadIconFile(file, images, why)) {
    error = "icon file \"" + path + "\" is not an icon file: " + why;
    return false;
  }
  return true;
}

// The player part of the card: the player with any card, signature and card icon it had taken
// off, and the manifest's icon put in.
bool PreparePlayer(const MakeOptions& options, const std::vector<IconFileImage>& icon, document::Bytes& image,
                   std::ostream& err, std::string& error) {
  document::Bytes player;
  if (document::ReadWholeFile(options.player, player) != document::FileReadResult::Read) {
    error = "player \"" + options.player + "\" cannot be read";
    return false;
  }
  std::string_view playerPart = document::PlayerPartOf(player);
  if (playerPart.size() < player.size()) {
    err << "vellumio-card: note: the card on \"" << options.player << "\" was cut off\n";
  }
  image = document::Bytes(playerPart);
  if (document::RemoveSignature(image)) {
    err << "vellumio-card: note: the player's signature was removed; it cannot cover the card\n";
  }
  RemoveCardIcon(image);
  std::string why;
  if (!icon.empty() && !PutCardIcon(image, icon, why)) {
    error = "player \"" + options.player + "\" cannot take the card's icon: " + why;
    return false;
  }
  return true;
}

bool ApplySettings(const Manifest& manifest, document::CardDocument& card, std::string& error) {
  if (manifest.message) {
    document::Bytes message;
    if (!Windows1252Text("message", *manifest.message, message, error)) return false;
    card.SetMessageText(message);
  }
  if (manifest.link) {
    document::Bytes link;
    if (!Windows1252Text("link", *manifest.link, link, error)) return false;
    if (link.size() > platform::kMaxWebAddressLength) {
      error = "manifest key \"link\" is " + std::to_string(link.size()) +
              " characters long; the player opens links of at most " +
              std::to_string(platform::kMaxWebAddressLength);
      return false;
    }
    card.SetpLink(link);
  }
  if (manifest.frameStyle) card.ApplyFrameStyle(*manifest.frameStyle);
  if (manifest.size) card.SetpSize(*manifest.size);
  if (manifest.color) card.SetpColor(*manifest.color);
  if (manifest.shade) card.SetpShade(*manifest.shade);
  if (manifest.split) card.SetpSplit(*manifest.split);
  if (manifest.swapColor) card.SetpSwapColor(*manifest.swapColor);
  if (manifest.bands) {
    for (size_t i = 0; i < manifest.bands->size(); ++i) {
      const ManifestBand& band = (*manifest.bands)[i];
      card.SetBand(i, {band.inner, band.outer, band.width});
    }
  }
  if (manifest.linkColor) card.SetpLinkColor(*manifest.linkColor);
  if (manifest.messageVisible) card.SetpMessageVisible(*manifest.messageVisible);
  if (manifest.messageColor) card.SetpMessageColor(*manifest.messageColor);
  if (manifest.messageBkColor) card.SetpMessageBkColor(*manifest.messageBkColor);
  if (manifest.messageBorder) card.SetpMessageBorder(*manifest.messageBorder);
  if (manifest.fullScreen) card.SetFullScreen(*manifest.fullScreen);
  return true;
}

bool AddStrip(const ManifestStrip& strip, animation::TSAG& group, std::string& error) {
  document::Bytes file;
  if (!ReadMedium("strip image", strip.image, file, error)) return false;
  gfx::Bitmap image;
  std::string why;
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image, why)) {
    error = "strip image \"" + strip.image + "\" is not a BMP file: " + why;
    return false;
  }
  if (image.Width() < strip.pW) {
    error = "strip image \"" + strip.image + "\" is narrower than its frame width pW";
    return false;
  }
  animation::TSAN* made = group.NewStrip();
  made->SetpI(document::PackPayload(file));
  if (made->Image().Width() != image.Width() || made->Image().Height() != image.Height()) {
    error = "strip image \"" + strip.image + "\" does not fit beside the strips before it";
    return false;
  }
  made->SetpW(strip.pW);
  if (strip.pD) made->SetpD(*strip.pD);
  if (strip.pT) made->SetpT(*strip.pT);
  if (strip.pFV) made->SetpFV(*strip.pFV);
  if (strip.pFH) made->SetpFH(*strip.pFH);
  if (strip.pF) made->SetpF(*strip.pF);
  if (strip.pSH) made->SetpSH(*strip.pSH);
  if (strip.pSV) made->SetpSV(*strip.pSV);
  return true;
}

// The manifest's limits keep within the group's tables, so every strip and effect finds room.
bool ApplyAnimations(const Manifest& manifest, animation::TSAG& group, std::string& error) {
  if (manifest.strips) {
    for (const ManifestStrip& strip : *manifest.strips) {
      if (!AddStrip(strip, group, error)) return false;
    }
  }
  if (manifest.effects) {
    for (const ManifestEffect& effect : *manifest.effects) {
      animation::TEffectRecord record;
      record.StripIndex = effect.strip;
      record.X = effect.x;
      record.Y = effect.y;
      record.Transparent = effect.transparent;
      record.FlipV = effect.flipV;
      record.FlipH = effect.flipH;
      record.Delay = effect.delay;
      record.Flash = effect.flash;
      record.SpeedH = effect.speedH;
      record.SpeedV = effect.speedV;
      group.Effect(group.AddEffect(record)).Active = true;
    }
  }
  return true;
}

}  // namespace

int RunMake(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (WantsHelp(arguments)) {
    out << kUsage;
    return 0;
  }
  MakeOptions options;
  std::string error;
  if (!ParseArguments(arguments, options, error)) return Failure(err, error + "\n\n" + kUsage);

  std::string manifestText;
  if (document::ReadWholeFile(options.manifest, manifestText) != document::FileReadResult::Read) {
    return Failure(err, "manifest \"" + options.manifest + "\" cannot be read");
  }
  Manifest manifest;
  std::string folder = std::filesystem::path(options.manifest).parent_path().string();
  if (!ParseManifest(manifestText, folder, manifest, error)) return Failure(err, error);

  ToolAnimations animations;
  document::CardDocument card(nullptr, &animations.Group());
  card.ResetCard();
  if (!ApplyMedia(manifest, card, err, error) || !ApplySettings(manifest, card, error) ||
      !ApplyAnimations(manifest, animations.Group(), error)) {
    return Failure(err, error);
  }
  if (options.fit || manifest.fit.value_or(false)) {
    if (!FitCardToScreen(card, animations.Group(), options.screen, err, error)) return Failure(err, error);
  } else if (platform::Size window = CardWindowSizeOf(card); !FitsOn(window, options.screen)) {
    err << "vellumio-card: note: the card window is " << SizeText(window) << ", larger than a "
        << SizeText(options.screen) << " screen, which shows only part of it; --fit (or \"fit\": true) "
        << "scales the picture down\n";
  }

  std::vector<IconFileImage> icon;
  if (manifest.icon && !ReadCardIcon(*manifest.icon, icon, error)) return Failure(err, error);
  if (manifest.icon && options.player.empty()) {
    err << "vellumio-card: note: the icon is left out: a bare card block (no --player) has none\n";
  }
  document::MemoryStream file;
  if (!options.player.empty() && !PreparePlayer(options, icon, file.Data(), err, error)) return Failure(err, error);
  if (!document::WriteCardBlock(card, file)) return Failure(err, card.ErrorText());
  if (!document::ReplaceFileWith(options.output, file.Data(), error)) {
    return Failure(err, "\"" + options.output + "\" cannot be written: " + error);
  }
  const platform::Size window = CardWindowSizeOf(card);
  out << "made " << options.output << " (" << file.Size() << " bytes), card window " << SizeText(window) << "\n";
  return 0;
}

}  // namespace tools
