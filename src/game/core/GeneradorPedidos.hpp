#pragma once
// The order cloud's order: draws a set of the level, hides one flavour's amount and shows
// the order's lines with the flavours' pictures.

#include <vector>

#include "host/Component.hpp"
#include "host/Sprite.hpp"

namespace host {
class Image;
class Text;
}  // namespace host

class GeneradorPedidos : public host::Component {
public:
    std::vector<host::Text*> orders;
    std::vector<host::Image*> images;
    std::vector<host::Sprite> flavors;
    int index = 0;
    int aux = 0;

    void onStart() override;
};
