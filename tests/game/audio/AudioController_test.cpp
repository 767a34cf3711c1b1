/*
 * Checks an AudioController and its four audio sources on a headless host. The build method wires
 * the sources by hand, and each test runs a frame before looking at the result, since the main
 * audio is expected to play from then on. One test follows which controller survives a second one
 * and a scene load; the other calls the methods and looks at the source each one works on.
 */
#include "game/audio/AudioController.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/support/GameState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

// The clip holds real samples, so a source that was started still has something to play when
// isPlaying() is asked.
std::shared_ptr<const host::AudioClip> clip(const char* name) {
    return std::make_shared<const host::AudioClip>(name, std::vector<float>(44100, 0.1f));
}

class AudioControllerSources : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();

    AudioController& build(const char* name) {
        // The scope lasts until the return. The controller is added before its sources exist, and
        // its four pointers are filled in while the scope is still open.
        const host::Host::BuildScope scope(host);
        host::Element& e = host.createElement(name);
        auto& controller = e.add<AudioController>();
        // Naming std::pair in the first entry fixes the element type, so the others can be bare
        // braces. Each entry carries the address of a controller field, which the loop fills
        // through *source.
        for (auto [source, clipName] : {std::pair{&controller.mainAudio, "main"},
                                        {&controller.effectFilled, "filled"},
                                        {&controller.effectStar, "star"},
                                        {&controller.effectCashRegister, "cash"}}) {
            host::Element& child = e.addChild(clipName);
            *source = &child.add<host::AudioSource>();
            (*source)->setClip(clip(clipName));
        }
        return controller;
    }
};

TEST_F(AudioControllerSources, TheFirstStartsItsMainAudioAndSurvivesALaterOneRemovesItself) {
    // The next scene builds nothing, so any controller found after the load must have come through
    // it.
    host.registerScene(1, "Next", [](host::Host&) {});
    AudioController& first = build("First");
    headless.frame();
    EXPECT_TRUE(first.mainAudio->isPlaying());
    EXPECT_FALSE(first.effectStar->isPlaying());

    AudioController& second = build("Second");
    // The id is copied now because the frame below destroys the element, after which the reference
    // to second must not be used.
    const auto id = second.element().id();
    headless.frame();
    EXPECT_FALSE(host.isAlive(id));
    EXPECT_EQ(AudioController::instance, &first);

    host.loadScene(1);
    headless.frame();
    // Comparing the whole list checks both that one controller is left and that it is the first.
    EXPECT_EQ(host.findComponents<AudioController>(), std::vector<AudioController*>{&first});
    EXPECT_TRUE(first.mainAudio->isPlaying());
}

TEST_F(AudioControllerSources, EachMethodWorksItsSource) {
    AudioController& c = build("Controller");
    headless.frame();
    c.LowVolume();
    EXPECT_FLOAT_EQ(c.mainAudio->volume(), 0.25f);
    c.NormalizeVolume();
    EXPECT_FLOAT_EQ(c.mainAudio->volume(), 1.0f);
    c.MuteMainAudio();
    EXPECT_TRUE(c.mainAudio->mute());
    // The same call mutes and unmutes: the second one undoes the first.
    c.MuteMainAudio();
    EXPECT_FALSE(c.mainAudio->mute());

    struct Case {
        const char* what;
        std::function<void()> start, stop;
        host::AudioSource* source;
    };
    // The pour has two rows because either FullGlass or MuteFilled can end it.
    const std::vector<Case> cases{
        {"FillGlass/FullGlass", [&] { c.FillGlass(2); }, [&] { c.FullGlass(2); }, c.effectFilled},
        {"FillGlass/MuteFilled", [&] { c.FillGlass(0); }, [&] { c.MuteFilled(); }, c.effectFilled},
        {"PlayStar/StopStar", [&] { c.PlayStar(); }, [&] { c.StopStar(); }, c.effectStar},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.start();
        EXPECT_TRUE(k.source->isPlaying());
        k.stop();
        EXPECT_FALSE(k.source->isPlaying());
    }
    c.CashRegister();
    EXPECT_TRUE(c.effectCashRegister->isPlaying());
    // The effects have sources of their own, so starting and stopping them leaves the main audio
    // playing.
    EXPECT_TRUE(c.mainAudio->isPlaying());
}

}  // namespace
