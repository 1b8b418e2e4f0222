// The message panel of the headless desktop: it keeps its state and draws itself as the
// desktop would show it (border, background, bold wrapped text, the vertical scroll bar).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text_panel.h"
#include "platform/text_renderer.h"

namespace platform::headless {

class HeadlessWindow;

class HeadlessTextPanel : public TextPanel {
 public:
  HeadlessTextPanel(HeadlessWindow& parent, TextRenderer& fonts);
  ~HeadlessTextPanel() override;
  HeadlessTextPanel(const HeadlessTextPanel&) = delete;
  HeadlessTextPanel& operator=(const HeadlessTextPanel&) = delete;

  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }
  void SetTextColour(gfx::Colour colour) override { textColour_ = colour; }
  gfx::Colour TextColour() const override { return textColour_; }
  void SetBackgroundColour(gfx::Colour colour) override { background_ = colour; }
  gfx::Colour BackgroundColour() const override { return background_; }
  void SetBold(bool bold) override { bold_ = bold; }
  void SetBorder(bool single) override { border_ = single; }
  bool Border() const override { return border_; }
  void SetVerticalScrollBar(bool shown) override { scrollBar_ = shown; }
  void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
  void SetBounds(const Rect& bounds) override { bounds_ = bounds; }
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }

  bool Bold() const { return bold_; }
  bool VerticalScrollBar() const { return scrollBar_; }
  bool ReadOnly() const { return readOnly_; }

  // Draws the panel at its bounds into its window's client image (or a copy of it). A hidden
  // panel draws nothing.
  void RenderInto(gfx::Bitmap& clientImage) const;

  // Whether every line of the wrapped text shows at once, without scrolling.
  bool ShowsAllText() const;

  // The parent window is going away before the panel.
  void Orphan() { parent_ = nullptr; }

 private:
  // Where the text goes inside border and scroll bar, its font and its wrapped lines.
  struct TextLayout {
    gfx::Rect area;
    std::optional<gfx::Rect> scrollBar;
    FontSpec font;
    int lineHeight = 0;
    std::vector<std::string> lines;
  };
  TextLayout LayOutText() const;

  HeadlessWindow* parent_;
  TextRenderer& fonts_;
  std::string text_;
  gfx::Colour textColour_ = 0x000000;
  gfx::Colour background_ = 0xFFFFFF;
  bool bold_ = false;
  bool border_ = false;
  bool scrollBar_ = false;
  bool readOnly_ = false;
  bool visible_ = true;
  Rect bounds_;
};

}  // namespace platform::headless
