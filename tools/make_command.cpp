// vellumio-card make: a card from a JSON manifest and its media files.
#include <filesystem>

#include "document/card_block.h"
#include "document/card_file.h"
#include "document/pe_signature.h"
#include "document/zip_handler.h"
#include "gfx/bmp_reader.h"
#include "tools/card_media.h"
#include "tools/commands.h"
#include "tools/jfif.h"
#include "tools/manifest.h"
#include "tools/tool_animations.h"
#include "tools/windows_1252.h"

namespace tools {
namespace {

// Goes to out with exit code 0 when help is asked for, and to err after the message when the
// arguments are wrong. Later failures print their own message without it.
constexpr char kUsage[] =
    "usage: vellumio-card make MANIFEST.json -o OUT [--player FILE]\n"
    "\n"
    "Builds a card from a JSON manifest. Without --player OUT is a bare card block; with it,\n"
    "OUT is that player followed by the card (a card already on the player is cut off first).\n"
    "\n"
    "Manifest keys (paths are relative to the manifest):\n"
    "  picture, about     a BMP or JPEG file\n"
    "  sound              a .mid/.midi, .wav, .mp3 or .wma file\n"
    "  cursor             a .cur or .ani file\n"
    "  message, link      texts\n"
    "  frameStyle         a frame style name, or explicitly: size (0-75), color, shade (0-100),\n"
    "                     split (0-255), swapColor\n"
    "  bands              a list of {\"inner\": colour, \"outer\": colour, \"width\": 0-255}\n"
    "  linkColor, messageColor, messageBkColor   colours: 0 to 0xFFFFFF, red in the low byte\n"
    "  messageVisible, messageBorder, fullScreen   true or false\n"
    "  strips             a list of {\"image\": BMP file of frames side by side, \"pW\": frame\n"
    "                     width} with optional defaults pD, pT, pFV, pFH, pF, pSH, pSV\n"
    "  effects            a list of {\"strip\": index into strips} with optional x, y,\n"
    "                     transparent, flipV, flipH, delay (ms), flash (0-2), speedH, speedV;\n"
    "                     a strip that no effect shows is left out of the card\n";

// An empty string means the argument was not given. Without a player the result is a bare card
// block.
struct MakeOptions {
  std::string manifest;
  std::string output;
  std::string player;
};

// Options and manifest may come in any order, and a repeated option keeps its last value. The word
// after -o or --player is taken as the file name even if it begins with a dash.
bool ParseArguments(const Arguments& arguments, MakeOptions& options, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-o" || argument == "--player") {
      if (i + 1 == arguments.size()) {
        error = argument + " needs a file name";
        return false;
      }
      (argument == "-o" ? options.output : options.player) = arguments[++i];
    } else if (argument.starts_with("-") || !options.manifest.empty()) {
      // Reached for an unknown option as well as for a second manifest.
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

// The key serves only to name the medium in the message; nothing here looks at the contents.
bool ReadMedium(const std::string& key, const std::string& path, document::Bytes& bytes,
                std::string& error) {
  if (document::ReadWholeFile(path, bytes) == document::FileReadResult::Read) return true;
  error = key + " file \"" + path + "\" cannot be read";
  return false;
}

// Turns a picture file into a payload; a JPEG without a JFIF header gets one.
bool PictureFromFile(const std::string& key, const std::string& path, document::Bytes& payload,
                     std::ostream& err, std::string& error) {
  document::Bytes file;
  if (!ReadMedium(key, path, file, error)) return false;
  // Has to happen before the payload is made, since the payload is built from these bytes. The
  // user's file on disk is not changed.
  if (IsJpeg(file) && !StartsWithJfif(file)) {
    file = InsertJfifSegment(file);
    err << "vellumio-card: note: " << key << " \"" << path
        << "\" has no JFIF header; one was inserted so that players find the JPEG\n";
  }
  if (!PicturePayload(file, payload, error)) {
    // PicturePayload leaves the end of a sentence in error, and the file's name is put in front of
    // it.
    error = key + " file \"" + path + "\" " + error;
    return false;
  }
  return true;
}

// Refuses the whole text when one character has no place in Windows-1252, rather than replacing
// it. On failure text is left as it was.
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

// Media that the manifest does not name leave the card as ResetCard made it. A failure can leave
// the card half filled, so the caller must give it up, as RunMake does.
bool ApplyMedia(const Manifest& manifest, document::CardDocument& card, std::ostream& err,
                std::string& error) {
  if (manifest.picture) {
    document::Bytes payload;
    if (!PictureFromFile("picture", *manifest.picture, payload, err, error)) return false;
    card.SetpPicture(payload);
    // The setter's call reports nothing, so the origin shows whether the payload was decoded. Here
    // a failed picture shows as Blank, while the about picture below shows as None.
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
    // The file's ending alone decides the type. It is looked at before reading, so a wrong ending
    // is reported even if the file is missing.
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

// Only keys present in the manifest are set, so the others keep the values the card already has.
// Text conversion is the one step that can fail.
bool ApplySettings(const Manifest& manifest, document::CardDocument& card, std::string& error) {
  if (manifest.message) {
    document::Bytes message;
    if (!Windows1252Text("message", *manifest.message, message, error)) return false;
    card.SetMessageText(message);
  }
  if (manifest.link) {
    document::Bytes link;
    if (!Windows1252Text("link", *manifest.link, link, error)) return false;
    card.SetpLink(link);
  }
  // The named style goes first, so that the size, colour, shade, split and bands set after it have
  // the last word.
  if (manifest.frameStyle) card.ApplyFrameStyle(*manifest.frameStyle);
  if (manifest.size) card.SetpSize(*manifest.size);
  if (manifest.color) card.SetpColor(*manifest.color);
  if (manifest.shade) card.SetpShade(*manifest.shade);
  if (manifest.split) card.SetpSplit(*manifest.split);
  if (manifest.swapColor) card.SetpSwapColor(*manifest.swapColor);
  if (manifest.bands) {
    // Bands are set by their position in the list; those past its end are not touched here.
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
  // Decoded here to get a reason for the message and the true measures for the checks below. The
  // group is given the packed file, not this bitmap.
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image, why)) {
    error = "strip image \"" + strip.image + "\" is not a BMP file: " + why;
    return false;
  }
  // A strip holds its frames side by side, so it must be at least one frame wide: an image 120
  // wide with pW 40 has three frames.
  if (image.Width() < strip.pW) {
    error = "strip image \"" + strip.image + "\" is narrower than its frame width pW";
    return false;
  }
  // From here on the group has the strip, even if a check below fails. That does no harm only
  // because RunMake then drops the whole card.
  animation::TSAN* made = group.NewStrip();
  made->SetpI(document::PackPayload(file));
  // SetpI reports nothing here, so comparing the measures with those decoded above shows whether
  // the group took the image whole.
  if (made->Image().Width() != image.Width() || made->Image().Height() != image.Height()) {
    error = "strip image \"" + strip.image + "\" does not fit beside the strips before it";
    return false;
  }
  // The frame width is set for every strip, the fields after it only when the manifest gives them,
  // so that the strip's own defaults remain.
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
  // Strips come before effects because an effect refers to its strip by index in the manifest's
  // list. The strips are therefore added in list order, to a group that must be empty at the
  // start.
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
      // AddEffect returns the index of the new effect, through which the group's own entry is
      // switched on.
      group.Effect(group.AddEffect(record)).Active = true;
    }
  }
  return true;
}

}  // namespace

// Builds the whole output in memory and writes it in the last step, so a bad manifest, medium or
// player leaves an existing output file as it was.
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
  // Media paths are resolved against this folder: "cards/a.json" gives "cards", and a bare
  // "a.json" gives an empty string.
  std::string folder = std::filesystem::path(options.manifest).parent_path().string();
  if (!ParseManifest(manifestText, folder, manifest, error)) return Failure(err, error);

  // Declared before the card, which holds a pointer to the group: locals are destroyed in reverse
  // order, so the group outlives the card.
  ToolAnimations animations;
  document::CardDocument card(nullptr, &animations.Group());
  card.ResetCard();
  // Runs the three steps in order and stops at the first that fails, so error holds that step's
  // message.
  if (!ApplyMedia(manifest, card, err, error) || !ApplySettings(manifest, card, error) ||
      !ApplyAnimations(manifest, animations.Group(), error)) {
    return Failure(err, error);
  }

  document::MemoryStream file;
  if (!options.player.empty()) {
    document::Bytes player;
    if (document::ReadWholeFile(options.player, player) != document::FileReadResult::Read) {
      return Failure(err, "player \"" + options.player + "\" cannot be read");
    }
    // This is a view into player, not a copy, so player must stay unchanged while it is used. A
    // view shorter than the file means that a card followed the player part.
    std::string_view playerPart = document::PlayerPartOf(player);
    if (playerPart.size() < player.size()) {
      err << "vellumio-card: note: the card on \"" << options.player << "\" was cut off\n";
    }
    file.Data() = document::Bytes(playerPart);
    // Works on the copy in the stream, once the old card is gone and before the new block is
    // added. The player file itself keeps its signature.
    if (document::RemoveSignature(file.Data())) {
      err << "vellumio-card: note: the player's signature was removed; it cannot cover the card\n";
    }
  }
  // Without a player the stream is still empty here, so the block becomes the whole file.
  if (!document::WriteCardBlock(card, file)) return Failure(err, card.ErrorText());
  if (!document::ReplaceFileWith(options.output, file.Data(), error)) {
    return Failure(err, "\"" + options.output + "\" cannot be written: " + error);
  }
  out << "made " << options.output << " (" << file.Size() << " bytes)\n";
  return 0;
}

}  // namespace tools
