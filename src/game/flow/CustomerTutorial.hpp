#pragma once
// A customer of the tutorial's scripted bar: waits with its order bubble and, when the clocks
// have run out, turns angry and walks away.

#include "host/Component.hpp"
#include "host/Sprite.hpp"

namespace host {
class Animator;
class Element;
class Image;
}  // namespace host

class CustomerTutorial : public host::Component {
public:
    host::Animator* anim = nullptr;
    // Scene data.
    host::Element* customer = nullptr;
    host::Element* buttonCustomer = nullptr;
    host::Sprite angryCustomer;
    host::Image* angry = nullptr;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void CustomersLeave();
};
