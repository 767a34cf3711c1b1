#pragma once
// Moves on to another scene once the companion manager has finished its start-up; every scene
// loader of the game waits for that same mark.

#include "host/Component.hpp"
#include "host/Task.hpp"

class NextSceneLoader : public host::Component {
public:
    int nextSceneIndex = 1;  // scene data

    void onStart() override;

private:
    host::Task LoadWhenReady();
};
