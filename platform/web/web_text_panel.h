// The message panel as the page's textarea#card-message over the card window. The viewer's
// edits live in the textarea; Text reads them from there.
#pragma once

#include "platform/text_panel.h"

namespace platform::web {

class WebPlatform;

// The style fields are this side's own copy: getters answer from them without asking the page, and
// each change goes out to it. The text has no such copy, so Text costs a host call.
class WebTextPanel : public TextPanel {
 public:
  WebTextPanel(WebPlatform& desktop, int window);
  ~WebTextPanel() override;
  // The id names one page element and the desktop holds a raw pointer to this object; a copy would
  // destroy the same element a second time.
  WebTextPanel(const WebTextPanel&) = delete;
  WebTextPanel& operator=(const WebTextPanel&) = delete;

  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetTextColour(gfx::Colour colour) override { Change(textColour_, colour); }
  gfx::Colour TextColour() const override { return textColour_; }
  void SetBackgroundColour(gfx::Colour colour) override { Change(background_, colour); }
  gfx::Colour BackgroundColour() const override { return background_; }
  void SetBold(bool bold) override { Change(bold_, bold); }
  void SetBorder(bool single) override { Change(border_, single); }
  bool Border() const override { return border_; }
  void SetVerticalScrollBar(bool shown) override { Change(scrollBar_, shown); }
  void SetReadOnly(bool readOnly) override { Change(readOnly_, readOnly); }
  void SetBounds(const Rect& bounds) override { Change(bounds_, bounds); }
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { Change(visible_, visible); }
  bool Visible() const override { return visible_; }

 private:
  // Sends the full style even when the value is the same as before, so several setters in a row
  // cost one host call each.
  template <typename T>
  void Change(T& field, const T& value) {
    field = value;
    SendStyle();
  }
  void SendStyle();

  // Must outlive the panel, whose destructor still calls RemovePanel.
  WebPlatform& desktop_;
  // The same number keys the page element and the desktop's panel map.
  int id_;
  gfx::Colour textColour_ = 0x000000;
  gfx::Colour background_ = 0xFFFFFF;
  bool bold_ = false;
  bool border_ = false;
  bool scrollBar_ = false;
  bool readOnly_ = false;
  bool visible_ = true;
  Rect bounds_;
};

}  // namespace platform::web
