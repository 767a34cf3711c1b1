#pragma once
// A machine's display: the text it holds, shown or emptied by the scene's bindings.

#include <string>

#include "host/Component.hpp"

namespace host {
class Text;
}

class Marquee : public host::Component {
public:
    std::string amount;
    host::Text* marquee = nullptr;

    void Amount(std::string value) { amount = std::move(value); }

    void showAmount();
    void hideAmount();
};
