#pragma once
// What the last frame drew, as JSON, for the browser tests: every visible item in drawing order
// (later on top), with its element's name and its bounds in canvas pixels (1280 x 720, origin
// top left), its alpha (the canvas groups' included) and, for an item that fills (a glass, a
// clock), its fill amount. Texts carry their text, sprites their name; plain rectangles and
// downloaded pictures only their place:
//   [{"kind":"text","text":"Best score","element":"BestScoreCaption","x":290,"y":505,"w":700,"h":60},
//    {"kind":"sprite","name":"button_play","element":"PlayButton",...},
//    {"kind":"rectangle","element":"Splash Background",...}, {"kind":"picture",...}]

#include <string>

#include "host/DrawList.hpp"

namespace host::web {

class DrawListJson {
public:
    static std::string of(const DrawList& list);
};

}  // namespace host::web
