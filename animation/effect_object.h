// TAEO: the streamed form of one effect, used as a scratch object while the group reads or
// writes its effect list.
#pragma once

#include <cstdint>

#include "animation/effect_record.h"
#include "document/component.h"

namespace animation {

class TAEO : public document::Component {
 public:
  const char* ClassName() const override { return "TAEO"; }
  const document::PropertyList& Properties() const override;

  int32_t pX = 0;
  int32_t pY = 0;
  bool pT = false;
  int32_t pID = 0;
  bool pFV = false;
  bool pFH = false;
  int32_t pD = 0;
  int32_t pI = 0;
  uint8_t pF = 0;
  bool pFS = false;
  int32_t pSH = 0;
  int32_t pSV = 0;
  int32_t pSSH = 0;
  int32_t pSSV = 0;
};

using document::Streamable;

// Copies the streamed fields; the flash mode is clamped to 0..2 both ways. FromEffectObject
// leaves size, frame count, last step and Active to the caller.
void ToEffectObject(const TEffectRecord& record, TAEO& object);
void FromEffectObject(const TAEO& object, TEffectRecord& record);

}  // namespace animation
