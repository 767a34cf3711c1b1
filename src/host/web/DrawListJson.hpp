#pragma once
// What the last frame drew, as JSON, for the browser tests: the visible texts and sprites in
// drawing order, each with its element's name and its bounds in canvas pixels (1280 x 720,
// origin top left):
//   [{"kind":"text","text":"Play","element":"Label","x":..,"y":..,"w":..,"h":..},
//    {"kind":"sprite","name":"button_play","element":"PlayButton","x":..,...}, ...]

#include <string>

#include "host/DrawList.hpp"

namespace host::web {

class DrawListJson {
public:
    static std::string of(const DrawList& list);
};

}  // namespace host::web
