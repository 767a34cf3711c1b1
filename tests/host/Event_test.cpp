/*
 * Checks how an event calls its subscribers: in the order they joined, from a list fixed when the
 * raise begins. Addresses of local variables stand in for owners, so one call can remove what an
 * owner joined, while a Subscription removes a single callback.
 */
#include "host/Event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
};

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    host::Event<int, std::string> event;
    event.raise(7, "ignored");
    EXPECT_TRUE(event.empty());
}

TEST(Event, CallsSubscribersInJoinOrderWithArguments) {
    host::Event<int> event;
    std::vector<std::string> calls;
    int first = 0, second = 0;
    event.join(&first, [&](int v) { calls.push_back("first " + std::to_string(v)); });
    event.join(&second, [&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second 3"}));
}

// The list is taken as it stood when the raise began.
TEST(Event, LeavingAndJoiningDuringARaise) {
    host::Event<> event;
    std::vector<std::string> calls;
    int a = 0, b = 0, late = 0;
    // Filled after the first callback has captured it by reference, but before the raise that
    // reads it.
    host::Subscription subB;
    event.join(&a, [&] {
        calls.push_back("a");
        event.leave(subB);  // b was in the snapshot: still called in this raise
        event.join(&late, [&] { calls.push_back("late"); });
    });
    subB = event.join(&b, [&] { calls.push_back("b"); });

    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    event.leaveAll(&a);
    event.raise();
    // b left during the first raise and a just now. What remains joined in that raise and is
    // called for the first time here.
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(Event, LeavingItselfInsideItsCallbackStopsOnlyLaterRaises) {
    host::Event<> event;
    int called = 0;
    host::Subscription self;
    int owner = 0;
    self = event.join(&owner, [&] {
        ++called;
        event.leave(self);
    });
    event.raise();
    event.raise();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(event.empty());
}

TEST(Event, LeaveAllRemovesOnlyThatOwner) {
    host::Event<> event;
    int mine = 0, theirs = 0;
    int calls = 0;
    // The amounts 1, 10 and 100 make the sum tell which callbacks ran.
    event.join(&mine, [&] { calls += 1; });
    event.join(&mine, [&] { calls += 10; });
    event.join(&theirs, [&] { calls += 100; });
    event.leaveAll(&mine);
    event.raise();
    EXPECT_EQ(calls, 100);
}

}  // namespace
