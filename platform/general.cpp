/*
 * Puts a thin helper on top of a Platform: a wait that pumps messages, window placement worked out
 * from the screen size, and text functions that keep no state. One instance lives in a
 * function-local slot. General() fills the slot on first use from the shared platform and
 * registers ReleaseGeneral, which empties it, so a later General() call would build a new
 * instance.
 */
#include "platform/general.h"

#include <algorithm>
#include <memory>

#include "platform/ascii_case.h"
#include "platform/shared_instances.h"

namespace platform {
namespace {

// The part of a window kept on the screen when it is dragged.
constexpr int kVisibleMargin = 32;

Rect Placed(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

int Clamp(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

bool IsWordSeparator(char c) {
  switch (c) {
    case '\t': case '\n': case '\r': case ' ': case '-': case '_': case '~':
      return true;
    default:
      return false;
  }
}

std::unique_ptr<TGeneral>& GeneralSlot() {
  static std::unique_ptr<TGeneral> general;
  return general;
}

}  // namespace

void TGeneral::WaitWithMessages(int milliseconds) {
  if (milliseconds <= 0) return;
  try {
    const uint32_t start = platform_.TickCount();
    // With 32-bit ticks the unsigned subtraction stays right when the counter wraps: start
    // 0xFFFFFFF0 and now 0x10 give 32 elapsed.
    while (platform_.TickCount() - start < static_cast<uint32_t>(milliseconds)) {
      platform_.ProcessMessages();
      platform_.Sleep(1);
    }
  } catch (...) {
    // A failing message handler ends the wait, nothing more.
  }
}

void TGeneral::CentreOnScreenSized(Window* form, int width, int height) {
  if (!form) return;
  const Size screen = platform_.ScreenSize();
  form->SetBounds(Placed((screen.width - width) / 2, (screen.height - height) / 2, width, height));
}

void TGeneral::CentreOnScreen(Window* form) {
  if (!form) return;
  const Rect bounds = form->Bounds();
  CentreOnScreenSized(form, bounds.Width(), bounds.Height());
}

void TGeneral::MoveKeepingVisible(int left, int top, int width, int height, Window* form) {
  if (!form) return;
  const Size screen = platform_.ScreenSize();
  // A 200 pixel wide window on an 800 pixel screen has left limited to -168..768, which leaves 32
  // columns showing at either edge.
  form->SetBounds(Placed(Clamp(left, kVisibleMargin - width, screen.width - kVisibleMargin),
                         Clamp(top, kVisibleMargin - height, screen.height - kVisibleMargin),
                         width, height));
}

std::string TGeneral::ReplaceChar(std::string text, char find, char replacement) {
  std::replace(text.begin(), text.end(), find, replacement);
  return text;
}

std::string TGeneral::StripExtension(std::string_view fileName) {
  // Without a dot rfind returns npos, and substr then keeps the whole name.
  return std::string(fileName.substr(0, fileName.rfind('.')));
}

std::string TGeneral::TitleCase(std::string_view text) {
  std::string result(text);
  size_t wordStart = 0;
  // Runs one step past the last character so that a word ending the text is finished too.
  for (size_t i = 0; i <= result.size(); ++i) {
    if (i < result.size() && !IsWordSeparator(result[i])) continue;
    if (i > wordStart) {
      std::transform(result.begin() + wordStart, result.begin() + i, result.begin() + wordStart,
                     LowerCaseAscii);
      // "&open" becomes "&Open"; for a lone "&" capital equals i and nothing is changed.
      size_t capital = result[wordStart] == '&' ? wordStart + 1 : wordStart;
      if (capital < i) result[capital] = UpperCaseAscii(result[capital]);
    }
    wordStart = i + 1;
  }
  return result;
}

TGeneral* General() {
  std::unique_ptr<TGeneral>& general = GeneralSlot();
  // A failed creation leaves the slot empty, so the next call tries again.
  if (!general) {
    Platform* platform = SharedPlatform();
    if (!platform) return nullptr;
    try {
      general = std::make_unique<TGeneral>(*platform);
    } catch (...) {
      return nullptr;
    }
    RegisterSharedRelease(SharedInstance::General, ReleaseGeneral);
  }
  return general.get();
}

void ReleaseGeneral() { GeneralSlot().reset(); }

}  // namespace platform
