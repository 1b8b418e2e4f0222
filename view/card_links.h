// The card's two labels over the bottom edge of its picture: the web link on the left, "menu"
// on the right. Clicks on either go to the card's command handler with the label as sender.
#pragma once

#include <string>

#include "gfx/bitmap.h"
#include "platform/text_renderer.h"
#include "view/link_label.h"
#include "view/link_list.h"

namespace view {

class CardLinks {
 public:
  CardLinks(platform::TextRenderer& fonts, const tlink::ClickHandler& onClick);

  tlinks& List() { return list_; }
  tlink& WebLabel() { return *web_; }
  tlink& MenuLabel() { return *menu_; }

  // Colours both labels with linkColour, takes link as the web label's text (shown only when
  // not empty) and paints the labels onto canvas. The full form first places them in the
  // bottom corners of canvas, which is the picture layer, and cuts a long link 5 pixels before
  // the menu label; the quick form paints them where they are, shifted by offset on both axes
  // (the frame inset when canvas is the whole window image).
  void PaintLinks(bool full, const std::string& link, gfx::Colour linkColour, gfx::Bitmap& canvas,
                  int offset = 0);

 private:
  tlinks list_;
  tlink* web_;
  tlink* menu_;
};

}  // namespace view
