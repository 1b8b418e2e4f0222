// What the card document asks of the presentation and of the animations. The document alone
// (the card tool, the tests) runs with the do-nothing defaults.
#pragma once

#include "document/byte_stream.h"

namespace document {

// Side effects of the card's operations on windows, cursor and sound.
class CardHooks {
 public:
  virtual ~CardHooks() = default;

  // The cursor file (.cur or .ani bytes) goes into the card cursor slot, by way of a temporary
  // file.
  virtual void LoadCardCursor(const Bytes& /*cursorFile*/) {}
  // The card cursor slot gets the hand-point cursor back.
  virtual void ResetCardCursor() {}
  // The full-screen setting changed: the windows follow it, keeping the card window's current
  // visibility.
  virtual void ShowCardWindow() {}
  virtual void CentreCardWindow() {}
  // The whole card image is rebuilt from the card's state.
  virtual void RedrawFull() {}
  virtual void StopSound() {}
  // After a load: a sound that was playing starts again with the new sound.
  virtual void RestartSound() {}
};

// The animation section of a card block, the stream that follows the card's own.
class AnimationSection {
 public:
  virtual ~AnimationSection() = default;
  // No strips, no effects.
  virtual void Reset() = 0;
  // Reads the section at the stream's position; without merge it replaces what was there.
  virtual bool LoadFromStream(ByteStream& stream, bool merge) = 0;
  // Appends the section at the stream's position.
  virtual bool SaveToStream(ByteStream& stream) = 0;
};

}  // namespace document
