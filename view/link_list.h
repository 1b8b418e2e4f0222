// tlinks: the labels over the card picture in a fixed table of 1000 slots. Later slots paint
// over earlier ones and win the hit test where labels overlap.
#pragma once

#include <array>
#include <memory>

#include "gfx/bitmap.h"
#include "platform/text_renderer.h"
#include "view/link_label.h"

namespace view {

class tlinks {
 public:
  static constexpr int kCapacity = 1000;

  explicit tlinks(platform::TextRenderer& fonts) : fonts_(fonts) {}
  tlinks(const tlinks&) = delete;
  tlinks& operator=(const tlinks&) = delete;

  // A new label in the next slot, owned by the list; null when the list is full.
  tlink* AddLink();
  // Takes the label out of the list, closing the gap, and destroys it.
  void Release(tlink* label);

  int LastIndex() const { return lastIndex_; }
  tlink* Item(int index) const;
  int IndexOf(const tlink* label) const;

  // The label under the point, by its last rectangle whether it is visible or not; -1 for none.
  int IndexAt(int x, int y) const;
  // Clicks the label under the point; its index, or -1.
  int ClickAt(int x, int y);
  int HoverIndex() const { return hoverIndex_; }
  // The label under the point becomes the hovered one; true when that changed.
  bool UpdateHover(int x, int y);

  // Every visible label, shifted by (dx, dy).
  void PaintAll(int dx, int dy, gfx::Bitmap& canvas) const;

 private:
  platform::TextRenderer& fonts_;
  std::array<std::unique_ptr<tlink>, kCapacity> items_;
  int lastIndex_ = -1;
  int hoverIndex_ = -1;
};

}  // namespace view
