// The sprites stepped to a moment after the start exactly as the player's frame clock would
// step them, for pictures of a card at a given time (the card tool's render, the page's test
// hook).
#pragma once

#include <cstdint>
#include <functional>

#include "app/lumetta.h"

namespace app {

// Restarts the animations at moment 0 and ticks them up to until milliseconds, setting the
// desktop's clock with setClock before each tick, then redraws the card. The frame clock is
// switched off: the sprites stay where they are.
void StepAnimationsTo(TLumettaV2& card, const std::function<void(uint32_t)>& setClock, uint32_t until);

}  // namespace app
