// The pool's limit: the takers beyond it wait for a connection given back or closed, and never
// open one more than it allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "service/ConnectionPool.hpp"

namespace {

// Counts the connections open at once, and the most ever open.
struct Counts {
    std::mutex mutex;
    int open = 0;
    int most = 0;
    int opened = 0;
};

struct Probe {
    explicit Probe(Counts& of) : counts(of) {
        const std::lock_guard lock(counts.mutex);
        ++counts.opened;
        counts.most = std::max(counts.most, ++counts.open);
    }
    ~Probe() {
        const std::lock_guard lock(counts.mutex);
        --counts.open;
    }
    Counts& counts;
};

using Pool = service::ConnectionPool<Probe>;

TEST(ConnectionPool, ATakerBeyondTheLimitWaitsForAConnectionGivenBackOrClosed) {
    Counts counts;
    Pool pool(2);
    const auto open = [&] { return std::make_unique<Probe>(counts); };
    Pool::Held first = pool.take(open);
    Pool::Held second = pool.take(open);
    // Takes on a thread of its own, most often before the main thread frees a place.
    const auto takeBeside = [&](Pool::Held& into) { return std::thread([&] { into = pool.take(open); }); };

    // Given back: the waiting taker gets that one rather than opening a third.
    Probe* const given = first.get();
    Pool::Held third;
    std::thread waiter = takeBeside(third);
    pool.giveBack(std::move(first));
    waiter.join();
    EXPECT_EQ(third.get(), given);

    // Closed: its place goes to a new one.
    Pool::Held fourth;
    std::thread opener = takeBeside(fourth);
    second.reset();
    opener.join();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(counts.opened, 3);
    EXPECT_EQ(counts.most, 2);
}

TEST(ConnectionPool, AConnectionThatCannotBeOpenedTakesNoPlace) {
    Counts counts;
    Pool pool(1);
    EXPECT_THROW(pool.take([]() -> std::unique_ptr<Probe> { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    const Pool::Held taken = pool.take([&] { return std::make_unique<Probe>(counts); });
    EXPECT_EQ(counts.opened, 1);
}

}  // namespace
