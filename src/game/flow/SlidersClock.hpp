#pragma once
// The clock of the customer being served, shown on the sliders screen, which covers the bar: its
// face and how much of its patience has gone, as the bar's clock shows them.

#include "host/Component.hpp"

namespace host {
class Element;
class Host;
class Image;
}  // namespace host
class Timer;

class SlidersClock : public host::Component {
public:
    // Scene data.
    host::Element* clock = nullptr;  // holds the dial and the face; away while no order is open
    host::Image* dial = nullptr;     // filled radially like the bar clock's dial
    host::Image* face = nullptr;

    void onStart() override;
    void onUpdate() override;

    // The clock of the customer whose order is open: tapped, and still waiting.
    static Timer* Served(host::Host& host);

private:
    void Copy();
};
