/*
 * Sets up the web and menu labels once, then places and paints them for each drawing. Both share
 * one font, cursor and click handler.
 */
#include "view/card_links.h"

#include "i18n/translation.h"

namespace view {

CardLinks::CardLinks(platform::TextRenderer& fonts, const tlink::ClickHandler& onClick)
    : list_(fonts), web_(list_.AddLink()), menu_(list_.AddLink()) {
  platform::FontSpec font = fonts.DefaultFont();
  font.underline = true;

  web_->SetText("");
  web_->SetFont(font);
  web_->SetHint(i18n::Translate("Click to visit website"));

  menu_->SetText(i18n::Translate("menu"));
  menu_->SetFont(web_->Font());
  menu_->SetHint(i18n::Translate("Click to show menu"));
  menu_->SetVisible(true);

  for (tlink* label : {web_, menu_}) {
    label->SetCursor(platform::CursorShape::CardCursor);
    label->SetOnClick(onClick);
  }
}

void CardLinks::PaintLinks(bool full, const std::string& link, gfx::Colour linkColour,
                           gfx::Bitmap& canvas, int offset) {
  menu_->SetFontColour(linkColour);
  web_->SetFontColour(linkColour);
  web_->SetText(link);
  // A card without a link shows only the menu label.
  web_->SetVisible(!link.empty());
  if (!full) {
    list_.PaintAll(offset, offset, canvas);
    return;
  }
  // Full screen puts the menu label in the bottom right corner first, because the web label takes
  // its row and its width limit from it.
  menu_->SetLeft(canvas.Width() - menu_->Width() - 2);
  menu_->SetTop(canvas.Height() - menu_->Height() - 2);
  web_->SetLeft(2);
  web_->SetTop(menu_->Top());
  web_->FitToText();
  // A long link is cut short: with the menu at 700 it gets 695 pixels from 2, ending 3 before the
  // menu.
  if (menu_->Left() - 5 < web_->Width()) web_->SetWidth(menu_->Left() - 5);
  list_.PaintAll(0, 0, canvas);
}

}  // namespace view
