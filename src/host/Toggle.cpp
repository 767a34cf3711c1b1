/*
 * State changes pass through setIsOnWithoutNotify, which also shows or hides the graphic; setIsOn
 * adds the event on top.
 */
#include "host/Toggle.hpp"

#include "host/Element.hpp"

namespace host {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // Raised last, so listeners find the new state.
    onValueChanged.raise(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    refreshGraphic();
}

void Toggle::setGraphic(Element* element) {
    graphic_ = element ? element->id() : 0;
    refreshGraphic();
}

void Toggle::refreshGraphic() {
    if (Element* g = graphic()) g->setActive(isOn_);
}

}  // namespace host
