// The card-making library: a manifest and the bytes of the files it names in, a card out, with
// every rule of `vellumio-card make`. It touches no file system, process or console, so the
// command line and the designer page make the same card from the same source.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tools/making/card_checks.h"
#include "tools/making/packed_media.h"
#include "tools/making/screen_fit.h"

namespace making {

// A card's source: the manifest's JSON text and the bytes of each file it names, keyed by the
// name exactly as the manifest writes it ("photo.jpg", "media/star.bmp").
struct CardSource {
  std::string manifest;
  std::map<std::string, std::string> files;
  // How notes and errors name a file, by the manifest's name (the command line gives the path
  // it read the file from); a name not in it is shown as the manifest writes it.
  std::map<std::string, std::string> shownNames;
};

struct MakeOptions {
  platform::Size screen{1280, 720};  // the screen the card is meant for
  bool fit = false;                  // as --fit
  std::string player;                // a player's bytes (a card on it is cut off); empty: a bare card block
  std::string playerName = "the player";  // how notes and errors name the player
  PackedMedia* packed = nullptr;     // media packed by earlier makings of the source, kept for later ones
  // Shown the card once its block is written: the card the block holds, for what is read from
  // it (the findings, the settings) without loading the block again.
  std::function<void(const document::CardDocument&, const animation::TSAG&)> inspect;
};

struct MadeCard {
  std::string file;                // the card block, or the player part followed by it
  std::vector<std::string> notes;  // what make says beside the card, one sentence each
  platform::Size window;           // the card window's size
  PictureFit fit;                  // the picture's size in the source and in the card
};

// False with error set (the texts `make` prints) when the source makes no card; the notes said
// before the failure are kept in made.
bool MakeCard(const CardSource& source, const MakeOptions& options, MadeCard& made, std::string& error);

// The names of the files the manifest names, media, icon and strip images, each once; nothing
// when the manifest is not valid (MakeCard says why).
std::vector<std::string> FilesNamedBy(const std::string& manifest);

// What check finds in a card file's bytes (a player with a card, or a bare card block). False
// with the loader's error text when the bytes hold no card.
bool CheckCard(const std::string& cardFile, CardCheck& check, std::string& error);

}  // namespace making
