/*
 * Builds a card file from a manifest and the bytes of the files it names. MakeCard parses the
 * manifest, fills a card document and an animation group from it, scales the picture if asked, and
 * writes the card block, behind a prepared player when one is given. A Maker carries the source,
 * the notes and the optional store of packed media through these steps. Each step returns false
 * with the error text set, which ends the making, while notes only add to the result. The
 * remaining functions list the files a manifest names and check a finished card file.
 */
#include "tools/making/card_maker.h"

#include "platform/shell_open.h"

#include <set>

#include "base/windows_1252.h"
#include "document/card_block.h"
#include "document/pe_signature.h"
#include "document/zip_handler.h"
#include "gfx/bmp_reader.h"
#include "platform/shell_open.h"
#include "tools/executables/card_icon.h"
#include "tools/icon_file.h"
#include "tools/making/card_media.h"
#include "tools/making/card_window.h"
#include "tools/making/manifest.h"
#include "tools/making/screen_fit.h"
#include "tools/making/tool_animations.h"
#include "tools/photos/jfif.h"
#include "tools/photos/photo_files.h"

namespace making {
namespace {

// One making of a card: the source it reads and the notes it says.
class Maker {
 public:
  // Keeps references to the source and the notes, so both must outlive the maker. The packed store
  // may be null and is not owned.
  Maker(const CardSource& source, PackedMedia* packed, std::vector<std::string>& notes)
      : source_(source), packed_(packed), notes_(notes) {}
  // The making ends with its maker: the media it did not use are let go.
  ~Maker() {
    if (packed_) packed_->EndMaking();
  }

  // Gives the name to use in notes and errors; looking up bytes still takes the manifest's own
  // name.
  const std::string& Shown(const std::string& name) const {
    auto shown = source_.shownNames.find(name);
    return shown == source_.shownNames.end() ? name : shown->second;
  }

  // Finds a file by the exact name in the manifest, so "star.bmp" does not match "media/star.bmp".
  // The caller gets a copy it may change, since the source stays as it was; on failure bytes is
  // left untouched.
  bool ReadMedium(const std::string& key, const std::string& name, document::Bytes& bytes,
                  std::string& error) const {
    auto file = source_.files.find(name);
    if (file != source_.files.end()) {
      bytes = file->second;
      return true;
    }
    error = key + " file \"" + Shown(name) + "\" cannot be read";
    return false;
  }

  void Note(std::string note) { notes_.push_back(std::move(note)); }
  // Goes through the shared store when there is one, so that media packed by an earlier making can
  // serve again; without it the bytes are packed afresh.
  document::Bytes Pack(std::string_view bytes) const {
    return packed_ ? packed_->Pack(bytes) : document::PackPayload(bytes);
  }

  bool ApplyMedia(const Manifest& manifest, document::CardDocument& card, std::string& error);
  bool ApplyAnimations(const Manifest& manifest, animation::TSAG& group, std::string& error) const;
  bool ReadCardIcon(const std::string& name, std::vector<tools::IconFileImage>& images,
                    std::string& error) const;
  bool PreparePlayer(const MakeOptions& options, const std::vector<tools::IconFileImage>& icon,
                     document::Bytes& image, std::string& error);

 private:
  bool TurnUpright(const std::string& key, const std::string& name, document::Bytes& file, std::string& error);
  bool PictureFromFile(const std::string& key, const std::string& name, document::Bytes& payload,
                       std::string& error);
  bool AddStrip(const ManifestStrip& strip, animation::TSAG& group, std::string& error) const;

  const CardSource& source_;
  PackedMedia* packed_;
  std::vector<std::string>& notes_;
};

// A JPEG stored turned, as cameras store photos taken upright, is turned the right way up:
// the player does not read the Exif orientation.
bool Maker::TurnUpright(const std::string& key, const std::string& name, document::Bytes& file,
                        std::string& error) {
  const int orientation = tools::ExifOrientation(file);
  if (orientation == 1) return true;
  tools::UprightJpeg upright;
  // The error comes back as a bare reason, and the next line puts the key and file name in front
  // of it. The same pattern is used for the other picture steps.
  if (!tools::TurnJpegUpright(file, orientation, upright, error)) {
    error = key + " file \"" + Shown(name) + "\" " + error;
    return false;
  }
  file = std::move(upright.file);
  Note(key + " \"" + Shown(name) + "\" was stored turned (Exif orientation " + std::to_string(orientation) +
       "); it was turned upright " +
       (upright.lossless ? "without loss" : "by decoding and encoding it again at high quality"));
  return true;
}

// Turns a picture file into a payload; a JPEG without a JFIF header gets one.
bool Maker::PictureFromFile(const std::string& key, const std::string& name, document::Bytes& payload,
                            std::string& error) {
  document::Bytes file;
  if (!ReadMedium(key, name, file, error)) return false;
  // The size is checked before anything decodes the picture, so one that is too large is refused
  // early.
  if (!PictureSizeAllowed(file, error)) {
    error = key + " file \"" + Shown(name) + "\" " + error;
    return false;
  }
  if (tools::IsJpeg(file) && !TurnUpright(key, name, file, error)) return false;
  // Tested after turning, because turning may have replaced the file's bytes and it is the final
  // bytes that need the header.
  if (tools::IsJpeg(file) && !tools::StartsWithJfif(file)) {
    file = tools::InsertJfifSegment(file);
    Note(key + " \"" + Shown(name) + "\" has no JFIF header; one was inserted so that players find the JPEG");
  }
  if (!PicturePayload(file, payload, error, packed_)) {
    error = key + " file \"" + Shown(name) + "\" " + error;
    return false;
  }
  return true;
}

bool Maker::ApplyMedia(const Manifest& manifest, document::CardDocument& card, std::string& error) {
  if (manifest.picture) {
    document::Bytes payload;
    if (!PictureFromFile("picture", *manifest.picture, payload, error)) return false;
    card.SetpPicture(payload);
    // Setting the payload reports no failure itself; the origin afterwards tells whether a picture
    // came out of it. For the main picture that sign is Blank, for the about picture below it is
    // None.
    if (card.Picture().GetOrigin() == document::CardPicture::Origin::Blank) {
      error = "picture file \"" + Shown(*manifest.picture) + "\" cannot be decoded";
      return false;
    }
  }
  if (manifest.about) {
    document::Bytes payload;
    if (!PictureFromFile("about", *manifest.about, payload, error)) return false;
    card.SetpAboutScrn(payload);
    if (card.AboutPicture().GetOrigin() == document::CardPicture::Origin::None) {
      error = "about file \"" + Shown(*manifest.about) + "\" cannot be decoded";
      return false;
    }
  }
  if (manifest.sound) {
    // The type comes from the end of the file name alone, not from the sound's bytes, and a name
    // with another ending is refused before the file is read.
    std::optional<uint8_t> type = SoundTypeOfPath(*manifest.sound);
    if (!type) {
      error = "sound file \"" + Shown(*manifest.sound) + "\" must end in .mid, .midi, .wav, .mp3 or .wma";
      return false;
    }
    document::Bytes sound;
    if (!ReadMedium("sound", *manifest.sound, sound, error)) return false;
    card.SetpSoundType(*type);
    card.SetpSound(Pack(sound));
  }
  if (manifest.cursor) {
    if (!IsCursorPath(*manifest.cursor)) {
      error = "cursor file \"" + Shown(*manifest.cursor) + "\" must end in .cur or .ani";
      return false;
    }
    document::Bytes cursor;
    if (!ReadMedium("cursor", *manifest.cursor, cursor, error)) return false;
    // An empty file gets its own message here, ahead of the test of its contents.
    if (cursor.empty()) {
      error = "cursor file \"" + Shown(*manifest.cursor) + "\" is empty";
      return false;
    }
    if (!IsCursorFile(cursor)) {
      error = "cursor file \"" + Shown(*manifest.cursor) + "\" is not a cursor the player can load";
      return false;
    }
    card.SetpCursor(Pack(cursor));
  }
  return true;
}

// The reader's reason is collected in a separate string, so error is set only once the whole
// sentence can be built.
bool Maker::ReadCardIcon(const std::string& name, std::vector<tools::IconFileImage>& images,
                         std::string& error) const {
  document::Bytes file;
  if (!ReadMedium("icon", name, file, error)) return false;
  std::string why;
  if (!tools::ReadIconFile(file, images, why)) {
    error = "icon file \"" + Shown(name) + "\" is not an icon file: " + why;
    return false;
  }
  return true;
}

// The player part of the card: the player with any card, signature and card icon it had taken
// off, and the manifest's icon put in.
bool Maker::PreparePlayer(const MakeOptions& options, const std::vector<tools::IconFileImage>& icon,
                          document::Bytes& image, std::string& error) {
  // A view into options.player, not a copy. If it is shorter than the player's bytes, a card
  // followed the player part: of 500 bytes with a part of 300, the last 200 are dropped and a note
  // says so.
  std::string_view playerPart = document::PlayerPartOf(options.player);
  if (playerPart.size() < options.player.size()) Note("the card on \"" + options.playerName + "\" was cut off");
  image = document::Bytes(playerPart);
  // The signature covers the player's bytes as they were, and both the icon and the card block
  // change the file, so it could no longer be valid.
  if (document::RemoveSignature(image)) Note("the player's signature was removed; it cannot cover the card");
  // Runs even when the manifest has no icon, so that the icon of an earlier card does not stay on
  // the new one.
  tools::RemoveCardIcon(image);
  std::string why;
  if (!icon.empty() && !tools::PutCardIcon(image, icon, why)) {
    error = "player \"" + options.playerName + "\" cannot take the card's icon: " + why;
    return false;
  }
  return true;
}

// Converts the manifest's UTF-8 into the card's character set. One character outside Windows-1252
// fails the whole text, and none is replaced; key serves only to name the culprit in the error.
bool Windows1252Text(const std::string& key, const std::string& utf8, document::Bytes& text, std::string& error) {
  std::optional<std::string> converted = base::Utf8ToWindows1252(utf8);
  if (!converted) {
    error = "manifest key \"" + key + "\" holds a character that Windows-1252 cannot hold";
    return false;
  }
  text = std::move(*converted);
  return true;
}

// Carries over only the settings the manifest gives; an absent one keeps the value the card
// already has, which in MakeCard is what ResetCard left.
bool ApplySettings(const Manifest& manifest, document::CardDocument& card, std::string& error) {
  if (manifest.message) {
    document::Bytes message;
    if (!Windows1252Text("message", *manifest.message, message, error)) return false;
    card.SetMessageText(message);
  }
  if (manifest.link) {
    document::Bytes link;
    if (!Windows1252Text("link", *manifest.link, link, error)) return false;
    // Measured after conversion, when each character is one byte: an "é" takes two bytes in UTF-8
    // but counts as one here, so the number in the error really is characters.
    if (link.size() > platform::kMaxWebAddressLength) {
      error = "manifest key \"link\" is " + std::to_string(link.size()) +
              " characters long; the player opens links of at most " +
              std::to_string(platform::kMaxWebAddressLength);
      return false;
    }
    card.SetpLink(link);
  }
  // Comes before the single frame settings, so that a size, color or band given in the manifest
  // has the last word over the style.
  if (manifest.frameStyle) card.ApplyFrameStyle(*manifest.frameStyle);
  if (manifest.size) card.SetpSize(*manifest.size);
  if (manifest.color) card.SetpColor(*manifest.color);
  if (manifest.shade) card.SetpShade(*manifest.shade);
  if (manifest.split) card.SetpSplit(*manifest.split);
  if (manifest.swapColor) card.SetpSwapColor(*manifest.swapColor);
  if (manifest.bands) {
    for (size_t i = 0; i < manifest.bands->size(); ++i) {
      const ManifestBand& band = (*manifest.bands)[i];
      // A band's place in the manifest's list is its index on the card.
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

// Adds one strip to the group. On failure a half-made strip may stay behind, so the caller must
// give up the whole group, as MakeCard does.
bool Maker::AddStrip(const ManifestStrip& strip, animation::TSAG& group, std::string& error) const {
  document::Bytes file;
  if (!ReadMedium("strip image", strip.image, file, error)) return false;
  gfx::Bitmap image;
  std::string why;
  // The file is decoded here on its own first, which gives a clear reason for a bad BMP and the
  // true size to compare with later.
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image, why)) {
    error = "strip image \"" + Shown(strip.image) + "\" is not a BMP file: " + why;
    return false;
  }
  // The image must hold at least one full frame: with pW 50 an image 40 wide is refused, and one
  // exactly 50 wide passes.
  if (image.Width() < strip.pW) {
    error = "strip image \"" + Shown(strip.image) + "\" is narrower than its frame width pW";
    return false;
  }
  animation::TSAN* made = group.NewStrip();
  made->SetpI(Pack(file));
  // SetpI returns no result, so the strip's image is compared with the size decoded above; a
  // difference means the group did not take it in.
  if (made->Image().Width() != image.Width() || made->Image().Height() != image.Height()) {
    error = "strip image \"" + Shown(strip.image) + "\" does not fit beside the strips before it";
    return false;
  }
  made->SetpW(strip.pW);
  // From here on only values present in the manifest are set; the others stay as NewStrip made
  // them.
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
bool Maker::ApplyAnimations(const Manifest& manifest, animation::TSAG& group, std::string& error) const {
  // Strips go in before effects, because an effect refers to its strip by index.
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
      // AddEffect returns the new effect's index, and Active is switched on in the group's own
      // entry rather than in the local record.
      group.Effect(group.AddEffect(record)).Active = true;
    }
  }
  return true;
}

}  // namespace

bool MakeCard(const CardSource& source, const MakeOptions& options, MadeCard& made, std::string& error) {
  // Clears what an earlier making left in made. It must come before the maker is built, which then
  // writes its notes straight into made.notes, so they survive a later failure.
  made = {};
  Manifest manifest;
  if (!ParseManifest(source.manifest, manifest, error)) return false;
  Maker maker(source, options.packed, made.notes);
  ToolAnimations animations;
  // The card works on the group inside animations, so animations is declared first and is
  // destroyed after the card.
  document::CardDocument card(nullptr, &animations.Group());
  card.ResetCard();
  // The steps run from left to right and stop at the first failure, whose text stays in error.
  if (!maker.ApplyMedia(manifest, card, error) || !ApplySettings(manifest, card, error) ||
      !maker.ApplyAnimations(manifest, animations.Group(), error)) {
    return false;
  }
  const gfx::Bitmap& picture = card.Picture().Image();
  // Source size and card size start out equal; only the fitting below is given made.fit to change.
  made.fit = {{picture.Width(), picture.Height()}, {picture.Width(), picture.Height()}};
  // Either the option or the manifest can ask for fitting; a manifest that says false does not
  // override the option.
  if (options.fit || manifest.fit.value_or(false)) {
    std::string note;
    if (!FitCardToScreen(card, animations.Group(), options.screen, made.fit, note, error)) return false;
    if (!note.empty()) maker.Note(note);
  } else if (platform::Size window = CardWindowSizeOf(card); !FitsOn(window, options.screen)) {
    maker.Note("the card window is " + SizeText(window) + ", larger than a " + SizeText(options.screen) +
               " screen, which shows only part of it; --fit (or \"fit\": true) scales the picture down");
  }

  std::vector<tools::IconFileImage> icon;
  // The icon is read even when there is no player to put it in, so a missing or broken icon file
  // fails the making either way.
  if (manifest.icon && !maker.ReadCardIcon(*manifest.icon, icon, error)) return false;
  if (manifest.icon && options.player.empty()) {
    maker.Note("the icon is left out: a bare card block (no --player) has none");
  }
  document::MemoryStream file;
  // The player part goes into the stream's own buffer first, and the card block is written after
  // it. With no player the buffer starts empty and the file is the bare block.
  if (!options.player.empty() && !maker.PreparePlayer(options, icon, file.Data(), error)) return false;
  if (!document::WriteCardBlock(card, file)) {
    error = card.ErrorText();
    return false;
  }
  made.file = std::move(file.Data());
  // Worked out from the finished card, so after fitting it is the size of the scaled window.
  made.window = CardWindowSizeOf(card);
  // Called only when the making succeeded. The card and the group are locals of this function, so
  // the callee must not keep references to them.
  if (options.inspect) options.inspect(card, animations.Group());
  return true;
}

std::vector<std::string> FilesNamedBy(const std::string& manifestText) {
  Manifest manifest;
  std::string error;
  if (!ParseManifest(manifestText, manifest, error)) return {};
  // The set drops repeats and sorts the names: a file used as both picture and about, or by
  // several strips, is listed once.
  std::set<std::string> names;
  for (const std::optional<std::string>* medium :
       {&manifest.picture, &manifest.about, &manifest.sound, &manifest.cursor, &manifest.icon}) {
    if (*medium) names.insert(**medium);
  }
  if (manifest.strips) {
    for (const ManifestStrip& strip : *manifest.strips) names.insert(strip.image);
  }
  return {names.begin(), names.end()};
}

// Loads the file and passes the loaded card and group to the CheckCard that takes them. When
// loading fails, check is left as the caller gave it.
bool CheckCard(const std::string& cardFile, CardCheck& check, std::string& error) {
  ToolCard loaded;
  if (!loaded.Load(cardFile, error)) return false;
  check = CheckCard(loaded.Card(), loaded.Group());
  return true;
}

}  // namespace making
