#pragma once
// The tutorial's example clocks: the first customer's time runs down, two more customers
// arrive with theirs, and in the end the first one runs out.

#include <array>

#include "host/Component.hpp"

namespace host {
class Element;
class Image;
}  // namespace host

class TimeTutorial : public host::Component {
public:
    // Scene data, one per clock: the time bar (scaled along x) and the dial (filled radially).
    std::array<host::Element*, 3> bar{};
    std::array<host::Image*, 3> face{};
    host::Element* fail = nullptr;
    host::Element* clock2 = nullptr;
    host::Element* clock3 = nullptr;

    void onEnable() override;
    void onDisable() override;

    void ModifyTimer();
    void TimeOver();

private:
    void SetClock(std::size_t n, float amount);
};
