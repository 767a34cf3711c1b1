/*
 * Drives the attempt's clock through simulated time and checks when customers arrive, when ticks
 * come and what ends it all. A recorder joins the clock's signals and stamps what they raise with
 * the host's time, while the tests play the rest of the game by raising the bar's, the pause
 * menu's and the interface's signals themselves. The time per order and the arrival times must be
 * set before the first frame, because the clock starts on it. Signals and level settings are
 * shared by the whole program, so each recorder takes its handlers off when it goes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/core/CustomerButton.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/support/GameState.hpp"
#include "host/Animation.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/TimeTemplates.hpp"

namespace {

// One customer's coming as updateTimer reports it, with the host time at which it was heard.
struct Arrival {
    int customer, slot, look;
    double at;
};

// Everything an attempt's clock raises, written down with the time it came.
struct ClockEvents {
    host::Host& host;
    std::vector<double> ticks;
    std::vector<Arrival> arrivals;
    std::vector<double> timeOuts;
    std::vector<int> secondsReported;
    int impossible = 0;
    int started = 0;

    // Joins with its own address as the key, the same key the destructor uses to take the handlers
    // off.
    explicit ClockEvents(host::Host& h) : host(h) {
        TimeController::timeInterval.join(this, [this] { ticks.push_back(now()); });
        TimeController::updateTimer.join(this, [this](int customer, int slot, int look) {
            arrivals.push_back({customer, slot, look, now()});
        });
        Timer::timeOut.join(this, [this] { timeOuts.push_back(now()); });
        TimeController::seconds.join(this, [this](int s) { secondsReported.push_back(s); });
        TimeController::impossibleLevel.join(this, [this] { ++impossible; });
        TimeController::timeStart.join(this, [this] { ++started; });
    }
    // The signals outlive this object and the handlers hold its address, so a handler left behind
    // would write into a destroyed recorder at the next raise.
    ~ClockEvents() {
        TimeController::timeInterval.leaveAll(this);
        TimeController::updateTimer.leaveAll(this);
        Timer::timeOut.leaveAll(this);
        TimeController::seconds.leaveAll(this);
        TimeController::impossibleLevel.leaveAll(this);
        TimeController::timeStart.leaveAll(this);
    }
    // The handlers are bound to one address: a copy would hear nothing and keep a record that no
    // longer grows.
    ClockEvents(const ClockEvents&) = delete;
    ClockEvents& operator=(const ClockEvents&) = delete;
    double now() const { return host.time().time(); }
};

// The game over prefab is replaced by a bare tagged element, so a test can see that it was made
// without building the real one.
void registerTemplates(host::Host& host) {
    TimeTemplates::Register(host);
    host.registerTemplate("Prefabs/GameOver", [](host::Element& root) { root.setTag("GameOverProbe"); });
}

// One attempt's clock on its own.
class AttemptClock : public testsupport::GameTest {
protected:
    // The fixed seed makes the draw of customers and looks repeat from run to run. The order of
    // these members matters too: each is built from the one before it, and the recorder, destroyed
    // first, still has its host.
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 11u, .echoLog = false}};
    host::Host& host = headless.host();
    ClockEvents events{host};
    host::Element* time = nullptr;

    void SetUp() override { registerTemplates(host); }

    double now() const { return host.time().time(); }

    // The clock starts on the frame this runs.
    TimeController& start(int timeOrder, std::vector<int> appearance = {0, 6, 12}) {
        // Must come before the prefab is made and run, since the clock works out its tick interval
        // from it. The arrival times can be set after instantiate, as no frame has passed yet.
        LevelManager::_timeOrder = timeOrder;
        time = host.instantiate(TimeTemplates::kTime);
        auto& clock = *time->get<TimeController>();
        clock.appearance = std::move(appearance);
        headless.frame();
        return clock;
    }

    // The clocks are found by name under the prefab's root, so this can be used only after start.
    Timer& timerOf(int slot) { return *time->find("Slot" + std::to_string(slot))->get<Timer>(); }
    // Takes a point in host time, not a duration: at time 2, advanceTo(4.5) runs 2.5 seconds.
    void advanceTo(double t) { headless.advance(static_cast<float>(t - now())); }
};

constexpr double kFrame = 1.0 / 60.0;

// The leaving animation fades the customer out.
bool hasLeft(const Timer& timer) { return timer.imageCustomer->color().a == 0.0f; }

// The expected interval fits a whole division by 20: 39 gives 1, 240 gives 12, and both 19 and -19
// give 0, which is the impossible level.
struct ClockCase {
    int timeOrder;
    bool impossible;
    float interval;
};

using AttemptClockTable = testsupport::GameTest;

TEST_F(AttemptClockTable, TimePerOrderBelowTwentyIsTheImpossibleLevel) {
    const ClockCase cases[] = {{0, true, 0},   {19, true, 0},  {-19, true, 0},
                               {20, false, 1}, {39, false, 1}, {240, false, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeOrder);
        // Each row gets a host of its own, so no clock or game over element of an earlier row can
        // be found in this one.
        host::headless::HeadlessHost fresh{host::HostOptions{.seed = 5u, .echoLog = false}};
        registerTemplates(fresh.host());
        ClockEvents events(fresh.host());
        LevelManager::_timeOrder = c.timeOrder;
        auto& clock = *fresh.host().instantiate(TimeTemplates::kTime)->get<TimeController>();
        fresh.advance(3.0f);

        EXPECT_EQ(events.impossible, c.impossible ? 1 : 0);
        EXPECT_EQ(events.started, c.impossible ? 0 : 1);
        EXPECT_EQ(fresh.host().findByTag("GameOverProbe") != nullptr, c.impossible);
        EXPECT_EQ(clock.interval, c.interval);
        EXPECT_EQ(events.arrivals.empty(), c.impossible);
        // The customers are made either way; on the impossible level none of them ever shows.
        for (host::Element* customer : clock.customers) {
            ASSERT_NE(customer, nullptr);
            if (c.impossible) {
                EXPECT_FALSE(customer->activeSelf());
            }
        }
    }
}

TEST_F(AttemptClock, CustomersAreThreeDistinctTemplatesWithThreeDistinctLooks) {
    // Arrivals one second apart, so that all three have come by 4.5.
    TimeController& clock = start(40, {0, 1, 2});
    advanceTo(4.5);
    ASSERT_EQ(events.arrivals.size(), 3u);
    // Marks what has been seen. The sizes rest on customer numbers from 0 to 3 and looks from 0 to
    // 4, and a mark already set means a repeat.
    std::array<bool, 4> templates{};
    std::array<bool, 5> looks{};
    for (int slot = 0; slot < 3; ++slot) {
        const Arrival& a = events.arrivals[static_cast<std::size_t>(slot)];
        EXPECT_EQ(a.slot, slot);
        EXPECT_FALSE(templates[static_cast<std::size_t>(a.customer)]);
        EXPECT_FALSE(looks[static_cast<std::size_t>(a.look)]);
        templates[static_cast<std::size_t>(a.customer)] = looks[static_cast<std::size_t>(a.look)] = true;
        host::Element* customer = clock.customers[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(customer->activeInHierarchy());
        EXPECT_EQ(customer->tag(), "Customer" + std::to_string(a.customer));
        EXPECT_EQ(customer->get<host::Image>()->sprite().name, TimeTemplates::PictureOf(a.customer, a.look));
        EXPECT_EQ(timerOf(slot).face->sprite().name, TimeTemplates::PictureOf(a.customer, a.look) + "_face");
        EXPECT_EQ(timerOf(slot).CustomerID, a.customer);
        EXPECT_TRUE(timerOf(slot).activeClock);
    }
    // An appearance of 0 brings the first customer about a second after the start.
    EXPECT_NEAR(events.arrivals[0].at, 1.0 + kFrame, 2 * kFrame);
}

TEST_F(AttemptClock, TicksKeepTheirPhaseThroughAPauseAndPausedSecondsAreNotCounted) {
    TimeController& clock = start(40);  // a tick every 2 s
    // Read after start has run its frame, so the expected times below are counted from the clock's
    // start.
    const double t0 = now();
    // Stops between the step at 6 and the tick due at 7, so the pause swallows that tick and
    // leaves those at 3 and 5 alone.
    advanceTo(t0 + 6.2);
    CustomerButton::barTime.raise(99);  // the id is not the clock's business
    EXPECT_TRUE(clock.pauseClock);
    // Resuming at 8.5, off the whole second, shows that the steps keep their old beat: the next
    // tick is at 9, not two seconds after the resume.
    advanceTo(t0 + 8.5);
    UIcontroller::continueTime.raise();
    advanceTo(t0 + 12.5);
    PauseMenu::exitGame.raise();  // the player leaves: the clock stops at its next step
    advanceTo(t0 + 20);

    // The tick due at 7 fell in the pause and is dropped; 9 keeps the phase. The stop outside a
    // tick still lets one more tick through, at 13.
    const std::vector<double> expected{3, 5, 9, 11, 13};
    // The loop below indexes both lists, so a differing count has to end the test here.
    ASSERT_EQ(events.ticks.size(), expected.size());
    for (std::size_t i = 0; i < events.ticks.size(); ++i)
        EXPECT_NEAR(events.ticks[i] - t0, expected[i], 2 * kFrame) << i;
    // Steps at 1..6 and 9..13 count; 7 and 8 were paused.
    EXPECT_EQ(events.secondsReported, std::vector<int>{11});
}

TEST_F(AttemptClock, ServingBringsTheNextCustomerAtOnceUntilAllThreeHaveCome) {
    // Left alone, the second and third customers would come only after some 30 and 60 seconds, so
    // an arrival within the first few seconds can be due only to serving.
    TimeController& clock = start(240, {0, 30, 60});
    const double t0 = now();
    for (int round = 0; round < 3; ++round) {
        // Serving starts at 2, 4 and 6 and ends a second later, at 3, 5 and 7. The first two ends
        // bring the arrivals expected at 3 and 5.
        advanceTo(t0 + 2 + 2 * round);
        CustomerButton::barTime.raise(0);
        // Everyone who has arrived hides with the clocks while the order is served.
        for (int slot = 0; slot <= round; ++slot) {
            EXPECT_FALSE(clock.customers[static_cast<std::size_t>(slot)]->activeSelf());
            EXPECT_FALSE(clock.customerTime[static_cast<std::size_t>(slot)]->activeSelf());
        }
        advanceTo(t0 + 3 + 2 * round);
        UIcontroller::continueTime.raise();
    }
    ASSERT_EQ(events.arrivals.size(), 3u);
    EXPECT_NEAR(events.arrivals[1].at - t0, 3, 2 * kFrame);
    EXPECT_NEAR(events.arrivals[2].at - t0, 5, 2 * kFrame);
    // The last serving only showed them again; nobody new came and no one is waiting.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(clock.customers[static_cast<std::size_t>(slot)]->activeSelf());
        EXPECT_TRUE(clock.customerTime[static_cast<std::size_t>(slot)]->activeSelf());
    }
    // The index has moved past the last of the three customers, and the third serving did not push
    // it further.
    EXPECT_EQ(clock.index, 3);
}

TEST_F(AttemptClock, CustomersWhoCameInOneTickIntervalRunOutOnTheSameTick) {
    TimeController& clock = start(40, {0, 1, 5});  // arrivals at 1 and 2 share their ticks; 6 does not
    const double t0 = now();
    advanceTo(t0 + 45);

    ASSERT_EQ(events.timeOuts.size(), 2u);
    // The first tick is at 3 and the run-out comes 18 intervals of 2 seconds later, at 39.
    EXPECT_NEAR(events.timeOuts[0] - t0, 3 + 2 * 18, 2 * kFrame);
    // Exact equality is meant here: both run out within one tick, so both read the same host time.
    EXPECT_EQ(events.timeOuts[0], events.timeOuts[1]);
    for (int slot = 0; slot < 2; ++slot) {
        Timer& timer = timerOf(slot);
        EXPECT_TRUE(timer.f);
        EXPECT_FALSE(timer.activeClock);
        EXPECT_EQ(timer.timer, Timer::kPatienceTicks);
        EXPECT_TRUE(timer.fail->activeSelf());
        EXPECT_FLOAT_EQ(timer.clockFace->fillAmount(), 1.0f);
        EXPECT_EQ(timer.imageCustomer->sprite().name,
                  TimeTemplates::PictureOf(timer.CustomerID, timer.SpriteID) + "_angry");
        EXPECT_TRUE(hasLeft(timer));
    }
    // The run-out stopped the clock: the third customer's clock ends with that tick.
    EXPECT_FALSE(timerOf(2).f);
    // The third customer came at 6 and was first counted at 7. From 7 to 39 in steps of 2 makes 17
    // ticks.
    EXPECT_EQ(timerOf(2).timer, 17);
    EXPECT_TRUE(clock.stopClock);
    EXPECT_EQ(events.secondsReported.size(), 1u);
}

// What the served customer must show after a right or a wrong order. A right one stops the
// patience clock and the customer stays; after a wrong one the clock runs on while the customer
// fades out.
struct Verdict {
    bool wrong;
    bool failShown, servedShown, clockStops, leaves;
};

TEST_F(AttemptClockTable, TheServedCustomerShowsTheVerdictWhenTheBarReturns) {
    const Verdict cases[] = {{false, false, true, true, false}, {true, true, false, false, true}};
    for (const auto& v : cases) {
        SCOPED_TRACE(v.wrong);
        host::headless::HeadlessHost fresh{host::HostOptions{.seed = 5u, .echoLog = false}};
        registerTemplates(fresh.host());
        LevelManager::_timeOrder = 40;
        host::Element* root = fresh.host().instantiate(TimeTemplates::kTime);
        root->get<TimeController>()->appearance = {0, 1, 2};
        fresh.advance(4.5f);
        Timer& served = *root->find("Slot1")->get<Timer>();
        Timer& other = *root->find("Slot0")->get<Timer>();

        // The served customer is picked out by CustomerID, not by slot, so the id is read from the
        // slot's own timer.
        CustomerButton::barTime.raise(served.CustomerID);
        // Raised while the bar is hidden. The verdict is checked only after continueTime has
        // brought the customers back.
        if (v.wrong) GameManager::WrongOrder.raise();
        fresh.advance(1.0f);
        UIcontroller::continueTime.raise();
        // Read just after the return. The 4.5 seconds that follow hold at least two ticks of 2
        // seconds, so an unchanged count means a stopped clock.
        const int ticksThen = served.timer;
        fresh.advance(4.5f);

        EXPECT_TRUE(served.c);
        EXPECT_FALSE(other.c);
        EXPECT_EQ(served.fail->activeSelf(), v.failShown);
        EXPECT_EQ(served.dispatched->activeSelf(), v.servedShown);
        EXPECT_EQ(served.timer == ticksThen, v.clockStops);
        EXPECT_EQ(hasLeft(served), v.leaves);
        // Only the served customer reacts; the others keep waiting.
        EXPECT_FALSE(other.fail->activeSelf());
        EXPECT_FALSE(other.dispatched->activeSelf());
        EXPECT_TRUE(other.activeClock);
    }
}

TEST_F(AttemptClock, ARestartTakesTheCustomersAtOnceAndTheClockSoonAfter) {
    TimeController& clock = start(40, {0, 1, 2});
    advanceTo(now() + 4);
    // The tags are copied before the restart, because the customers are gone right after it and
    // can't be asked any more.
    std::vector<std::string> tags;
    for (host::Element* customer : clock.customers) tags.push_back(customer->tag());
    PauseMenu::finishTheTime.raise();
    // No frame runs between the raise and this check, so the customers must vanish within the
    // raise itself, while the clock's element is still there.
    for (const std::string& tag : tags) EXPECT_EQ(host.findByTag(tag), nullptr) << tag;
    EXPECT_FALSE(time->isDestroyed());
    advanceTo(now() + 0.3);
    EXPECT_TRUE(host.findComponents<TimeController>().empty());
    EXPECT_LE(events.secondsReported.size(), 1u);
}

TEST_F(AttemptClock, ACompletedLevelSendsEveryoneAwayBeforeTheClockGoes) {
    TimeController& clock = start(40, {0, 1, 2});
    advanceTo(now() + 4);
    // By now, 4 seconds in, all three have arrived, so each has a leaving animation to play.
    UIcontroller::stopTime.raise();
    advanceTo(now() + 0.3);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(timerOf(slot).anim->isPlaying("leave_customer" + std::to_string(timerOf(slot).CustomerID)));
    // This is 1.8 seconds after the level's end: the seconds are already reported, but the
    // customers still exist. They go by 2.2 and the clock by 2.4.
    advanceTo(now() + 1.5);
    EXPECT_EQ(events.secondsReported.size(), 1u);
    EXPECT_FALSE(clock.customers[0]->isDestroyed());
    advanceTo(now() + 0.4);  // 2.2 s after the level end
    EXPECT_TRUE(host.findAllByTag("Customer" + std::to_string(timerOf(0).CustomerID)).empty());
    EXPECT_FALSE(time->isDestroyed());
    advanceTo(now() + 0.2);
    EXPECT_TRUE(host.findComponents<TimeController>().empty());
}

TEST_F(AttemptClock, TheFirstArrivalSwitchesTheBarOverlayOn) {
    host::Element& overlay = host.createElement("Overlay");
    overlay.setTag("Mask");
    auto& sprite = overlay.add<host::SpriteRenderer>();
    // Starts switched off, and the clip does not play by itself, so the sprite can come on only
    // through the arrival.
    sprite.setEnabled(false);
    auto& anim = overlay.add<host::Animation>();
    anim.addClip(host::AnimationClip("mask"));
    anim.setPlayAutomatically(false);
    overlay.add<Mask>();
    start(40);
    // The first customer comes about a second after the start, so 0.5 lies before the arrival and
    // the next check, at 1.5, after it.
    advanceTo(now() + 0.5);
    EXPECT_FALSE(sprite.enabled());
    advanceTo(now() + 1);
    EXPECT_TRUE(sprite.enabled());
}

}  // namespace
