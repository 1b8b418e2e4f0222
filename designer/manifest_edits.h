// The designer's edits of a manifest, one control's change each. Most set a value where the
// control points; the few that carry a card rule (a frame style resets the frame's own keys, a
// new sprite gets a strip with its defaults) keep that rule here, not in the page's script.
#pragma once

#include <map>
#include <string>

#include "tools/making/screen_fit.h"

namespace designer {

// The card made from the manifest last, which some edits start from.
struct ShownCard {
  std::string settings;     // every setting of the made card, written out as a manifest
  int32_t pictureInset = 0;  // where the picture starts in the card window
  making::PictureFit fit;   // the picture's size in the source and in the card
};

// edit is JSON: {"op": "set", "path": "/message", "value": "Hi"} (a null value removes the key),
// {"op": "remove", "path": "/bands/2"}, {"op": "move", "path": "/bands/2", "to": 0},
// {"op": "addBand"}, {"op": "addSprite", "image": "star.bmp"} (a strip from that file among
// files, shown at the picture's top left), {"op": "placeSprite", "effect": 2, "x": 40, "y": 60}
// (the sprite's place in the shown card window, stored where the source's picture puts it
// there, a fit undone). A band edit on a manifest without bands starts from the bands the card
// shows. False with error set when the edit does not apply; the manifest stays as it was.
bool EditManifest(std::string& manifest, const std::string& edit, const std::map<std::string, std::string>& files,
                  const ShownCard& shown, std::string& error);

}  // namespace designer
