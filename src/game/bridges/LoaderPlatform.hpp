#pragma once
// Switches on the device start-up bridge of its own element: the scene keeps the bridge off
// until this component says the build is one that uses it.

#include "host/Component.hpp"

class LoaderPlatform : public host::Component {
public:
    void onCreate() override;
};
