/*
 * Makes the card held in memory as source text and media files, for the preview or for Windows,
 * zips that source and writes card pages. Make tries a manifest and keeps it only if the card
 * comes out, so a later save works from the last one that made. It also records in shown_ what
 * edits need to know about that card; opening a source leaves shown_ alone until the next Make.
 * The shell must be set before a page is asked for, and the player before saving for Windows, or
 * the call returns false with an error text.
 */
#include "designer/designer_session.h"

#include "animation/group.h"
#include "document/card_document.h"
#include "document/zlib_stream.h"
#include "page/card_page.h"
#include "tools/making/card_window.h"
#include "tools/making/card_source_reading.h"
#include "tools/making/example_source.h"
#include "tools/making/zip_archive.h"

namespace designer {
namespace {

constexpr uint8_t kMidi = document::kMidi, kWma = document::kWma;

// What the preview shows beside the card, read from the card as the making left it.
void Inspect(const document::CardDocument& card, const animation::TSAG& group, Preview& preview) {
  preview.findings = making::CheckCard(card, group).findings;
  if (card.HasSound() && (card.pSoundType() == kMidi || card.pSoundType() == kWma)) {
    preview.notes.push_back(
        "The card keeps its MIDI or WMA sound and plays it on Windows, but the web page saved from here "
        "cannot play it: browsers do not. vellumio-card web turns it into MP3 for the page.");
  }
  // Set before the loop below, which adds it to each sprite's position to get from picture to
  // window coordinates.
  preview.pictureInset = card.FrameInset();
  making::CardSource settings;
  making::SourceOfCard(card, group, settings);
  preview.settings = std::move(settings.manifest);
  // Counts active effects only, so it can differ from the slot i: with slots 0 and 2 active, their
  // boxes get the numbers 0 and 1.
  int32_t shown = 0;
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = group.Effect(i);
    if (!effect.Active) continue;
    preview.sprites.push_back({shown++, effect.X + preview.pictureInset, effect.Y + preview.pictureInset,
                               effect.Width, effect.Height});
  }
}

// The shell with its engine's blocks left empty: the preview takes the engine the designer
// compiled once.
std::string WithoutEngine(std::string shell) {
  // Each marker ends with the tag's ">", so erasing starts at the block's first character and the
  // tags stay. The 17-character wasm marker found at 100 gives from = 117. A shell without the
  // marker or its closing tag is left as it is.
  for (std::string_view block : {"id=\"engine-script\">", "id=\"engine-wasm\">"}) {
    const size_t start = shell.find(block);
    if (start == std::string::npos) continue;
    const size_t from = start + block.size(), end = shell.find("</script>", from);
    if (end != std::string::npos) shell.erase(from, end - from);
  }
  return shell;
}

}  // namespace

void DesignerSession::SetPageShell(std::string shell) {
  shell_ = std::move(shell);
  // Built from the copy just stored: PageOf needs the full shell, PreviewPage this one.
  previewShell_ = WithoutEngine(shell_);
}

void DesignerSession::StartFromExample() { source_ = making::ExampleSource(); }

bool DesignerSession::Open(std::string_view file, std::string& error) {
  // Read into a local first, so a file that fails to load leaves the source in hand untouched.
  making::CardSource opened;
  if (!making::ReadCardSource(file, opened, error)) return false;
  source_ = std::move(opened);
  return true;
}

bool DesignerSession::MakeWith(making::MakeOptions options, making::MadeCard& made, std::string& error) const {
  // Screen and packed media are set here for every making, over whatever the caller put there. The
  // const methods can lend packed_ because it is mutable.
  options.screen = screen_;
  options.packed = &packed_;
  return making::MakeCard(source_, options, made, error);
}

bool DesignerSession::Make(const std::string& manifest, Preview& preview, std::string& error) {
  // The old text is kept for a failed making. The argument must not be Source().manifest itself,
  // as this move takes its text away before the next line copies it.
  const std::string before = std::move(source_.manifest);
  source_.manifest = manifest;
  Preview inspected;
  making::MakeOptions options;
  // Holds a reference to the local inspected, so it must not be called after this method returns.
  options.inspect = [&inspected](const document::CardDocument& card, const animation::TSAG& group) {
    Inspect(card, group, inspected);
  };
  making::MadeCard made;
  if (!MakeWith(std::move(options), made, error)) {
    // Only the manifest was changed, so putting it back restores the source; preview and shown_
    // have not been touched yet.
    source_.manifest = before;
    return false;
  }
  // Replaces the whole preview, so it has to come before the fields taken from made are filled in.
  preview = std::move(inspected);
  preview.block = std::move(made.file);
  // make's notes come first, then the designer's own.
  made.notes.insert(made.notes.end(), preview.notes.begin(), preview.notes.end());
  preview.notes = std::move(made.notes);
  preview.window = made.window;
  preview.fits = making::FitsOn(made.window, screen_);
  preview.fit = made.fit;
  // Copied only after a successful making, so edits go on from the last good card while a manifest
  // is refused.
  shown_ = {preview.settings, preview.pictureInset, preview.fit};
  return true;
}

bool DesignerSession::PageOf(const std::string& cardName, const std::string& card, std::string& page,
                             std::string& error) const {
  if (shell_.empty()) {
    error = "this designer carries no card page";
    return false;
  }
  card_page::CardPageParts parts;
  parts.cardName = cardName;
  parts.card = card;
  return card_page::MakeCardPage(shell_, parts, page, error);
}

bool DesignerSession::PreviewPage(std::string& page, std::string& error) const {
  if (previewShell_.empty()) {
    error = "this designer carries no card page";
    return false;
  }
  card_page::CardPageParts parts;
  parts.cardName = "card.exe";
  parts.packing = document::CompressionLevel::None;
  return card_page::MakeCardPage(previewShell_, parts, page, error);
}

bool DesignerSession::SaveForWindows(std::string& file, std::string& error) const {
  if (player_.empty()) {
    error = "this designer carries no player";
    return false;
  }
  // Unlike Make, this hands over the player and asks for no inspection.
  making::MakeOptions options;
  options.player = player_;
  making::MadeCard made;
  if (!MakeWith(std::move(options), made, error)) return false;
  file = std::move(made.file);
  return true;
}

bool DesignerSession::SaveSource(std::string& zip, std::string& error) const {
  std::vector<making::ArchiveEntry> entries{{"manifest.json", source_.manifest}};
  // Only the files the manifest names: those the undo history keeps stay out.
  for (const std::string& name : making::FilesNamedBy(source_.manifest)) {
    // A named file that is not at hand is left out of the zip without an error.
    if (auto file = source_.files.find(name); file != source_.files.end()) entries.emplace_back(name, file->second);
  }
  return making::WriteZipArchive(entries, zip, error);
}

}  // namespace designer
