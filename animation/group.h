// TSAG: every sprite animation of one card. It holds up to 200 strips and 1000 effects in
// fixed tables, steps the effects that are due on each frame clock tick, draws the active
// ones over the card picture, and reads and writes the animation section of a card block.
//
// Strips that the group holds belong to it: it destroys them when no effect shows them any
// more, on Reset and when it is destroyed itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "animation/effect_record.h"
#include "animation/fast_timer.h"
#include "animation/strip.h"
#include "document/byte_stream.h"
#include "document/card_hooks.h"
#include "document/component.h"
#include "gfx/bitmap.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace animation {

class TSAG : public document::Component, public document::AnimationSection {
 public:
  static constexpr int32_t kMaxStrips = 200;
  static constexpr int32_t kMaxEffects = 1000;
  // The frame clock asks for a tick once more than this has passed since the last one.
  static constexpr int32_t kTickInterval = 8;
  // Pixels of all strip images together; strip images beyond it are refused.
  static constexpr int64_t kMaxImagePixels = int64_t{64} << 20;

  using ChangeHandler = std::function<void(TSAG& sender)>;

  // Starts the frame clock.
  explicit TSAG(platform::Platform& platform);
  ~TSAG() override;
  TSAG(const TSAG&) = delete;
  TSAG& operator=(const TSAG&) = delete;

  const char* ClassName() const override { return "TSAG"; }
  const document::PropertyList& Properties() const override;

  // The bitmap the effects are drawn on, and whose bounds they are kept inside; none selects
  // the group's own off-screen surface.
  void SetCanvas(gfx::Bitmap* canvas);
  gfx::Bitmap& Canvas() const { return *canvas_; }
  // Called when the picture must be recomposed.
  void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
  // While stopped, ticks do nothing (and the frame clock rests).
  void SetStopped(bool stopped);
  bool Stopped() const { return stopped_; }

  // Every effect back to its start state.
  bool Restart();
  // Draws every active effect of a loaded strip, in table order.
  void DrawAll();
  // state 1: a button went down, which asks for one recomposition; 0: released or moving.
  bool PointerInput(uint8_t state, int32_t x, int32_t y);
  // Returns the handlers to install on the window; each passes its event on to previous.
  platform::WindowHandlers HookWindow(platform::WindowHandlers previous);

  // AnimationSection: no strips, no effects; the card block's third section.
  void Reset() override;
  bool SaveToStream(document::ByteStream& stream) override;
  bool LoadFromStream(document::ByteStream& stream, bool merge) override;

  // The frame clock's handler: steps what is due and reports a change, then lets the clock
  // rest until the next step is due.
  void Tick();
  // Steps every due effect once; true when any did.
  bool Advance();

  // A new strip registered in the next free slot; none when the table is full.
  TSAN* NewStrip();
  // Stores the effect with its strip's size and frame count, inactive, and restarts all
  // effects. The new index, or -1 when the table is full or the strip does not exist.
  int32_t AddEffect(TEffectRecord effect);
  // Destroys the strips that no effect (with activeOnly: no active effect) shows.
  void Purge(bool activeOnly);
  // Pulls (x, y) back so that at least 10 pixels of effect index's box stay on the canvas;
  // true when nothing had to move.
  bool KeepInside(int32_t index, int32_t& x, int32_t& y) const noexcept;

  int32_t StripHigh() const { return stripHigh_; }
  int32_t EffectHigh() const { return effectHigh_; }
  // Slots past StripHigh hold the filler strip.
  TSAN* Strip(int32_t index) const { return strips_[index]; }
  const TSAN& FillerStrip() const { return *filler_; }
  TEffectRecord& Effect(int32_t index) { return effects_[index]; }
  const TEffectRecord& Effect(int32_t index) const { return effects_[index]; }
  TFastTimer& Clock() { return *clock_; }

  // --- Published properties, meaningful while streaming ---------------------------------
  int32_t pAC() const { return pAC_; }
  void SetpAC(int32_t high) { pAC_ = high; }
  int32_t pEC() const { return pEC_; }
  void SetpEC(int32_t high) { pEC_ = high; }
  document::Bytes pSANS() const;
  void SetpSANS(document::Bytes list);
  document::Bytes pES() const;
  void SetpES(document::Bytes list);

 private:
  friend class TSAN;
  bool AddStrip(TSAN* strip);
  // Drops the effects that show the strip and closes the gap in both tables.
  bool RemoveStrip(TSAN* strip);
  bool HasRoomForImage(const TSAN& strip, const gfx::Bitmap& image) const;
  void NotifyChange();
  // The picture must be recomposed on the next tick, which the clock is woken for.
  void MarkDirty();
  // Tells the clock when the next tick can change anything.
  void ScheduleNextTick();
  // The strip in the effect's slot; the filler for an index outside the table.
  const TSAN& StripOf(const TEffectRecord& effect) const noexcept;
  // Destroys the strip in slot index, leaving the filler there.
  void DestroyStrip(int32_t index);

  platform::Platform& platform_;
  std::array<TSAN*, kMaxStrips> strips_{};  // registered strips are owned
  int32_t stripHigh_ = -1;
  std::array<TEffectRecord, kMaxEffects> effects_{};
  int32_t effectHigh_ = -1;
  std::unique_ptr<TSAN> filler_;
  gfx::Bitmap fallbackSurface_;
  gfx::Bitmap* canvas_ = nullptr;
  ChangeHandler onChange_;
  bool stopped_ = false;
  bool busy_ = false;
  bool dirty_ = false;
  int32_t streamDepth_ = 0;
  int32_t indexBase_ = 0;
  uint8_t pointerState_ = 0;
  int32_t pAC_ = -1;
  int32_t pEC_ = -1;
  std::unique_ptr<TFastTimer> clock_;
};

}  // namespace animation
