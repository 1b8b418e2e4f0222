#include "view/link_list.h"

#include <algorithm>

namespace view {

tlink* tlinks::AddLink() {
  if (lastIndex_ + 1 >= kCapacity) return nullptr;
  items_[lastIndex_ + 1] = std::make_unique<tlink>(fonts_, this);
  return items_[++lastIndex_].get();
}

void tlinks::Release(tlink* label) {
  const int index = IndexOf(label);
  if (index < 0) return;
  std::unique_ptr<tlink> released = std::move(items_[index]);
  std::move(items_.begin() + index + 1, items_.begin() + lastIndex_ + 1, items_.begin() + index);
  --lastIndex_;
}

tlink* tlinks::Item(int index) const {
  return index >= 0 && index <= lastIndex_ ? items_[index].get() : nullptr;
}

int tlinks::IndexOf(const tlink* label) const {
  if (!label) return -1;
  for (int i = 0; i <= lastIndex_; ++i) {
    if (items_[i].get() == label) return i;
  }
  return -1;
}

int tlinks::IndexAt(int x, int y) const {
  for (int i = lastIndex_; i >= 0; --i) {
    if (items_[i]->Contains(x, y)) return i;
  }
  return -1;
}

int tlinks::ClickAt(int x, int y) {
  const int index = IndexAt(x, y);
  if (index >= 0) items_[index]->Click();
  return index;
}

bool tlinks::UpdateHover(int x, int y) {
  const int previous = hoverIndex_;
  hoverIndex_ = IndexAt(x, y);
  return hoverIndex_ != previous;
}

void tlinks::PaintAll(int dx, int dy, gfx::Bitmap& canvas) const {
  for (int i = 0; i <= lastIndex_; ++i) {
    const tlink& label = *items_[i];
    if (label.Visible())
      label.PaintLabel(label.Left() + dx, label.Top() + dy, i == hoverIndex_, canvas);
  }
}

}  // namespace view
