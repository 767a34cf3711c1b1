#pragma once
// An on/off switch: a click, Enter or Space flips it. Its graphic (a check mark element) is
// shown while it is on.

#include <cstdint>

#include "host/Event.hpp"
#include "host/Widget.hpp"

namespace host {

class Toggle : public Widget {
public:
    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void setGraphic(Element* element);
    Element* graphic() const { return elementFromId(graphic_); }

    Event<bool> onValueChanged;

    void onEnable() override { refreshGraphic(); }

protected:
    void handleClick() override { setIsOn(!isOn_); }
    void handleSubmit() override { setIsOn(!isOn_); }

private:
    void refreshGraphic();

    std::uint64_t graphic_ = 0;
    bool isOn_ = false;
};

}  // namespace host
