/*
 * Fills the popup menu once, in the constructor, and sets its item states again on each Show
 * before the menu opens. Command values serve as item ids in both directions, so the id that comes
 * back converts straight into a command.
 */
#include "view/card_menu.h"

#include "i18n/translation.h"

namespace view {
namespace {

int IdOf(CardCommandId item) { return static_cast<int>(item); }

}  // namespace

CardMenu::CardMenu(platform::Platform& platform, platform::Window& owner)
    : platform_(platform), menu_(platform.MakePopupMenu(owner)) {
  auto add = [this](CardCommandId item, const char* caption) {
    menu_->AddItem(IdOf(item), i18n::Translate(caption));
  };
  add(CardCommandId::Play, "Play");
  add(CardCommandId::Stop, "Stop");
  menu_->AddSeparator();
  add(CardCommandId::FullScreen, "Full Screen");
  add(CardCommandId::Windowise, "Windowise");
  menu_->AddSeparator();
  add(CardCommandId::About, "About...");
  add(CardCommandId::SendToDesktop, "Send To Desktop...");
  add(CardCommandId::SendToStartButton, "Send To Start Button...");
  menu_->AddSeparator();
  add(CardCommandId::Exit, "Exit");
}

// Leaving out checked clears the mark, so an earlier state can't linger.
void CardMenu::SetItem(CardCommandId item, bool enabled, bool checked) {
  menu_->SetEnabled(IdOf(item), enabled);
  menu_->SetChecked(IdOf(item), checked);
}

std::optional<CardCommandId> CardMenu::Show(const CardMenuState& state, platform::Point at) {
  // Play and Stop are never enabled together, and both are grey without sound. Full Screen and
  // Windowise behave as a pair: the current mode is checked and greyed, the other one can be
  // chosen.
  SetItem(CardCommandId::Play, !state.playing && state.hasSound);
  SetItem(CardCommandId::Stop, state.playing && state.hasSound);
  SetItem(CardCommandId::FullScreen, !state.fullScreen, state.fullScreen);
  SetItem(CardCommandId::Windowise, state.fullScreen, !state.fullScreen);
  SetItem(CardCommandId::SendToDesktop, platform_.CanSendToDesktop());
  SetItem(CardCommandId::SendToStartButton, platform_.CanSendToStartButton());
  SetItem(CardCommandId::Exit, true);
  const std::optional<int> chosen = menu_->Show(at.x, at.y);
  if (!chosen) return std::nullopt;
  return static_cast<CardCommandId>(*chosen);
}

}  // namespace view
