/*
 * Keeps one text box on the page in step with the card's message panel. Style, visibility and
 * bounds go out together through SendStyle, while the text crosses separately and is converted
 * both ways: Windows-1252 with "\r\n" on the card's side, UTF-8 with "\n" on the page's. The page
 * element must exist before its first style is sent, so the constructor creates it first.
 */
#include "platform/web/web_text_panel.h"

#include <algorithm>

#include "base/windows_1252.h"

#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {

WebTextPanel::WebTextPanel(WebPlatform& desktop, int window) : desktop_(desktop), id_(desktop.NewId()) {
  host_panel_create(id_, window);
  desktop_.AddPanel(id_, this);
  SendStyle();
}

WebTextPanel::~WebTextPanel() {
  desktop_.RemovePanel(id_);
  host_panel_destroy(id_);
}

namespace {

// A textarea breaks its lines with "\n" alone; an edit control, as the card keeps them, with "\r\n".
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  // An empty from would match without moving on, so callers must pass at least one character.
  for (size_t at = 0; at < text.size();) {
    if (text.substr(at, from.size()) == from) {
      out += to;
      at += from.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace

void WebTextPanel::SetText(const std::string& text) {
  const std::string shown = Replaced(base::Windows1252ToUtf8(text), "\r\n", "\n");
  host_panel_set_text(id_, shown.data(), static_cast<int32_t>(shown.size()));
}

std::string WebTextPanel::Text() const {
  std::string typed(256, '\0');
  int32_t length = host_panel_text(id_, typed.data(), static_cast<int32_t>(typed.size()));
  // With 300 bytes of text the first 256 are too few, so the buffer grows to 301 and the text is
  // fetched again.
  if (length >= static_cast<int32_t>(typed.size())) {
    typed.resize(static_cast<size_t>(length) + 1);
    length = host_panel_text(id_, typed.data(), length + 1);
  }
  typed.resize(static_cast<size_t>(std::clamp<int32_t>(length, 0, static_cast<int32_t>(typed.size()) - 1)));
  return base::Utf8ToWindows1252Lossy(Replaced(typed, "\n", "\r\n"));
}

void WebTextPanel::SendStyle() {
  host_panel_style(id_, static_cast<int32_t>(textColour_), static_cast<int32_t>(background_), bold_, border_,
                   scrollBar_, readOnly_, visible_, bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height());
}

}  // namespace platform::web
