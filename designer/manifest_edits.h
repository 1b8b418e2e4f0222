// The designer's edits of a manifest, one control's change each. Most set a value where the
// control points; the few that carry a card rule (a frame style resets the frame's own keys, a
// new sprite gets a strip with its defaults) keep that rule here, not in the page's script.
#pragma once

#include <map>
#include <string>

namespace designer {

// edit is JSON: {"op": "set", "path": "/message", "value": "Hi"} (a null value removes the key),
// {"op": "remove", "path": "/bands/2"}, {"op": "move", "path": "/bands/2", "to": 0},
// {"op": "addBand"}, {"op": "addSprite", "image": "star.bmp"} (a strip from that file among
// files, shown at the picture's top left). False with error set when the edit does not apply;
// the manifest stays as it was.
bool EditManifest(std::string& manifest, const std::string& edit,
                  const std::map<std::string, std::string>& files, std::string& error);

}  // namespace designer
