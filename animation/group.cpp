#include "animation/group.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>
#include <string>

#include "animation/depth_scope.h"
#include "animation/effect_object.h"
#include "document/component_stream.h"

namespace animation {

namespace {

// The size of a window that was never sized: the group's own surface, used while the card
// has given it no canvas.
constexpr int kFallbackWidth = 320;
constexpr int kFallbackHeight = 240;
// How much of an effect's box must stay on the canvas, in pixels.
constexpr int64_t kMinVisible = 10;

// A handler that passes each event on unchanged. It holds its own copy of the previous
// handler, so the window may outlive the group.
template <typename... Args>
std::function<void(Args...)> PassOn(std::function<void(Args...)> previous) {
  return [previous = std::move(previous)](Args... args) {
    if (previous) previous(args...);
  };
}

}  // namespace

TSAG::TSAG(platform::Platform& platform)
    : platform_(platform),
      filler_(std::make_unique<TSAN>()),
      fallbackSurface_(kFallbackWidth, kFallbackHeight) {
  strips_.fill(filler_.get());
  canvas_ = &fallbackSurface_;
  clock_ = std::make_unique<TFastTimer>(platform_);
  clock_->SetEnabled(false);
  clock_->SetInterval(kTickInterval);
  clock_->SetOnTick([this](TFastTimer&) { Tick(); });
  clock_->SetEnabled(true);
}

TSAG::~TSAG() {
  Reset();
  // A tick still pending runs against the emptied group.
  clock_.reset();
}

const document::PropertyList& TSAG::Properties() const {
  using namespace document;
  static const PropertyList list(Component::Properties(),
                                 {
                                     IntegerProperty<TSAG>("pAC", &TSAG::pAC, &TSAG::SetpAC),
                                     IntegerProperty<TSAG>("pEC", &TSAG::pEC, &TSAG::SetpEC),
                                     TextProperty<TSAG>("pSANS", &TSAG::pSANS, &TSAG::SetpSANS),
                                     TextProperty<TSAG>("pES", &TSAG::pES, &TSAG::SetpES),
                                 });
  return list;
}

void TSAG::SetCanvas(gfx::Bitmap* canvas) { canvas_ = canvas ? canvas : &fallbackSurface_; }

const TSAN& TSAG::StripOf(const TEffectRecord& effect) const noexcept {
  if (effect.StripIndex < 0 || effect.StripIndex >= kMaxStrips) return *filler_;
  return *strips_[effect.StripIndex];
}

void TSAG::NotifyChange() {
  if (!onChange_) return;
  try {
    onChange_(*this);
  } catch (...) {
    // The picture is recomposed on the next change.
  }
}

void TSAG::MarkDirty() {
  dirty_ = true;
  if (clock_) clock_->Wake();
}

void TSAG::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (!stopped && clock_) clock_->Wake();
}

bool TSAG::Restart() {
  const uint32_t now = platform_.TickCount();
  for (int32_t i = 0; i <= effectHigh_; ++i) StartState(effects_[i], now);
  MarkDirty();
  return true;
}

void TSAG::Tick() {
  if (busy_ || streamDepth_ != 0) return;
  if (stopped_) {
    if (clock_) clock_->Rest();
    return;
  }
  busy_ = true;
  try {
    const bool changed = Advance();
    if (changed || dirty_) {
      dirty_ = false;
      NotifyChange();
    }
    ScheduleNextTick();
  } catch (...) {
    // The group stays usable; the next tick tries again.
  }
  busy_ = false;
}

void TSAG::ScheduleNextTick() {
  // Effects that cannot step (still on their first frame, or with nothing that moves) only
  // step again when a count past 2^31 ms since their last step reads as due; a glance once a
  // second keeps that without ticking all the time.
  constexpr int64_t kGlance = TFastTimer::kMaxInterval;
  // Without a clock (a tick that runs while the clock goes) there is nothing to tell.
  if (dirty_ || !clock_) return;
  const uint32_t now = platform_.TickCount();
  std::optional<int64_t> wait;
  auto sooner = [&wait](int64_t value) { wait = wait ? std::min(*wait, value) : value; };
  for (int32_t i = 0; i <= effectHigh_; ++i) {
    const TEffectRecord& effect = effects_[i];
    if (!effect.Active) continue;
    if (effect.Delay == 0) {
      if (effect.Frame != 1) return;  // put back on frame 1 at the next tick
      continue;
    }
    if (effect.Delay < 0) continue;
    const bool moves = effect.FrameCount >= 2 || effect.Flash != 0 || effect.SpeedH != 0 || effect.SpeedV != 0;
    if (!moves) {
      sooner(kGlance);
      continue;
    }
    // As IsDue measures it.
    const int64_t elapsed = int64_t{static_cast<int32_t>(now)} - int64_t{static_cast<int32_t>(effect.LastStep)};
    if (elapsed > INT32_MAX || elapsed < INT32_MIN) return;
    sooner(std::min(int64_t{effect.Delay} - elapsed, kGlance));
  }
  if (!wait) {
    clock_->Rest();
  } else if (*wait > 0) {
    clock_->RestUntil(now + static_cast<uint32_t>(*wait));
  }
}

bool TSAG::Advance() {
  if (streamDepth_ != 0) return false;
  const uint32_t now = platform_.TickCount();
  bool changed = false;
  for (int32_t i = 0; i <= effectHigh_; ++i) {
    TEffectRecord& effect = effects_[i];
    if (!IsDue(effect, now)) continue;
    Step(effect, now, StripOf(effect).FrameCount());
    changed = true;
  }
  return changed;
}

void TSAG::DrawAll() {
  try {
    for (int32_t i = 0; i <= effectHigh_; ++i) {
      TEffectRecord& stored = effects_[i];
      const TSAN* strip = &StripOf(stored);
      if (strip == filler_.get() || strip->LoadDepth() != 0 || !stored.Active) continue;
      TEffectRecord effect = stored;
      if (!KeepInside(i, effect.X, effect.Y)) {
        stored.X = effect.X;
        stored.Y = effect.Y;
      }
      strip->DrawEffect(effect, *canvas_);
    }
  } catch (...) {
    // What was drawn stays; the next recomposition draws everything again.
  }
}

bool TSAG::KeepInside(int32_t index, int32_t& x, int32_t& y) const noexcept {
  if (index < 0 || index > effectHigh_) return false;
  const TEffectRecord& effect = effects_[index];
  const int64_t left = 0, top = 0, right = canvas_->Width(), bottom = canvas_->Height();
  // The right and bottom bounds are applied last, so they win on a canvas too small for both.
  auto pull = [](int32_t value, int64_t low, int64_t high) {
    int64_t v = value;
    if (v < low) v = low;
    if (v > high) v = high;
    return static_cast<int32_t>(v);
  };
  const int32_t newX = pull(x, left - effect.Width + kMinVisible, right - kMinVisible);
  const int32_t newY = pull(y, top - effect.Height + kMinVisible, bottom - kMinVisible);
  const bool unchanged = newX == x && newY == y;
  x = newX;
  y = newY;
  return unchanged;
}

bool TSAG::PointerInput(uint8_t state, int32_t /*x*/, int32_t /*y*/) {
  bool result = false;
  if (state == 1) {
    result = true;
    if (pointerState_ == 0) NotifyChange();
  }
  pointerState_ = state;
  return result;
}

platform::WindowHandlers TSAG::HookWindow(platform::WindowHandlers previous) {
  platform::WindowHandlers own;
  own.paint = PassOn(std::move(previous.paint));
  own.mouseDown = PassOn(std::move(previous.mouseDown));
  own.mouseMove = PassOn(std::move(previous.mouseMove));
  own.mouseUp = PassOn(std::move(previous.mouseUp));
  own.close = PassOn(std::move(previous.close));
  own.keyDown = PassOn(std::move(previous.keyDown));
  own.menuKey = PassOn(std::move(previous.menuKey));
  own.activate = PassOn(std::move(previous.activate));
  return own;
}

bool TSAG::AddStrip(TSAN* strip) {
  if (!strip) return true;
  for (int32_t i = 0; i <= stripHigh_; ++i)
    if (strips_[i] == strip) return false;
  if (stripHigh_ + 1 >= kMaxStrips) return false;
  ++stripHigh_;
  strips_[stripHigh_] = strip;
  strip->index_ = stripHigh_;
  return true;
}

bool TSAG::RemoveStrip(TSAN* strip) {
  if (!strip || stripHigh_ < 0 || strip->index_ < 0 || strip->index_ > stripHigh_) return false;
  const int32_t removed = strip->index_;
  int32_t kept = 0;
  for (int32_t i = 0; i <= effectHigh_; ++i) {
    TEffectRecord effect = effects_[i];
    if (effect.StripIndex == removed) continue;
    if (effect.StripIndex > removed) --effect.StripIndex;
    effects_[kept++] = effect;
  }
  effectHigh_ = kept - 1;
  for (int32_t i = removed; i < stripHigh_; ++i) {
    strips_[i] = strips_[i + 1];
    strips_[i]->index_ = i;
  }
  strips_[stripHigh_] = filler_.get();
  --stripHigh_;
  return true;
}

bool TSAG::HasRoomForImage(const TSAN& strip, const gfx::Bitmap& image) const {
  int64_t pixels = int64_t{image.Width()} * image.Height();
  for (int32_t i = 0; i <= stripHigh_; ++i) {
    if (strips_[i] == &strip) continue;
    pixels += int64_t{strips_[i]->Image().Width()} * strips_[i]->Image().Height();
  }
  return pixels <= kMaxImagePixels;
}

TSAN* TSAG::NewStrip() {
  if (stripHigh_ + 1 >= kMaxStrips) return nullptr;
  std::unique_ptr<TSAN> strip(new TSAN(this));
  if (strip->Group() != this) return nullptr;
  return strip.release();
}

void TSAG::DestroyStrip(int32_t index) {
  TSAN* strip = strips_[index];
  strips_[index] = filler_.get();
  delete strip;
}

int32_t TSAG::AddEffect(TEffectRecord effect) {
  if (effectHigh_ + 1 >= kMaxEffects) return -1;
  if (effect.StripIndex < 0 || effect.StripIndex > stripHigh_) return -1;
  const TSAN& strip = *strips_[effect.StripIndex];
  effect.Width = strip.pW();
  effect.Height = strip.FrameHeight();
  effect.FrameCount = strip.FrameCount();
  effect.Active = false;
  effects_[++effectHigh_] = effect;
  Restart();
  return effectHigh_;
}

void TSAG::Purge(bool activeOnly) {
  int32_t index = 0;
  while (index <= stripHigh_) {
    bool shown = false;
    for (int32_t i = 0; i <= effectHigh_ && !shown; ++i)
      shown = effects_[i].StripIndex == index && (!activeOnly || effects_[i].Active);
    if (shown) {
      ++index;
    } else {
      // Its destruction removes it from the table, so the next strip moves into this slot.
      DestroyStrip(index);
    }
  }
}

void TSAG::Reset() {
  const int32_t oldHigh = stripHigh_;
  effectHigh_ = -1;
  stripHigh_ = -1;
  for (int32_t i = 0; i <= oldHigh; ++i) DestroyStrip(i);
  MarkDirty();
}

bool TSAG::SaveToStream(document::ByteStream& stream) {
  DepthScope streaming(streamDepth_);
  Purge(true);
  pAC_ = stripHigh_;
  pEC_ = effectHigh_;
  return document::WriteComponentStream(stream, *this);
}

bool TSAG::LoadFromStream(document::ByteStream& stream, bool merge) {
  DepthScope streaming(streamDepth_);
  if (!merge) Reset();
  Purge(true);
  indexBase_ = stripHigh_ + 1;
  // A list whose count is missing from the stream reads as empty.
  pAC_ = -1;
  pEC_ = -1;
  std::string error;
  const bool read = document::ReadComponentStream(stream, *this, error);
  Purge(true);
  return read;
}

document::Bytes TSAG::pSANS() const {
  document::MemoryStream list;
  for (int32_t i = 0; i <= pAC_ && i < kMaxStrips; ++i) strips_[i]->WriteToStream(list);
  return std::move(list.Data());
}

void TSAG::SetpSANS(document::Bytes list) {
  document::MemoryStream stream(std::move(list));
  try {
    for (int64_t n = int64_t{pAC_} + 1; n > 0; --n) {
      TSAN* strip = NewStrip();
      // The table stays full for the rest of the list.
      if (!strip) break;
      // A strip whose stream is missing or damaged keeps its defaults.
      strip->ReadFromStream(stream);
    }
  } catch (const std::exception&) {
    // The strips read so far stay.
  }
}

document::Bytes TSAG::pES() const {
  document::MemoryStream list;
  TAEO scratch;
  for (int32_t i = 0; i <= pEC_ && i < kMaxEffects; ++i) {
    ToEffectObject(effects_[i], scratch);
    document::WriteComponentStream(list, scratch);
  }
  return std::move(list.Data());
}

void TSAG::SetpES(document::Bytes list) {
  document::MemoryStream stream(std::move(list));
  TAEO scratch;
  std::string error;
  try {
    for (int64_t n = int64_t{pEC_} + 1; n > 0; --n) {
      if (!document::ReadComponentStream(stream, scratch, error)) break;
      TEffectRecord effect;
      FromEffectObject(scratch, effect);
      const int64_t stripIndex = int64_t{effect.StripIndex} + indexBase_;
      if (stripIndex < 0 || stripIndex > stripHigh_) continue;
      effect.StripIndex = static_cast<int32_t>(stripIndex);
      const int32_t index = AddEffect(effect);
      if (index < 0) break;
      effects_[index].Active = true;
    }
  } catch (const std::exception&) {
    // The effects read so far stay.
  }
}

}  // namespace animation
