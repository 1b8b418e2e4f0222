// A popup menu shown at a screen position, modal until an item is chosen or it is dismissed.
#pragma once

#include <optional>
#include <string>

namespace platform {

class PopupMenu {
 public:
  virtual ~PopupMenu() = default;

  // Appends an item; id must lie in 1..0xFFFF and be unique within the menu.
  virtual void AddItem(int id, const std::string& caption) = 0;
  virtual void AddSeparator() = 0;
  // A disabled item is shown greyed and cannot be chosen.
  virtual void SetEnabled(int id, bool enabled) = 0;
  virtual void SetChecked(int id, bool checked) = 0;

  // Shows the menu at a screen position and returns the chosen item's id, or nothing when
  // the menu was dismissed.
  virtual std::optional<int> Show(int screenX, int screenY) = 0;
};

}  // namespace platform
