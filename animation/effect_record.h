// One placed sprite: which strip it shows, where, and how it moves through time.
#pragma once

#include <cstdint>

namespace animation {

// Flash modes run 0..2; scroll speeds are held within -99..99 once an effect has stepped.
constexpr uint8_t kMaxFlash = 2;
constexpr int32_t kMaxSpeed = 99;

struct TEffectRecord {
  int32_t X = 0;
  int32_t Y = 0;
  bool Transparent = false;
  int32_t StripIndex = 0;
  bool FlipV = false;
  bool FlipH = false;
  int32_t Width = 0;       // of the strip's frame when the effect was added
  int32_t Height = 0;
  uint32_t LastStep = 0;   // millisecond tick count of the last step or restart
  int32_t Frame = 1;       // 1-based
  int32_t Delay = 0;       // milliseconds between steps; 0 = still
  uint8_t Flash = 0;       // 0 none, 1 blink starting hidden, 2 blink starting shown
  bool FlashOn = false;    // current blink phase, true = shown
  int32_t SpeedH = 0;      // scroll step, percent of the frame size per step
  int32_t SpeedV = 0;
  int32_t ScrollH = 0;     // current displacement, percent of the frame size
  int32_t ScrollV = 0;
  int32_t FrameCount = 0;  // of the strip when the effect was added
  bool Active = false;

  friend bool operator==(const TEffectRecord&, const TEffectRecord&) = default;
};

// In the off phase of its blink: stepped but not drawn.
bool IsHidden(const TEffectRecord& effect) noexcept;

// Whether the effect should step at `now`. A still effect that is not on frame 1 is put back
// there and reported due once.
bool IsDue(TEffectRecord& effect, uint32_t now) noexcept;

// Advances frame, blink phase and scroll together; `frames` is the strip's live frame count.
void Step(TEffectRecord& effect, uint32_t now, int32_t frames) noexcept;

void MoveScroll(TEffectRecord& effect) noexcept;

// Frame 1, the first blink phase, and the frame just outside its box when it scrolls.
void StartState(TEffectRecord& effect, uint32_t now) noexcept;

}  // namespace animation
