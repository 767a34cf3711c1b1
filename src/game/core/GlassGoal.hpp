#pragma once
// The dispensing glass's measure of the goal: from its first frame, marks in the order's own
// denominators and a line at the goal; when the glass reaches the end of its track, the part
// poured over the goal or the gap left under it, which stays marked while the boss speaks.

#include "game/core/GlassMarks.hpp"
#include "host/Component.hpp"

class GlassController;

class GlassGoal : public host::Component {
public:
    // Scene data.
    GlassController* glass = nullptr;
    GlassMarks marks;
    // The goal the glass is filled to; 0 takes the level's.
    float goal = 0;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    float Goal() const;
    void ShowPoured();

private:
    int parts_ = 1;  // the denominator the glass is marked in
};
