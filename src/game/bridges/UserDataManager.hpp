#pragma once
// The start-up bridge of the device builds: brings up the companion, waits until it has finished
// its own start-up, loads the player's progress and starts the intro. On a later visit of the
// first scene it only reloads the progress.

#include <string>

#include "host/Component.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
}

namespace ZemAppExamples {

class UserDataManager : public host::Component {
public:
    inline static bool initialized = false;

    // Scene data.
    host::Element* initialCanvas = nullptr;
    host::Element* Background = nullptr;
    std::string ZemAppGO;  // the companion's template

    void onEnable() override;
    void onStart() override;

    void Load();
    void LoadDelegate(const std::string& serializedGameProgress);
    // Makes the companion's elements from ZemAppGO; the browser build's start-up needs them too.
    void CreateCompanion();

private:
    host::Task StartUp();
    void showScreens();
};

}  // namespace ZemAppExamples
