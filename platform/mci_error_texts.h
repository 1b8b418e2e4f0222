// The system's texts for the MCI result codes the program meets, shared by the desktops that
// stand in for MCI.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// False when the code is not one of the mci:: codes.
bool MciErrorText(uint32_t code, std::string& text);

}  // namespace platform
