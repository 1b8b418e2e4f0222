#include "app/animation_steps.h"

namespace app {
namespace {

// The player's frame clock ticks once more than 8 ms have passed.
constexpr uint32_t kTickStep = animation::TSAG::kTickInterval + 1;

}  // namespace

// Where the sprites stand does not depend on how often they were drawn, so they are drawn
// once at the end.
void StepAnimationsTo(TLumettaV2& card, const std::function<void(uint32_t)>& setClock, uint32_t until) {
  animation::TSAG& animations = card.Animations();
  animations.Clock().SetEnabled(false);
  setClock(0);
  animations.Restart();
  card.SetAnimationStopped(false);
  for (uint32_t now = kTickStep; now <= until; now += kTickStep) {
    setClock(now);
    animations.Advance();
  }
  setClock(until);
  animations.Advance();
  card.View().Redraw(false);
}

}  // namespace app
