// TSAN: the picture of one sprite animation. All frames lie side by side in one image, each
// pW pixels wide and as high as the image. Besides the image a strip carries default effect
// settings, which it streams and applies to nothing: every effect has its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "animation/effect_object.h"
#include "animation/effect_record.h"
#include "animation/frame_spans.h"
#include "document/byte_stream.h"
#include "document/component.h"
#include "gfx/bitmap.h"

namespace animation {

class TSAG;

class TSAN : public document::Component {
 public:
  static constexpr int32_t kMaxFrameWidth = 32767;
  static constexpr int32_t kMaxDelay = 5000;
  // The unpacked BMP file of pI; a larger one is taken for damaged data.
  static constexpr size_t kMaxImageFile = size_t{64} << 20;

  // A free strip: one white 50 x 50 frame, in no group.
  TSAN();
  // Asks the group to drop it (and every effect that shows it) when it is registered.
  ~TSAN() override;
  TSAN(const TSAN&) = delete;
  TSAN& operator=(const TSAN&) = delete;

  const char* ClassName() const override { return "TSAN"; }
  const document::PropertyList& Properties() const override;

  // The slot in the group's strip table, -1 while in none.
  int32_t Index() const { return index_; }
  TSAG* Group() const { return group_; }

  int32_t FrameCount() const noexcept;
  int32_t FrameHeight() const { return image_.Height(); }
  const gfx::Bitmap& Image() const { return image_; }
  // The default settings behind pT, pFV, pFH, pD, pF, pSH and pSV.
  const TEffectRecord& Template() const { return template_; }
  // Above 0 while the strip reads its properties; such a strip is not drawn.
  int32_t LoadDepth() const { return loadDepth_; }

  // Draws the effect's current frame onto the canvas. The effect is the caller's; it is
  // not changed. False when memory ran out.
  bool DrawEffect(const TEffectRecord& effect, gfx::Bitmap& canvas) const;

  // One component stream at the stream's position, which is left just after it.
  bool ReadFromStream(document::ByteStream& stream);
  bool WriteToStream(document::ByteStream& stream) const;

  // --- Published properties -------------------------------------------------------------
  int32_t pW() const { return frameWidth_; }
  void SetpW(int32_t width);
  int32_t pD() const { return template_.Delay; }
  void SetpD(int32_t delay);
  // The image as a BMP file, zlib-packed; encoded anew on every read.
  document::Bytes pI() const;
  // Decodes into the image; damaged data, a file that is not a BMP image or lack of memory
  // leave the image as it was.
  void SetpI(document::Bytes packed);
  bool pT() const { return template_.Transparent; }
  void SetpT(bool transparent) { template_.Transparent = transparent; }
  bool pFV() const { return template_.FlipV; }
  void SetpFV(bool flip) { template_.FlipV = flip; }
  bool pFH() const { return template_.FlipH; }
  void SetpFH(bool flip) { template_.FlipH = flip; }
  uint8_t pF() const { return template_.Flash; }
  void SetpF(uint8_t flash);
  int32_t pSH() const { return Streamable(template_.SpeedH); }
  void SetpSH(int32_t speed) { template_.SpeedH = speed; }
  int32_t pSV() const { return Streamable(template_.SpeedV); }
  void SetpSV(int32_t speed) { template_.SpeedV = speed; }

 private:
  friend class TSAG;
  // A strip made by the group registers with it at once; one that is refused stays free.
  explicit TSAN(TSAG* group);
  // The opaque runs of a frame inside the image, found on its first transparent draw; none
  // for a frame beyond the image.
  const FrameSpans* SpansOf(int32_t frameIndex) const;
  // The spans of a frame when already found, else null; never allocates.
  const FrameSpans* FoundSpans(int32_t frameIndex) const;

  int32_t index_ = -1;
  TSAG* group_ = nullptr;
  int32_t frameWidth_ = 50;
  gfx::Bitmap image_;
  TEffectRecord template_;
  int32_t loadDepth_ = 0;
  // By frame index; emptied whenever the image or the frame width changes.
  mutable std::vector<std::unique_ptr<FrameSpans>> frameSpans_;
};

}  // namespace animation
