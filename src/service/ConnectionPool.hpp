#pragma once
// The connections of a backend: a transaction takes an idle one (or opens a new one) and gives it
// back when it ends well; one it does not give back is closed. With a limit, no more than that
// are open at once and a transaction beyond it waits for one to be given back or closed: the
// server's workers outnumber what a shared database server lets each of its clients hold.

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace service {

template <class Connection>
class ConnectionPool {
public:
    // Closes a connection that was not given back, which frees its place.
    class Closer {
    public:
        explicit Closer(ConnectionPool* pool = nullptr) : pool_(pool) {}
        void operator()(Connection* connection) const {
            delete connection;
            if (pool_) pool_->closed();
        }

    private:
        ConnectionPool* pool_;
    };
    using Held = std::unique_ptr<Connection, Closer>;

    explicit ConnectionPool(std::size_t limit = std::numeric_limits<std::size_t>::max()) : limit_(limit) {}

    // `open` makes a new connection (a std::unique_ptr<Connection>), or throws.
    template <class Open>
    Held take(Open&& open) {
        {
            std::unique_lock lock(mutex_);
            freed_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
            if (!idle_.empty()) {
                Held connection(idle_.back().release(), Closer(this));
                idle_.pop_back();
                return connection;
            }
            ++open_;
        }
        try {
            return Held(open().release(), Closer(this));
        } catch (...) {
            closed();
            throw;
        }
    }

    void giveBack(Held connection) {
        const std::lock_guard lock(mutex_);
        idle_.emplace_back(connection.release());
        freed_.notify_one();
    }

private:
    void closed() {
        const std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
    }

    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t open_ = 0;  // idle or taken
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace service
