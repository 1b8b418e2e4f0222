// The commands of the popup menu and the two labels.
#include "platform/folders.h"
#include "platform/shell_open.h"
#include "view/card_view.h"
#include "view/guarded.h"
#include "view/save_copy_as.h"

namespace view {

void CardView::ShowCardMenu() { ShowCardMenu(platform_.CursorPos()); }

void CardView::ShowCardMenu(platform::Point at) {
  Guarded([&] {
    const CardMenuState state{actions_.HasSound(), actions_.IsPlaying(), card_.FullScreen()};
    if (std::optional<CardCommandId> chosen = menu_->Show(state, at)) CardCommand(*chosen);
  });
}

void CardView::CardCommand(CardCommandId sender) {
  Guarded([&] {
    SetBusyCursor(true);
    RunCommand(sender);
  });
  Guarded([&] { SetBusyCursor(false); });
}

void CardView::RunCommand(CardCommandId sender) {
  switch (sender) {
    case CardCommandId::WebLabel:
      // Only web and mail addresses go to the shell: the link comes from the card file.
      platform::ShellOpen(platform_.Shell(), card_.pLink());
      break;
    case CardCommandId::Play:
      if (!actions_.StartSound()) actions_.ShowError();
      break;
    case CardCommandId::Stop:
      actions_.StopSound();
      break;
    case CardCommandId::FullScreen:
      SetFullScreen(true);
      break;
    case CardCommandId::Windowise:
      SetFullScreen(false);
      break;
    case CardCommandId::About:
      actions_.ShowAbout();
      break;
    case CardCommandId::SendToDesktop: {
      std::string desktop;
      platform::SpecialFolderPath(platform_, platform::ShellFolder::Desktop, {}, true, desktop);
      SaveCopyInto(desktop);
      break;
    }
    case CardCommandId::SendToStartButton:
      SaveCopyInto(platform::MakerFolder(platform_, platform::kCardCopiesSubFolder));
      break;
    case CardCommandId::Exit:
      actions_.Exit();
      break;
    case CardCommandId::MenuLabel:
      ShowCardMenu();
      break;
    case CardCommandId::None:
      break;
  }
}

void CardView::SaveCopyInto(const std::string& folder) {
  // The copy carries the message as the viewer left it in the panel.
  message_->TakeMessage(card_);
  SaveCopyAs(platform_, card_, cardForm_.get(), folder, [this] { actions_.ShowError(); });
}

}  // namespace view
