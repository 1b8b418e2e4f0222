// The designer's WebAssembly calls: the page's script hands in bytes and values and takes
// results out, as JSON or as bytes. The card logic behind each call is DesignerSession's.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "designer/designer_session.h"
#include "designer/manifest_edits.h"
#include "document/frame_styles.h"
#include "tools/making/card_source_reading.h"

namespace {

using Json = nlohmann::json;

designer::DesignerSession& Session() {
  static designer::DesignerSession session;
  return session;
}

// The last call's result, which the script reads before its next call.
std::string& Result() {
  static std::string result;
  return result;
}

std::string Text(const char* bytes, int length) {
  return length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

int Answer(const Json& answer) {
  Result() = answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  return static_cast<int>(Result().size());
}

int Refusal(const std::string& error) { return Answer({{"ok", false}, {"error", error}}); }

Json FileNames() {
  Json names = Json::array();
  for (const auto& [name, bytes] : Session().Source().files) names.push_back(name);
  return names;
}

Json SourceAnswer() {
  return {{"ok", true}, {"manifest", Session().Source().manifest}, {"files", FileNames()}};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* designer_result() { return Result().data(); }
EMSCRIPTEN_KEEPALIVE int designer_result_size() { return static_cast<int>(Result().size()); }

EMSCRIPTEN_KEEPALIVE void designer_set_player(const char* bytes, int length) {
  Session().SetPlayer(Text(bytes, length));
}

EMSCRIPTEN_KEEPALIVE void designer_set_shell(const char* bytes, int length) {
  Session().SetPageShell(Text(bytes, length));
}

EMSCRIPTEN_KEEPALIVE void designer_put_file(const char* name, int nameLength, const char* bytes, int length) {
  Session().Source().files[Text(name, nameLength)] = Text(bytes, length);
}

// A file of the source, as bytes.
EMSCRIPTEN_KEEPALIVE int designer_file(const char* name, int nameLength) {
  const auto& files = Session().Source().files;
  const auto file = files.find(Text(name, nameLength));
  Result() = file == files.end() ? std::string() : file->second;
  return static_cast<int>(Result().size());
}

// The frame styles the "Frame style" control offers.
EMSCRIPTEN_KEEPALIVE int designer_frame_styles() {
  Json names = Json::array();
  for (const document::TFrameStyle& style : document::FrameStyles) names.push_back(style.Name);
  return Answer(names);
}

EMSCRIPTEN_KEEPALIVE int designer_example() {
  Session().StartFromExample();
  return Answer(SourceAnswer());
}

EMSCRIPTEN_KEEPALIVE int designer_open(const char* bytes, int length) {
  std::string error;
  if (!Session().Open(std::string_view(bytes, static_cast<size_t>(length > 0 ? length : 0)), error)) {
    return Refusal(error);
  }
  return Answer(SourceAnswer());
}

EMSCRIPTEN_KEEPALIVE int designer_edit(const char* manifest, int manifestLength, const char* edit, int editLength) {
  std::string edited = Text(manifest, manifestLength), error;
  if (!designer::EditManifest(edited, Text(edit, editLength), Session().Source().files, Session().Shown(), error)) {
    return Refusal(error);
  }
  return Answer({{"ok", true}, {"manifest", edited}});
}

// Makes the card for the preview: the findings and geometry as JSON, and after them in the
// result the bare card block that the preview's engine is handed.
EMSCRIPTEN_KEEPALIVE int designer_make(const char* manifest, int length, int screenWidth, int screenHeight) {
  designer::DesignerSession& session = Session();
  session.Screen() = {screenWidth, screenHeight};
  designer::Preview preview;
  std::string error;
  if (!session.Make(Text(manifest, length), preview, error)) return Refusal(error);
  Json findings = Json::array(), sprites = Json::array();
  for (const making::CardFinding& finding : preview.findings) {
    findings.push_back({{"kind", finding.kind}, {"text", finding.text}});
  }
  for (const designer::SpriteBox& box : preview.sprites) {
    sprites.push_back({{"effect", box.effect}, {"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}});
  }
  Answer({{"ok", true},
          {"notes", preview.notes},
          {"findings", findings},
          {"window", {preview.window.width, preview.window.height}},
          {"fits", preview.fits},
          {"pictureInset", preview.pictureInset},
          // Source picture pixels per card pixel, across and down: more than 1 on a fitted card.
          {"pictureScale", {static_cast<double>(preview.fit.before.width) / std::max(1, preview.fit.after.width),
                            static_cast<double>(preview.fit.before.height) / std::max(1, preview.fit.after.height)}},
          {"sprites", sprites},
          {"settings", preview.settings.empty() ? Json::object() : Json::parse(preview.settings)}});
  const size_t json = Result().size();
  Result() += preview.block;
  return static_cast<int>(json);
}

// The page every preview runs in (see DesignerSession::PreviewPage); an answer with the error
// when the designer carries no card page.
EMSCRIPTEN_KEEPALIVE int designer_preview_page() {
  std::string page, error;
  if (!Session().PreviewPage(page, error)) return Refusal(error);
  Result() = std::move(page);
  return static_cast<int>(Result().size());
}

// 1: the Windows card, 2: its card page, 3: the source as a .zip. The bytes, or an answer with
// the error (which "ok" tells apart: a saved file never starts with "{").
EMSCRIPTEN_KEEPALIVE int designer_save(const char* name, int nameLength, int kind) {
  designer::DesignerSession& session = Session();
  std::string saved, error, card;
  bool done = false;
  if (kind == 1) done = session.SaveForWindows(saved, error);
  if (kind == 2) done = session.SaveForWindows(card, error) && session.PageOf(Text(name, nameLength), card, saved, error);
  if (kind == 3) done = session.SaveSource(saved, error);
  if (!done) return Refusal(error.empty() ? "nothing to save" : error);
  Result() = std::move(saved);
  return static_cast<int>(Result().size());
}

}  // extern "C"
