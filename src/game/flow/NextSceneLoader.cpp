/*
 * Checks once a frame whether the companion manager is initialised, then loads the scene set in
 * the scene data.
 */
#include "game/flow/NextSceneLoader.hpp"

#include "companion/managers/ZemApp.hpp"
#include "host/Host.hpp"

using Orvex::Framework::Managers::ZemApp;

void NextSceneLoader::onStart() { startTask(LoadWhenReady()); }

host::Task NextSceneLoader::LoadWhenReady() {
    while (!ZemApp::isInitialized()) co_await host::nextFrame();
    host().loadScene(nextSceneIndex);
}
