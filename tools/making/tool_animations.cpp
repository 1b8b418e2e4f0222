#include "tools/making/tool_animations.h"

#include "document/byte_stream.h"
#include "document/card_block.h"

#ifdef _WIN32
#include "platform/win32/make_platform.h"
#elif defined(__EMSCRIPTEN__)
#include "platform/still_desktop.h"
#else
#include "platform/headless/headless_platform.h"
#endif

namespace making {
namespace {

std::unique_ptr<platform::Platform> MakeDesktop() {
#ifdef _WIN32
  return platform::win32::MakeWin32Platform();
#elif defined(__EMSCRIPTEN__)
  // The designer's page: no desktop of its own, and the group never runs.
  return std::make_unique<platform::StillDesktop>();
#else
  return std::make_unique<platform::headless::HeadlessPlatform>();
#endif
}

}  // namespace

ToolAnimations::ToolAnimations()
    : desktop_(MakeDesktop()), group_(std::make_unique<animation::TSAG>(*desktop_)) {
  group_->Clock().SetEnabled(false);
}

ToolAnimations::~ToolAnimations() {
  // The group's clock thread ends before the desktop it runs on.
  group_.reset();
}

bool ToolCard::Load(const std::string& cardFile, std::string& error) {
  card_.ResetCard();
  document::MemoryStream stream(cardFile);
  if (document::LoadFromStream(card_, stream)) return true;
  error = card_.ErrorText();
  return false;
}

}  // namespace making
