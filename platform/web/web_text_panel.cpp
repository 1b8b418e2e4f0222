#include "platform/web/web_text_panel.h"

#include <algorithm>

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

void WebTextPanel::SetText(const std::string& text) {
  host_panel_set_text(id_, text.data(), static_cast<int32_t>(text.size()));
}

std::string WebTextPanel::Text() const {
  std::string text(256, '\0');
  int32_t length = host_panel_text(id_, text.data(), static_cast<int32_t>(text.size()));
  if (length > static_cast<int32_t>(text.size())) {
    text.resize(static_cast<size_t>(length));
    length = host_panel_text(id_, text.data(), length);
  }
  text.resize(static_cast<size_t>(std::max<int32_t>(0, std::min<int32_t>(length, static_cast<int32_t>(text.size())))));
  return text;
}

void WebTextPanel::SendStyle() {
  host_panel_style(id_, static_cast<int32_t>(textColour_), static_cast<int32_t>(background_), bold_, border_,
                   scrollBar_, readOnly_, visible_, bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height());
}

}  // namespace platform::web
