/*
 * Tests coroutine tasks that belong to a component and are resumed by the host's frames. Worker's
 * tasks write what they did and the frame number into a log, and the tests compare that log with
 * exact frames. Time moves only through advance and frame, at 60 frames per second, so the numbers
 * are the same on each run. Besides the kinds of wait, the tests cover the ways a task can end
 * early: being stopped, its component destroyed, or its element hidden.
 */
#include "host/Task.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.hpp"

namespace {

using host::headless::HeadlessHost;

// Records what its tasks did, with the frame they did it in.
struct Worker : host::Component {
    std::vector<std::string> log;

    // An entry reads like "end@60". Work done before the first frame is marked @0.
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(host().time().frameCount())); }

    host::Task waitScaled(float s) {
        note("begin");
        co_await host::seconds(s);
        note("end");
    }
    host::Task waitReal(float s) {
        co_await host::realSeconds(s);
        note("real");
    }
    host::Task frames(int n) {
        for (int i = 0; i < n; ++i) {
            note("frame" + std::to_string(i));
            co_await host::nextFrame();
        }
    }
    // name is read again after the wait, so the coroutine keeps its own copy.
    host::Task child(std::string name, float s) {
        note(name + " start");
        co_await host::seconds(s);
        note(name + " done");
    }
    host::Task parent() {
        note("parent start");
        co_await child("a", 0.5f);
        co_await child("b", 0.0f);
        note("parent done");
    }
    // Only the pointer is kept, so the flag must outlive the wait.
    host::Task untilFlag(const bool* flag) {
        auto raised = [flag] { return *flag; };
        co_await host::until(raised);
        note("flag");
    }
    host::Task untilShared(std::shared_ptr<int> value) {
        auto positive = [value] { return *value > 0; };
        co_await host::until(positive);
        note("shared " + std::to_string(*value));
    }
    // Stopping from inside cannot cut the running code short: it goes on to its next wait and is
    // dropped there, so the last note is not reached.
    host::Task stopsItself() {
        note("before");
        stopAllTasks();
        co_await host::nextFrame();
        note("never");
    }
};

struct TaskTest : ::testing::Test {
    // Must stay the first member, because h and worker refer to objects inside it.
    HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    Worker& worker = h.createElement("worker").add<Worker>();
};

TEST_F(TaskTest, RunsAtOnceToTheFirstWaitThenResumesAfterTheScaledSeconds) {
    worker.startTask(worker.waitScaled(1.0f));
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin@0"}));
    // One frame short of the second, to show that the wait does not end early; the next frame
    // completes it.
    headless.advance(59.0f / 60.0f);
    EXPECT_EQ(worker.log.size(), 1u);
    headless.frame();
    EXPECT_EQ(worker.log.back(), "end@60");
    EXPECT_EQ(worker.runningTasks(), 0u);
}

TEST_F(TaskTest, ScaledWaitsFreezeAtTimeScaleZeroAndResumeWhereTheyStopped) {
    worker.startTask(worker.waitScaled(1.0f));
    worker.startTask(worker.waitReal(0.5f));
    headless.advance(0.5f);  // 30 frames of the scaled wait used
    h.time().setTimeScale(0);
    headless.advance(10.0f);
    // The real wait ends at frame 30 although time stands still from then on, while the scaled one
    // has half a second left.
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin@0", "real@30"}));
    h.time().setTimeScale(1);
    headless.advance(29.0f / 60.0f);
    EXPECT_EQ(worker.log.size(), 2u);
    headless.frame();
    // 30 frames before the freeze, 600 frozen and 30 after it: the frozen ones count as frames but
    // not towards the wait.
    EXPECT_EQ(worker.log.back(), "end@" + std::to_string(30 + 600 + 30));
}

TEST_F(TaskTest, NextFrameResumesOncePerFrame) {
    worker.startTask(worker.frames(3));
    headless.advance(3.0f / 60.0f);
    // The first note is written by startTask itself, before any frame. The third frame only lets
    // the loop finish.
    EXPECT_EQ(worker.log, (std::vector<std::string>{"frame0@0", "frame1@1", "frame2@2"}));
}

TEST_F(TaskTest, AwaitingAnotherTaskResumesWhenItEnds) {
    worker.startTask(worker.parent());
    headless.advance(2.0f);
    // A parent goes on in the same frame in which its child ends, so "b" starts at 30. Its wait of
    // zero seconds still costs one frame, hence 31.
    EXPECT_EQ(worker.log, (std::vector<std::string>{"parent start@0", "a start@0", "a done@30", "b start@30",
                                                    "b done@31", "parent done@31"}));
    EXPECT_EQ(worker.runningTasks(), 0u);
}

TEST_F(TaskTest, UntilIsCheckedEveryFrame) {
    bool flag = false;
    worker.startTask(worker.untilFlag(&flag));
    headless.advance(1.0f);
    EXPECT_TRUE(worker.log.empty());
    flag = true;
    headless.frame();
    EXPECT_EQ(worker.log, (std::vector<std::string>{"flag@61"}));
}

// The captures of a waiting predicate live exactly as long as the wait.
TEST_F(TaskTest, APredicateKeepsItsCapturesWhileItWaits) {
    auto value = std::make_shared<int>(0);
    worker.startTask(worker.untilShared(value));
    // Six frames, so the one after the change is the seventh, as in "shared 4@7".
    headless.advance(0.1f);
    EXPECT_EQ(value.use_count(), 4);  // ours, the task's parameter, the named predicate, its wait
    *value = 4;
    headless.frame();
    EXPECT_EQ(worker.log.back(), "shared 4@7");
    // Once the task has ended, its frame is freed with all copies, and only the test's own pointer
    // remains.
    EXPECT_EQ(value.use_count(), 1);
}

TEST_F(TaskTest, StopAllTasksEndsThemWithoutResuming) {
    worker.startTask(worker.waitScaled(0.1f));
    worker.startTask(worker.parent());
    // Stopping the parent takes along the child it is waiting for: "a" has started but is never
    // logged as done.
    worker.stopAllTasks();
    headless.advance(2.0f);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin@0", "parent start@0", "a start@0"}));
    EXPECT_EQ(h.tasks().count(), 0u);
}

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    worker.startTask(worker.stopsItself());
    headless.advance(0.5f);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"before@0"}));
    EXPECT_EQ(h.tasks().count(), 0u);
}

TEST_F(TaskTest, ATaskOfADestroyedComponentIsNeverResumed) {
    worker.startTask(worker.waitScaled(0.5f));
    auto* survivor = &h.createElement("other").add<Worker>();
    survivor->startTask(survivor->waitScaled(0.5f));
    // worker refers to a freed object after this, so only the survivor's log is read.
    worker.element().destroy();  // outside a frame: freed at once
    headless.advance(1.0f);
    EXPECT_EQ(survivor->log, (std::vector<std::string>{"begin@0", "end@30"}));
    EXPECT_EQ(h.tasks().count(), 0u);
}

TEST_F(TaskTest, HidingTheElementEndsItsTasksButDisablingTheComponentDoesNot) {
    auto& other = h.createElement("other").add<Worker>();
    worker.startTask(worker.waitScaled(0.5f));
    other.startTask(other.waitScaled(0.5f));
    // The two switches differ: an inactive element ends its tasks for good, while a disabled
    // component's tasks run on.
    worker.element().setActive(false);
    other.setEnabled(false);
    headless.advance(1.0f);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"begin@0"}));
    EXPECT_EQ(other.log, (std::vector<std::string>{"begin@0", "end@30"}));

    worker.startTask(worker.waitScaled(0.1f));  // refused while hidden
    EXPECT_EQ(worker.runningTasks(), 0u);
}

TEST_F(TaskTest, InvokeAfterRunsOnScaledTimeAndDiesWithItsComponent) {
    int calls = 0;
    worker.invokeAfter(0.5f, [&] { ++calls; });
    auto& doomed = h.createElement("doomed").add<Worker>();
    // Adds 100 so that a wrong call would show in the total: 101 instead of 1.
    doomed.invokeAfter(0.5f, [&] { calls += 100; });
    h.time().setTimeScale(0);
    // Scaled time stands still, so this second uses up none of the half second of either call.
    headless.advance(1.0f);
    EXPECT_EQ(calls, 0);
    h.time().setTimeScale(1);
    doomed.element().destroy();
    headless.advance(0.5f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
