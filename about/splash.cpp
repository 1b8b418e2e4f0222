/*
 * Runs the about window from its opening to its close. ShowAbout resets the animation state and
 * enters the modal loop; the window's activation then drives the steps. Each step stores two
 * percentages, repaints from them and waits while messages are handled, so a close can arrive in
 * the middle of the animation. The handlers report it through closed_, which is checked after each
 * wait. Painting depends on the stored state alone, so a repaint between steps shows the same
 * stage.
 */
#include "about/splash.h"

#include <algorithm>
#include <cstdint>

#include "about/about_texts.h"
#include "about/default_picture.h"
#include "gfx/draw.h"
#include "platform/release_object.h"
#include "platform/shared_instances.h"
#include "platform/shell_open.h"

namespace about {
namespace {

constexpr int kMinPictureSide = 3;

// numerator / denominator rounded to the nearest integer, halves to the even one.
int RoundHalfEven(int64_t numerator, int64_t denominator) {
  // Expects a numerator of 0 or more. 2250 / 100 leaves a rest of exactly half and an even
  // quotient, so it gives 22; 3150 / 100 has the odd quotient 31 and gives 32.
  int64_t quotient = numerator / denominator;
  const int64_t twiceRest = 2 * (numerator % denominator);
  if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) ++quotient;
  return static_cast<int>(quotient);
}

// The slot is a local static, so it exists from the first call on, whichever function makes that
// call.
std::unique_ptr<tsplash>& AboutScreenSlot() {
  static std::unique_ptr<tsplash> slot;
  return slot;
}

}  // namespace

tsplash::tsplash(platform::Platform& platform)
    : platform_(platform),
      general_(platform),
      window_(platform.MakeWindow({platform::WindowKind::Dialog, false, "", 0xFFFFFF})),
      yearLine_(YearLine(CurrentYear())) {
  window_->SetTooltip(HintText());
  window_->SetCursorShape(platform::CursorShape::Hand);
  // The handlers capture this, so the window must not call them once this object is gone.
  platform::WindowHandlers& handlers = window_->Handlers();
  handlers.paint = [this] { LayoutAndPaint(); };
  handlers.activate = [this] { Activated(); };
  handlers.mouseUp = [this](platform::MouseButton button, int, int) {
    if (button == platform::MouseButton::Left) Clicked();
  };
  handlers.keyDown = [this](int key) {
    if (key == platform::kKeyEscape) CloseAbout();
  };
  // Only the flag is set here, unlike in CloseAbout, which also ends the modal loop itself.
  handlers.close = [this] { closed_ = true; };
}

// The destructor body runs before the members are destroyed, so the fields that the handlers use
// still exist at this point.
tsplash::~tsplash() { platform::ReleaseObject(window_); }

void tsplash::SetTextFont(const std::string& name, gfx::Colour colour, int leftOffset,
                          int bottomOffset, TextStyle style, int size) {
  if (!name.empty()) font_.name = name;
  if (colour != kKeepColour) textColour_ = colour;
  // Offsets and style have no value that means "keep", so each call replaces them.
  textLeftOffset_ = leftOffset;
  textBottomOffset_ = bottomOffset;
  font_.bold = style.bold;
  font_.underline = style.underline;
  if (size > 0) font_.size = size;
  LayoutAndPaint();
}

bool tsplash::HasUsablePicture() const {
  // The null test comes first, as the sizes are read through the pointer.
  return picture_ && picture_->Width() >= kMinPictureSide && picture_->Height() >= kMinPictureSide;
}

const gfx::Bitmap& tsplash::ShownPicture() const {
  return HasUsablePicture() ? *picture_ : defaultPicture_;
}

void tsplash::ShowAbout() {
  try {
    animationArmed_ = true;
    closed_ = false;
    // Made anew at each showing, since the product name may have changed since the last one.
    if (!HasUsablePicture()) defaultPicture_ = MakeDefaultPicture(platform_.Fonts(), productName_);
    // With nothing unrolled and the text a full picture width to the right, the layout below
    // starts from an empty client area.
    unroll_ = 0;
    textSlide_ = 100;
    recentre_ = true;
    window_->SetCaption(CaptionText(productName_));
    LayoutAndPaint();
    // The command that opened the about screen shows the hourglass; the window's own pointing
    // hand must show over it while it is open.
    platform_.SetScreenCursor(platform::ScreenCursor::Default);
    window_->RunModal();
  } catch (...) {
    // The about screen is a courtesy; the card goes on without it.
  }
}

void tsplash::CloseAbout() {
  // Set before the modal loop ends, so an animation step that is still waiting returns false and
  // stops.
  closed_ = true;
  window_->EndModal(platform::kModalCancel);
}

void tsplash::LayoutAndPaint() {
  try {
    const gfx::Bitmap& picture = ShownPicture();
    const int unroll = std::clamp(unroll_, 0, 100);
    // The full height is taken directly at 100 percent. Below that a picture 250 high at 4 percent
    // shows 10 rows.
    const int height =
        unroll < 100 ? RoundHalfEven(int64_t{picture.Height()} * unroll, 100) : picture.Height();
    const platform::Size frame = window_->FrameExtent();
    const int outerWidth = picture.Width() + frame.width;
    const int outerHeight = height + frame.height;
    if (recentre_) {
      // Cleared before the window is moved, so a paint set off by the move does not centre it
      // again.
      recentre_ = false;
      general_.CentreOnScreenSized(window_.get(), outerWidth, outerHeight);
    } else {
      const platform::Rect bounds = window_->Bounds();
      window_->SetBounds(
          {bounds.left, bounds.top, bounds.left + outerWidth, bounds.top + outerHeight});
    }

    canvas_.Resize(picture.Width(), height);
    // The canvas is only as high as the unrolled part, so the picture's lower rows are cut off
    // until their turn comes.
    gfx::DrawBitmap(canvas_, 0, 0, picture);
    const AboutLines lines = TextLines(version_, yearLine_);
    // For a picture 500 wide and an offset of 7, slide 100 starts the text at 507, past the right
    // edge, and slide 0 at 7.
    const int x = RoundHalfEven(int64_t{picture.Width()} * textSlide_, 100) + textLeftOffset_;
    // Counted from the full picture height, so the lines keep their place while the window
    // unrolls.
    int y = picture.Height() - textBottomOffset_;
    platform::TextRenderer& fonts = platform_.Fonts();
    for (const std::string* line : {&lines.web, &lines.year, &lines.version}) {
      const std::string padded = ' ' + *line + ' ';
      y -= fonts.Measure(padded, font_).height;
      fonts.Draw(canvas_, x, y, padded, font_, textColour_);
    }
    window_->Present(canvas_, 0, 0);
  } catch (...) {
    // The window keeps what it showed last.
  }
}

bool tsplash::Step(int unroll, int textSlide, bool recentre) {
  unroll_ = unroll;
  textSlide_ = textSlide;
  // A request still pending from earlier is kept even when this step asks for none.
  recentre_ = recentre_ || recentre;
  LayoutAndPaint();
  general_.WaitWithMessages(kStepMilliseconds);
  // A handler may have closed the window during the wait.
  return !closed_;
}

// The first activation after ShowAbout unrolls the window from its vertical middle, then
// slides the text in; later ones (coming back from another window) show everything at once.
void tsplash::Activated() {
  try {
    if (!animationArmed_) {
      unroll_ = 100;
      textSlide_ = 0;
      recentre_ = true;
      LayoutAndPaint();
      return;
    }
    // Disarmed before the first step, because an activation during a step's wait would otherwise
    // start a second animation inside this one.
    animationArmed_ = false;
    // Runs 0, 4, 8 up to 100 percent. Centring at each step makes the window grow both up and
    // down.
    for (int i = 0; i <= kUnrollSteps; ++i) {
      if (!Step(i * 100 / kUnrollSteps, textSlide_, true)) return;
    }
    // Whole-number division gives 100, 90, 81 and so on down to 9 and 0, so the text ends exactly
    // at its offset.
    for (int k = kSlideSteps; k >= 0; --k) {
      if (!Step(unroll_, k * 100 / kSlideSteps, false)) return;
    }
  } catch (...) {
    // An interrupted animation leaves the window as far as it got.
  }
}

void tsplash::Clicked() {
  try {
    platform_.SetScreenCursor(platform::ScreenCursor::AppStarting);
    platform_.ProcessMessages();
    platform::ShellOpen(platform_.Shell(), kWebAddress);
    general_.WaitWithMessages(kClickMilliseconds);
  } catch (...) {
    // Nothing to report; the cursor comes back below.
  }
  // A block of its own, so the cursor is restored even when opening the address failed.
  try {
    platform_.SetScreenCursor(platform::ScreenCursor::Default);
  } catch (...) {
  }
}

tsplash* AboutScreen() {
  std::unique_ptr<tsplash>& slot = AboutScreenSlot();
  if (!slot) {
    platform::Platform* platform = platform::SharedPlatform();
    if (!platform) return nullptr;
    try {
      slot = std::make_unique<tsplash>(*platform);
    } catch (...) {
      // The slot stays empty after a failure, so the next call tries again.
      return nullptr;
    }
    // Reached only when a new instance was made, so calls that find one do not register again.
    platform::RegisterSharedRelease(platform::SharedInstance::AboutScreen, ReleaseAboutScreen);
  }
  return slot.get();
}

void ReleaseAboutScreen() { AboutScreenSlot().reset(); }

}  // namespace about
