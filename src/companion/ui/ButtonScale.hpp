#pragma once
// A button that grows while it is held down.

#include "host/Component.hpp"
#include "host/Math.hpp"
#include "host/PointerHandler.hpp"
#include "host/Task.hpp"

namespace Orvex::Framework::UI {

class ButtonScale : public host::Component, public host::PointerHandler {
public:
    static constexpr float kDuration = 0.125f;

    host::Vec2 from{1, 1};          // resting scale
    host::Vec2 to{1.125f, 1.125f};  // pressed scale

    void onPointerDown() override;
    void onPointerUp() override;
    void onDisable() override;

protected:
    host::Task ScaleTo(host::Vec2 scale, float duration);

private:
    bool widgetInteractable() const;
    void scaleTowards(host::Vec2 scale);

    // Off its resting scale: a press grew it and it has not settled back yet.
    bool away_ = false;
};

}  // namespace Orvex::Framework::UI
