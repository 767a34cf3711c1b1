/*
 * Runs the star prefab alone on a headless host and compares its whole course with a fixed
 * schedule. Every frame the animator's three flags and its state are sampled and only changes are
 * kept, while handlers on the star's signals log the sound and the finish with their times. The
 * handlers are keyed by a local variable's address, so they must be taken off before the test
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/Star.hpp"
#include "game/support/GameState.hpp"
#include "host/Animator.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/SummaryTemplates.hpp"

namespace {

// Tolerances below are counted in frames, since a change can be seen only at a frame's end.
constexpr double kFrame = host::headless::HeadlessHost::kFrameTime;

using Star = testsupport::GameTest;

TEST_F(Star, TurnsThroughItsFlagsOnScheduleThenSoundsAndReportsOnce) {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    SummaryTemplates::Register(host);
    int owner = 0;
    std::vector<std::string> events;
    std::vector<double> eventTimes;
    // Keeps both lists in step, so an event and its time share one index.
    auto note = [&](std::string what) {
        events.push_back(std::move(what));
        eventTimes.push_back(host.time().time());
    };
    ::Star::FxSound.join(&owner, [&](FxManager::soundsAvailable sound) {
        note(sound == FxManager::soundsAvailable::star ? "sound" : "other sound");
    });
    ::Star::finishRotate.join(&owner, [&] { note("finished"); });

    host::Element* star = host.instantiate(SummaryTemplates::kStar);
    ASSERT_NE(star, nullptr);
    headless.frame();
    // Taken after the first frame, so all times are measured from there.
    const double started = host.time().time();
    auto& anim = *star->get<host::Animator>();
    std::vector<std::string> states{anim.currentState()};
    struct Flags {
        bool one, two, idle;
        bool operator==(const Flags&) const = default;
    };
    // Seeded with all flags off at 0.0, so the loop adds an entry only when a flag differs from
    // the last one kept.
    std::vector<std::pair<Flags, double>> flags{{{false, false, false}, 0.0}};
    while (host.time().time() - started < 5) {
        headless.frame();
        const Flags now{anim.getBool("StarOne"), anim.getBool("StarTwo"), anim.getBool("StarIdle")};
        if (!(now == flags.back().first)) flags.emplace_back(now, host.time().time() - started);
        if (states.back() != anim.currentState()) states.push_back(anim.currentState());
    }

    // The waits between changes are 0.1, 1.0, 1.75, 1.0 and 0.1 seconds, which add up to 3.95.
    const std::vector<std::pair<Flags, double>> expected{{{false, false, false}, 0.0},  {{true, false, false}, 0.1},
                                                         {{true, true, false}, 1.1},    {{true, false, false}, 2.85},
                                                         {{false, false, false}, 3.85}, {{false, false, true}, 3.95}};
    ASSERT_EQ(flags.size(), expected.size());
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_EQ(flags[i].first, expected[i].first) << i;
        // The slack grows with each step, as lateness can add up: 2.5 frames for the first change,
        // 6.5 for the fifth.
        EXPECT_NEAR(flags[i].second, expected[i].second, (static_cast<double>(i) + 1.5) * kFrame) << i;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"sound", "finished"}));
    ASSERT_EQ(eventTimes.size(), 2u);
    EXPECT_NEAR(eventTimes[0] - started, 3.85, 6 * kFrame);
    EXPECT_NEAR(eventTimes[1] - eventTimes[0], 0.1, 1.5 * kFrame);
    EXPECT_EQ(states, (std::vector<std::string>{"Appear", "Spin", "Shine", "Spin", "Settle", "Idle"}));
    ::Star::FxSound.leaveAll(&owner);
    ::Star::finishRotate.leaveAll(&owner);
}

}  // namespace
