#pragma once
// Switches on the start-up bridge of the platform on its own element: in the browser build the
// page's bridge, DataComm, with the companion brought up beside it (it still records the play
// sessions and keeps them on the device); elsewhere the device's bridge, UserDataManager. The
// scene keeps both off until this component says which one the build uses.

#include "host/Component.hpp"

class LoaderPlatform : public host::Component {
public:
    void onCreate() override;
};
