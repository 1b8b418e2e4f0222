// The card on the screen: the borderless card window with its picture, sprites, labels, frame
// and message panel, the black backdrop behind it in full screen, the two back buffers the
// card is composed in, the mouse (dragging, label clicks, the popup menu) and the commands.
//
// The picture layer holds picture, sprites and labels at picture size; the frame buffer holds
// the whole window, frame rings with the picture layer copied in. An animation frame rebuilds
// only the picture layer and puts on the window only the parts where sprites and labels were
// or are now; the rings are drawn only when the layout or the frame colour changed. Rebuilding
// the layer puts the picture back only where sprites and labels were drawn over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation/group.h"
#include "document/card_document.h"
#include "gfx/bitmap.h"
#include "platform/general.h"
#include "platform/platform.h"
#include "view/card_actions.h"
#include "view/card_command.h"
#include "view/card_links.h"
#include "view/card_menu.h"
#include "view/message_panel.h"

namespace view {

class CardView {
 public:
  // Builds the card window, the backdrop, the message panel, the buffers, the labels and the
  // menu, and hooks the animation group to the window. Nothing is shown. The group must let go
  // of the view (SetCanvas and SetOnChange) before the view goes.
  CardView(platform::Platform& platform, document::CardDocument& card, animation::TSAG& animations,
           CardActions& actions);
  CardView(const CardView&) = delete;
  CardView& operator=(const CardView&) = delete;

  platform::Window& CardForm() { return *cardForm_; }
  platform::Window& BackdropForm() { return *backdropForm_; }
  MessagePanel& Message() { return *message_; }
  CardLinks& Links() { return *links_; }
  const gfx::Bitmap& FrameBuffer() const { return frameBuffer_; }
  const gfx::Bitmap& PictureLayer() const { return pictureLayer_; }

  // Rebuilds the card image and puts it on the window. The quick form redraws the picture layer
  // only (or just what a dirty flag asks for) and presents only what sprites and labels covered
  // before or cover now; the full form also the frame and the layout.
  void Redraw(bool full);
  // Draws the frame rings; the full form also copies the picture layer in and sizes the window
  // and the message panel.
  void ComposeFrame(bool full);
  // The window's paint handler.
  void PaintWindow();
  // The animation group's change handler: a quick redraw, but none while the window is dragged.
  void AnimationFrameChanged();

  // Window client coordinates.
  void CardMouseDown(platform::MouseButton button, int x, int y);
  void CardMouseMove(int x, int y);
  void CardMouseUp(platform::MouseButton button, int x, int y);
  bool MouseHeld() const { return mouseHeld_; }
  // Esc leaves full screen, F11 switches it; the menu key opens the menu at the card.
  void CardKeyDown(int key);
  void CardMenuKey();

  // Shows or hides the card in the current mode: in full screen on the black backdrop.
  void ShowCardWindow(bool visible);
  void SetFullScreen(bool fullScreen) { card_.SetFullScreen(fullScreen); }
  void CentreCardWindow();
  // The card window's title, which the task switcher and screen readers show: the message's
  // first line, or the card's file name when the message has none.
  void NameCardWindow(const std::string& fileName);
  // From now on releasing the right button over the card opens the menu.
  void ArmMenu() { menuArmed_ = true; }

  // At the mouse, or at a screen position.
  void ShowCardMenu();
  void ShowCardMenu(platform::Point at);
  // Runs the command of a menu item or label, with the hourglass showing meanwhile.
  void CardCommand(CardCommandId sender);
  void SetBusyCursor(bool on);

  // Undoes the full-screen parenting of the card window (the first step of the card's
  // teardown).
  void TakeOutOfParents();

 private:
  void RunCommand(CardCommandId sender);
  void SaveCopyInto(const std::string& folder);
  // Both back buffers get their new sizes, or neither does and the error goes on; true when
  // the picture layer changed its size.
  bool ResizeBuffers(platform::Size frame, platform::Size layer);
  void PaintLinks(bool full);
  // The picture into the picture layer: all of it, or only where the last redraw put sprites,
  // and labels too when they are to be painted again.
  void RestorePicture(bool whole, bool labelsToo);
  // Where the sprites will be drawn now, into areas.
  void SpriteAreas(std::vector<gfx::Rect>& areas) const;
  // What the labels show: painted again when it changes.
  struct LabelsLook {
    std::string link;
    int32_t colour = 0;
    int hover = -1;
  };
  LabelsLook LabelsLookNow() const;
  // Whether the labels would look different from when they were painted; reads, copies nothing.
  bool LabelsLookChanged() const;
  // Whether the labels look different now, or a sprite was or will be over them.
  bool LabelsTouched(const std::vector<gfx::Rect>& spritesNow) const;
  // Adds the areas that are not there yet.
  static void NoteAreas(std::vector<gfx::Rect>& areas, const std::vector<gfx::Rect>& more);
  // Adds the part of the box that lies on the picture layer.
  void NoteArea(std::vector<gfx::Rect>& areas, int64_t left, int64_t top, int64_t width, int64_t height) const;
  int FrameInset() const { return card_.FrameInset(); }

  platform::Platform& platform_;
  document::CardDocument& card_;
  animation::TSAG& animations_;
  CardActions& actions_;
  platform::TGeneral general_;

  bool mouseHeld_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  // The right press opened the menu: its release belongs to the menu.
  bool menuOpenedByPress_ = false;
  bool menuArmed_ = false;

  std::unique_ptr<platform::Window> cardForm_;
  std::unique_ptr<platform::Window> backdropForm_;
  std::unique_ptr<MessagePanel> message_;
  gfx::Bitmap frameBuffer_;
  gfx::Bitmap pictureLayer_;
  // Parts of the picture layer that sprites and labels were last drawn on.
  std::vector<gfx::Rect> spriteAreas_;
  std::vector<gfx::Rect> labelAreas_;
  // A quick redraw's lists, kept from frame to frame so that a frame allocates nothing.
  std::vector<gfx::Rect> spritesNow_;
  std::vector<gfx::Rect> redrawn_;
  LabelsLook paintedLabels_;
  std::unique_ptr<CardLinks> links_;
  std::unique_ptr<CardMenu> menu_;
};

}  // namespace view
