/*
 * Finds the text for a result code by comparing the entries of a small constant table in turn. The
 * caller's string is written only on a match, so an unknown code returns false and leaves it as it
 * was. Success, code 0, has an entry too.
 */
#include "platform/mci_error_texts.h"

#include <array>
#include <string_view>

#include "platform/media_control.h"

namespace platform {

bool MciErrorText(uint32_t code, std::string& text) {
  struct Entry {
    uint32_t code;
    std::string_view text;
  };
  // The system's own wording.
  static constexpr std::array kTexts = {
      Entry{mci::kOk, "The specified command was carried out."},
      Entry{mci::kInvalidDeviceId, "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
      Entry{mci::kInvalidDeviceName, "The specified device is not open or is not recognized by MCI."},
      Entry{mci::kFileNotFound, "Cannot find the specified file. Make sure the path and filename are correct."},
      Entry{mci::kExtensionNotFound, "Cannot determine the device type from the given filename extension."},
      Entry{mci::kMissingDeviceName,
            "The specified command requires an alias, file, driver, or device name. Please supply one."},
      Entry{mci::kInvalidFile,
            "The specified file cannot be played on the specified MCI device. The file may be corrupt, or not "
            "in the correct format."},
  };
  for (const Entry& entry : kTexts) {
    if (entry.code == code) {
      text = entry.text;
      return true;
    }
  }
  // The status modes, such as mci::kModeStop, share the namespace but have no entry, so they end
  // here as well.
  return false;
}

}  // namespace platform
