#pragma once
// The idle connections of a backend, one per transaction that ran at once: a transaction takes
// one (or opens a new one) and gives it back when it ends well. There are never more than the
// server's worker threads, so the pool needs no limit of its own.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace service {

template <class Connection>
class ConnectionPool {
public:
    template <class Open>
    std::unique_ptr<Connection> take(Open&& open) {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return open();
    }

    void giveBack(std::unique_ptr<Connection> connection) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace service
