// A card made from a signed player: its copies are plainly unsigned, never signed and broken.
#include <gtest/gtest.h>

#include "app/lumetta.h"
#include "document/card_block.h"
#include "platform/card_files.h"
#include "tests/app/card_files.h"
#include "tests/document/card_fixtures.h"
#include "tests/document/pe_image.h"

namespace app {
namespace {

using namespace document::pe_testing;

// The layout parameter gives one run for PE32 and one for PE32+, since the two header formats
// place their fields differently.
class SignedPlayerCopyTest : public card_testing::CardDesktopTest,
                             public ::testing::WithParamInterface<Layout> {};

TEST_P(SignedPlayerCopyTest, CopyDropsTheSignatureAndStillLoads) {
  document::CardDocument source;
  source.ResetCard();
  source.SetpPicture(document::card_testing::BitmapPayload(40, 30, 0x123456));
  document::MemoryStream file(Program(GetParam(), 2048));
  // The block is written before InstallPlayer takes the bytes, so the installed program already
  // carries its own card.
  ASSERT_TRUE(document::WriteCardBlock(source, file));
  InstallPlayer(file.Data());
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard()) << card.ErrorText();

  const std::string target = folder / "copy.exe";
  desktop.HeadlessDialogServices().ScriptSaveAs({true, target, std::nullopt});
  // Both answers are queued ahead of the command, because the dialog and the menu are answered
  // from the script while it runs.
  desktop.ScriptMenuChoice(static_cast<int>(view::CardCommandId::SendToDesktop));
  card.View().CardCommand(view::CardCommandId::MenuLabel);
  ASSERT_TRUE(desktop.HeadlessDialogServices().Messages().empty());

  const document::Bytes copy = card_testing::ReadFile(target);
  // The whole player part is compared with a fresh program built with zero in place of 2048, so
  // leftover signature bytes anywhere in it would show.
  EXPECT_EQ(document::PlayerPartOf(copy), Program(GetParam(), 0, 0));
  document::CardDocument loaded;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), loaded, target)) << loaded.ErrorText();
  EXPECT_EQ(loaded.pPicture(), source.pPicture());
}

INSTANTIATE_TEST_SUITE_P(Formats, SignedPlayerCopyTest, ::testing::Values(kPe32, kPe32Plus),
                         [](const auto& info) { return info.param.magic == kPe32.magic ? "Pe32" : "Pe32Plus"; });

}  // namespace
}  // namespace app
