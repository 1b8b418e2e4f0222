// The example card to start from: what `vellumio-card new` writes and the designer opens with.
#pragma once

#include "tools/making/card_maker.h"

namespace making {

// A picture, an about picture, a short melody, a twinkling star strip and the manifest that
// ties them together.
CardSource ExampleSource();

}  // namespace making
