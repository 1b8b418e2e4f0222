// TGeneral: the general helper, shared by the whole program (see shared_instances.h). It waits
// while window messages keep running, places windows on the screen and holds a few text helpers.
// The error box, which translates what it shows, is view/error_box.h.
#pragma once

#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/scrambler.h"
#include "platform/platform.h"

namespace platform {

class TGeneral {
 public:
  explicit TGeneral(Platform& platform) : platform_(platform) {}

  // Returns once the milliseconds have passed on the tick clock, processing window messages
  // and sleeping 1 ms in between; 0 or less returns at once.
  void WaitWithMessages(int milliseconds);

  // Left and top centre the given size on the screen; nothing without a form.
  void CentreOnScreenSized(Window* form, int width, int height);
  // Centres the form at its current size.
  void CentreOnScreen(Window* form);
  // Places the form with at least 32 pixels of it left on the screen on each axis.
  void MoveKeepingVisible(int left, int top, int width, int height, Window* form);

  static std::string ReplaceChar(std::string text, char find, char replacement);
  // The name without its last "." and what follows it.
  static std::string StripExtension(std::string_view fileName);
  // Each word (separated by tab, line feed, carriage return, space, "-", "_" or "~") lower
  // case with its first letter, or the letter after a leading "&", in capitals.
  static std::string TitleCase(std::string_view text);
  static document::Bytes Scramble(std::string_view text, std::string_view key,
                                  document::ScrambleMode mode) {
    return document::Scramble(text, key, mode);
  }

 private:
  Platform& platform_;
};

// The shared general helper, working with the shared platform; null when there is none.
TGeneral* General();
// Part of the ordered release of the shared instances.
void ReleaseGeneral();

}  // namespace platform
