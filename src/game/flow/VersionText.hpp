#pragma once
// Writes the language's word for "Version:" and the application's version into its element's
// text, again whenever the language changes.

#include "host/Component.hpp"

class VersionText : public host::Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    void write();
};
