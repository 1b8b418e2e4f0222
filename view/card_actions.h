// What the card's presentation asks of the card object: its sound, its error box, the about
// screen and the end of the program. The card object implements it.
#pragma once

namespace view {

class CardActions {
 public:
  virtual ~CardActions() = default;

  // Writes the sound file and starts it; false with the card's last-error text saying why.
  virtual bool StartSound() = 0;
  // Stops and closes the sound and deletes its temporary files.
  virtual void StopSound() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool HasSound() = 0;
  // The error box with the card's last-error text.
  virtual void ShowError() = 0;
  virtual void ShowAbout() = 0;
  // Tears the card down and ends the program at once.
  virtual void Exit() = 0;
};

}  // namespace view
