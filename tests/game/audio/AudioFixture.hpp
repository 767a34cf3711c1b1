#pragma once
// A headless host with the game's audio element built as the intro builds it, and questions
// about what it plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "game/support/GameState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/parts/AudioElement.hpp"

class AudioFixture : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    host::Element* audio = nullptr;

    void SetUp() override {
        audio = &AudioElement::Build(host);
        headless.frame();
    }

    // The names of the clips that every live source of the host plays now, in source order.
    std::vector<std::string> playing() const {
        std::vector<std::string> names;
        for (host::AudioSource* s : host.findComponents<host::AudioSource>())
            if (s->isPlaying()) names.push_back(s->clip()->name());
        return names;
    }

    host::AudioSource& music() const { return *audio->get<SoundtrackManager>()->audioSource; }

    void stopEverything() const {
        for (host::AudioSource* s : host.findComponents<host::AudioSource>()) s->stop();
    }
};
