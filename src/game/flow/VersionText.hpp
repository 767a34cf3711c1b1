#pragma once
// Writes "Version: " and the application's version into its element's text on creation.

#include "host/Component.hpp"

class VersionText : public host::Component {
public:
    void onCreate() override;
};
