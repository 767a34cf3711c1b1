/*
 * Checks a coroutine generator with small sequences: values come lazily and in order, generators
 * nest, and an exception leaves through the iterator. The coroutines report through what the
 * caller hands them, a counter or a shared pointer, which shows when a body runs and when its
 * frame is freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Generator.hpp"

namespace {

host::Generator<int> countTo(int n, int* resumed) {
    for (int i = 1; i <= n; ++i) {
        ++*resumed;
        co_yield i;
    }
}

// Each level yields two strings for every value of the level below. Depth 1 gives aleaf and bleaf;
// depth 2 turns aleaf into aaleaf and baleaf before it asks for bleaf.
host::Generator<std::string> nested(int depth) {
    if (depth == 0) {
        co_yield std::string("leaf");
        co_return;
    }
    for (const auto& inner : nested(depth - 1)) {
        co_yield "a" + inner;
        co_yield "b" + inner;
    }
}

host::Generator<int> failsAfterOne() {
    co_yield 1;
    throw std::runtime_error("broken");
}

// Holds a resource in its frame, to see the frame freed when enumeration stops early.
host::Generator<int> holding(std::shared_ptr<int> held) {
    for (;;) co_yield *held;
}

TEST(Generator, ProducesValuesLazilyInOrder) {
    int resumed = 0;
    auto g = countTo(3, &resumed);
    EXPECT_EQ(resumed, 0);  // nothing runs before enumeration
    std::vector<int> seen;
    for (int v : g) {
        seen.push_back(v);
        EXPECT_EQ(resumed, v);  // one step per value
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Generator, EmptyAndNestedSequences) {
    int resumed = 0;
    auto empty = countTo(0, &resumed);
    EXPECT_TRUE(empty.begin() == empty.end());
    std::vector<std::string> seen;
    for (const auto& s : nested(2)) seen.push_back(s);
    EXPECT_EQ(seen, (std::vector<std::string>{"aaleaf", "baleaf", "ableaf", "bbleaf"}));
}

TEST(Generator, ExceptionsReachTheEnumerator) {
    auto g = failsAfterOne();
    auto it = g.begin();
    EXPECT_EQ(*it, 1);
    EXPECT_THROW(++it, std::runtime_error);
}

TEST(Generator, StoppingEarlyOrMovingFreesTheFrameOnce) {
    auto held = std::make_shared<int>(7);
    {
        auto g = holding(held);
        auto moved = std::move(g);
        int taken = 0;
        for (int v : moved) {
            EXPECT_EQ(v, 7);
            if (++taken == 3) break;
        }
        // One owner is the test, the other the coroutine's frame, still suspended after the break.
        // The move made no second frame, so the count falls to 1 once both generators are gone.
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
