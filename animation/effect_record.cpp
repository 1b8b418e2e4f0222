#include "animation/effect_record.h"

#include <algorithm>

namespace animation {

namespace {

constexpr int32_t kScrollEdge = 100;

// The displacement runs past the edge by at most one step and then jumps to the far side.
int32_t NextScroll(int32_t scroll, int32_t speed) {
  if (speed < 0) return scroll <= -kScrollEdge ? kScrollEdge : scroll + speed;
  if (speed > 0) return scroll >= kScrollEdge ? -kScrollEdge : scroll + speed;
  return scroll;
}

int32_t StartScroll(int32_t speed) {
  if (speed < 0) return kScrollEdge;
  if (speed > 0) return -kScrollEdge;
  return 0;
}

}  // namespace

bool IsHidden(const TEffectRecord& effect) noexcept {
  return effect.Delay != 0 && effect.Flash != 0 && !effect.FlashOn;
}

bool IsDue(TEffectRecord& effect, uint32_t now) noexcept {
  if (!effect.Active) return false;
  if (effect.Delay > 0) {
    // The tick count is compared as signed 32-bit values: a difference that leaves that
    // range (the count has just passed 2^31 - 1) counts as due, while the wrap from the
    // largest value to 0 keeps the difference small.
    const int64_t elapsed =
        int64_t{static_cast<int32_t>(now)} - int64_t{static_cast<int32_t>(effect.LastStep)};
    if (elapsed > INT32_MAX || elapsed < INT32_MIN) return true;
    const bool moves = effect.FrameCount >= 2 || effect.Flash != 0 || effect.SpeedH != 0 ||
                       effect.SpeedV != 0;
    return elapsed >= effect.Delay && moves;
  }
  if (effect.Delay == 0 && effect.Frame != 1) {
    effect.Frame = 1;
    return true;
  }
  return false;
}

void Step(TEffectRecord& effect, uint32_t now, int32_t frames) noexcept {
  const bool advances = effect.Delay != 0 && effect.Frame >= 1 && effect.Frame < frames;
  effect.Frame = advances ? effect.Frame + 1 : 1;
  effect.LastStep = now;
  if (effect.Flash != 0) effect.FlashOn = !effect.FlashOn;
  MoveScroll(effect);
}

void MoveScroll(TEffectRecord& effect) noexcept {
  effect.SpeedV = std::clamp(effect.SpeedV, -kMaxSpeed, kMaxSpeed);
  effect.SpeedH = std::clamp(effect.SpeedH, -kMaxSpeed, kMaxSpeed);
  effect.ScrollV = NextScroll(effect.ScrollV, effect.SpeedV);
  effect.ScrollH = NextScroll(effect.ScrollH, effect.SpeedH);
}

void StartState(TEffectRecord& effect, uint32_t now) noexcept {
  effect.ScrollH = StartScroll(effect.SpeedH);
  effect.ScrollV = StartScroll(effect.SpeedV);
  effect.FlashOn = effect.Flash == 2;
  effect.LastStep = now;
  effect.Frame = 1;
}

}  // namespace animation
