/*
 * Checks how objects are let go: the shared instances as a group through their registered release
 * functions, and single objects through ReleaseObject. Registrations are global to the process, so
 * the test that replaces them puts the real ones back before it checks its result. Windows get
 * extra steps before they are freed, which a window class that notes its own last state makes
 * visible.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/zip_handler.h"
#include "i18n/translation.h"
#include "platform/general.h"
#include "platform/headless/headless_platform.h"
#include "platform/release_object.h"
#include "platform/shared_instances.h"

namespace platform::headless {
namespace {

// Lies at namespace scope so that the release lambdas can use it without capturing anything.
std::vector<std::string> released;

// The functions are registered in a different order from the one expected, so the order must come
// from the SharedInstance value. The language release throws, yet the zip handler after it still
// runs and no exception reaches the caller.
TEST(SharedInstancesTest, ReleasedInTheirFixedOrderEvenWhenOneFails) {
  RegisterSharedRelease(SharedInstance::ZipHandler, [] { released.push_back("zip handler"); });
  RegisterSharedRelease(SharedInstance::Language, [] {
    released.push_back("language table");
    throw std::runtime_error("release failed");
  });
  RegisterSharedRelease(SharedInstance::AboutScreen, [] { released.push_back("about screen"); });
  RegisterSharedRelease(SharedInstance::General, [] { released.push_back("general helper"); });
  ReleaseSharedInstances();
  RegisterSharedRelease(SharedInstance::AboutScreen, nullptr);
  RegisterSharedRelease(SharedInstance::General, ReleaseGeneral);
  RegisterSharedRelease(SharedInstance::Language, i18n::ReleaseLanguage);
  RegisterSharedRelease(SharedInstance::ZipHandler, document::ReleaseZipHandler);

  EXPECT_EQ(released, (std::vector<std::string>{"about screen", "general helper", "language table",
                                                 "zip handler"}));
}

// Records how it was left when it was freed.
class WatchedWindow : public HeadlessWindow {
 public:
  WatchedWindow(HeadlessPlatform& desktop, bool& visibleAtEnd, Window*& parentAtEnd)
      : HeadlessWindow(desktop, {}), visibleAtEnd_(visibleAtEnd), parentAtEnd_(parentAtEnd) {}
  // This body runs before the HeadlessWindow destructor, so it still sees the window's real state.
  // The referenced variables must outlive the window.
  ~WatchedWindow() override {
    visibleAtEnd_ = Visible();
    parentAtEnd_ = Parent();
  }

 private:
  bool& visibleAtEnd_;
  Window*& parentAtEnd_;
};

TEST(ReleaseObjectTest, AWindowIsHiddenAndTakenOffItsParentBeforeItIsFreed) {
  HeadlessPlatform desktop;
  std::unique_ptr<Window> backdrop = desktop.MakeWindow({});
  // Both variables start with the opposite of the expected result, so the test cannot pass unless
  // the destructor has run.
  bool visibleAtEnd = true;
  Window* parentAtEnd = backdrop.get();
  std::unique_ptr<Window> card = std::make_unique<WatchedWindow>(desktop, visibleAtEnd, parentAtEnd);
  card->SetParent(backdrop.get());
  card->SetVisible(true);

  ReleaseObject(card);
  EXPECT_EQ(card, nullptr);
  EXPECT_FALSE(visibleAtEnd);
  EXPECT_EQ(parentAtEnd, nullptr);
  // The pointer is already null here: releasing twice must do nothing.
  ReleaseObject(card);
}

TEST(ReleaseObjectTest, OtherObjectsAreFreed) {
  auto text = std::make_unique<std::string>("label");
  // A string can be neither hidden nor taken off a parent, so ReleaseObject must apply those steps
  // to windows only and just free the rest.
  ReleaseObject(text);
  EXPECT_EQ(text, nullptr);
}

}  // namespace
}  // namespace platform::headless
