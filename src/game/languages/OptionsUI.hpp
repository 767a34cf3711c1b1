#pragma once
// The options view's own component. The view's texts are kept by the menu and its flags by the
// language loader, so it has nothing of its own to do when shown, hidden or re-labelled.

#include "host/Component.hpp"

class OptionsUI : public host::Component {
public:
    void onEnable() override {}
    void onDisable() override {}
    void updateString() {}
};
