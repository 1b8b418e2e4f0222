// tsplash: the about screen. A small modal window shows the card's about picture with three
// text lines over its lower left part (version, year, web); it unrolls from nothing to the
// picture's height, then slides the text in from the right. A click hands the maker's web
// address to the shell; Esc or the close box closes it.
//
// One instance per process (AboutScreen). It shows the card's about picture without copying
// it: the card hands over a reference and takes it back before the picture goes away. While
// the card has no picture of at least 3 × 3 pixels a default picture with the product name is
// shown instead.
#pragma once

#include <memory>
#include <string>

#include "gfx/bitmap.h"
#include "platform/general.h"
#include "platform/platform.h"

namespace about {

struct TextStyle {
  bool bold = false;
  bool underline = false;
};

class tsplash {
 public:
  // The colour value that SetTextFont takes as "keep the current colour".
  static constexpr gfx::Colour kKeepColour = 0x1FFFFFFF;
  // The animation's pause between two steps and after a click.
  static constexpr int kStepMilliseconds = 15;
  static constexpr int kClickMilliseconds = 100;
  static constexpr int kUnrollSteps = 25;
  static constexpr int kSlideSteps = 11;  // round(25 × 0.45)

  explicit tsplash(platform::Platform& platform);
  ~tsplash();
  tsplash(const tsplash&) = delete;
  tsplash& operator=(const tsplash&) = delete;

  // An empty name, kKeepColour and a size of 0 or less keep what is set; lays out and paints.
  void SetTextFont(const std::string& name, gfx::Colour colour, int leftOffset, int bottomOffset,
                   TextStyle style, int size);
  void SetProductName(std::string name) { productName_ = std::move(name); }
  void SetVersion(std::string version) { version_ = std::move(version); }
  // The picture to show, owned by the caller; null for none.
  void SetPicture(const gfx::Bitmap* picture) { picture_ = picture; }

  // Shows the window modally; returns once it is closed.
  void ShowAbout();
  void CloseAbout();
  // Sizes the window to the picture's unrolled part and draws picture and text.
  void LayoutAndPaint();

  const platform::FontSpec& TextFont() const { return font_; }
  gfx::Colour TextColour() const { return textColour_; }
  const std::string& YearText() const { return yearLine_; }
  // Percentages of the animation: the picture height shown, and where the text starts as a
  // share of the picture width.
  int Unroll() const { return unroll_; }
  int TextSlide() const { return textSlide_; }
  platform::Window& Window() { return *window_; }
  // The picture shown: the card's, or the default one.
  const gfx::Bitmap& ShownPicture() const;

 private:
  void Activated();
  void Clicked();
  // One animation step: the state, a layout and the pause; false once the window was closed.
  bool Step(int unroll, int textSlide, bool recentre);
  bool HasUsablePicture() const;

  platform::Platform& platform_;
  platform::TGeneral general_;
  int textLeftOffset_ = 7;
  int textBottomOffset_ = 7;
  bool recentre_ = false;
  bool animationArmed_ = false;
  bool closed_ = false;
  std::unique_ptr<platform::Window> window_;
  platform::FontSpec font_{"Arial", 8, true, false};
  gfx::Colour textColour_ = 0xFFFFFF;
  int textSlide_ = 100;
  int unroll_ = 0;
  const gfx::Bitmap* picture_ = nullptr;
  gfx::Bitmap defaultPicture_;
  std::string productName_;
  std::string version_;
  std::string yearLine_;
  gfx::Bitmap canvas_;
};

// The shared about screen on the shared desktop, made on first use; null without a desktop or
// when it cannot be made.
tsplash* AboutScreen();
// Part of the ordered release of the shared instances.
void ReleaseAboutScreen();

}  // namespace about
