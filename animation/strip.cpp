/*
 * Holds a strip's image and default settings, and draws single frames of it for effects that bring
 * their own settings. Transparent draws go through a cache of opaque runs, one entry per whole
 * frame, filled on demand from the image. The cache is valid only for the current image and frame
 * width, so the setters of both empty it.
 */
#include "animation/strip.h"

#include <algorithm>
#include <new>
#include <string>

#include "animation/depth_scope.h"
#include "animation/group.h"
#include "animation/sprite_blit.h"
#include "document/component_stream.h"
#include "document/zip_handler.h"
#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"

namespace animation {

namespace {

constexpr int kNewStripSide = 50;
constexpr gfx::Pixel kWhite = 0xFFFFFF;

}  // namespace

TSAN::TSAN() : image_(kNewStripSide, kNewStripSide, kWhite) {}

// Delegating first gives the group a complete strip to register. A refusal leaves group_ null, and
// the destructor then has nothing to undo.
TSAN::TSAN(TSAG* group) : TSAN() {
  if (group && group->AddStrip(this)) group_ = group;
}

TSAN::~TSAN() {
  if (group_) group_->RemoveStrip(this);
}

const document::PropertyList& TSAN::Properties() const {
  using namespace document;
  // Built on the first call and shared by every strip.
  static const PropertyList list(Component::Properties(),
                                 {
                                     IntegerProperty<TSAN>("pW", &TSAN::pW, &TSAN::SetpW),
                                     IntegerProperty<TSAN>("pD", &TSAN::pD, &TSAN::SetpD),
                                     TextProperty<TSAN>("pI", &TSAN::pI, &TSAN::SetpI),
                                     BooleanProperty<TSAN>("pT", &TSAN::pT, &TSAN::SetpT),
                                     BooleanProperty<TSAN>("pFV", &TSAN::pFV, &TSAN::SetpFV),
                                     BooleanProperty<TSAN>("pFH", &TSAN::pFH, &TSAN::SetpFH),
                                     ByteProperty<TSAN>("pF", &TSAN::pF, &TSAN::SetpF),
                                     IntegerProperty<TSAN>("pSH", &TSAN::pSH, &TSAN::SetpSH),
                                     IntegerProperty<TSAN>("pSV", &TSAN::pSV, &TSAN::SetpSV),
                                 });
  return list;
}

// Whole frames only: an image 130 wide with frames of 50 counts 2. The setter keeps the width at 1
// or more, so the division is defined.
int32_t TSAN::FrameCount() const noexcept { return image_.Width() / frameWidth_; }

bool TSAN::DrawEffect(const TEffectRecord& effect, gfx::Bitmap& canvas) const {
  const FrameSpans* spans = nullptr;
  if (effect.Transparent && !IsHidden(effect)) {
    const int32_t frameIndex = EffectFrameIndex(effect);
    spans = FoundSpans(frameIndex);
    // Only finding a frame's spans, once, allocates; the blit never throws. Keeping the
    // per-frame calls out of the try keeps them plain calls where exceptions are costly.
    if (!spans) {
      try {
        spans = SpansOf(frameIndex);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
  }
  // Null spans are fine here: the blit then compares pixels with the key colour, as for a cut-off
  // last frame.
  BlitEffectFrame(image_, frameWidth_, effect, canvas, spans);
  return true;
}

const FrameSpans* TSAN::FoundSpans(int32_t frameIndex) const {
  if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frameSpans_.size()) return nullptr;
  return frameSpans_[frameIndex].get();
}

const FrameSpans* TSAN::SpansOf(int32_t frameIndex) const {
  if (frameIndex >= FrameCount()) return nullptr;
  // Sized for all frames at once, so later finds fill slots without growing the table.
  if (frameSpans_.size() <= static_cast<size_t>(frameIndex)) frameSpans_.resize(FrameCount());
  std::unique_ptr<FrameSpans>& spans = frameSpans_[frameIndex];
  if (!spans) {
    const int left = frameIndex * frameWidth_;
    // The key is the frame's top left pixel, the same one FrameKeyColour picks, so both ways of
    // drawing leave out the same pixels.
    spans = std::make_unique<FrameSpans>(image_, left, frameWidth_, image_.At(left, 0));
  }
  return spans.get();
}

bool TSAN::ReadFromStream(document::ByteStream& stream) {
  DepthScope loading(loadDepth_);
  std::string error;
  return document::ReadComponentStream(stream, *this, error);
}

bool TSAN::WriteToStream(document::ByteStream& stream) const {
  return document::WriteComponentStream(stream, *this);
}

void TSAN::SetpW(int32_t width) {
  // 0 becomes 1, which FrameCount relies on as its divisor.
  frameWidth_ = std::clamp(width, 1, kMaxFrameWidth);
  frameSpans_.clear();
}

void TSAN::SetpD(int32_t delay) { template_.Delay = std::clamp(delay, 0, kMaxDelay); }

void TSAN::SetpF(uint8_t flash) {
  template_.Flash = std::min(flash, kMaxFlash);
  // Only the top flash value, including anything cut down to it, turns this on.
  template_.FlashOn = template_.Flash == kMaxFlash;
}

document::Bytes TSAN::pI() const {
  std::string file;
  std::string error;
  // An image that cannot be encoded reads as empty bytes.
  if (!gfx::WriteBmp(image_, file, error)) return {};
  return document::PackPayload(file);
}

void TSAN::SetpI(document::Bytes packed) {
  try {
    document::MemoryStream source(std::move(packed));
    const document::Bytes file = document::UnpackPayload(source, kMaxImageFile);
    gfx::Bitmap decoded;
    std::string error;
    if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), decoded, error))
      return;
    // Asked before the move, while the old image is still in place to be kept.
    if (group_ && !group_->HasRoomForImage(*this, decoded)) return;
    image_ = std::move(decoded);
    frameSpans_.clear();
  } catch (const std::exception&) {
    // The previous image stays.
  }
}

}  // namespace animation
