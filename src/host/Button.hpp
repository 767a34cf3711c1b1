#pragma once
// Raises onClick when pressed and released on it, or on Enter / Space while focused.

#include "host/Event.hpp"
#include "host/Widget.hpp"

namespace host {

class Button : public Widget {
public:
    Event<> onClick;

protected:
    void handleClick() override { onClick.raise(); }
    void handleSubmit() override { onClick.raise(); }
};

}  // namespace host
