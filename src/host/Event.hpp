#pragma once
// Broadcast events: class-wide callback lists that components join while enabled.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Lets an owner (usually a component) leave every event it joined with one call.
class EventBase {
public:
    virtual ~EventBase() = default;
    virtual void leave(Subscription subscription) = 0;

protected:
    static std::uint64_t nextSubscriptionId() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
};

template <class... Args>
class Event final : public EventBase {
public:
    using Callback = std::function<void(Args...)>;

    Subscription join(const void* owner, Callback callback) {
        auto entry = std::make_shared<Entry>(Entry{nextSubscriptionId(), owner, std::move(callback)});
        entries_.push_back(entry);
        return Subscription{entry->id};
    }

    void leave(Subscription subscription) override {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) { return e->id == subscription.id; });
    }

    void leaveAll(const void* owner) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
    }

    // Calls the list as it stood when the raise began: whoever leaves during the raise is
    // still called, whoever joins during it is not.
    void raise(Args... args) {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) entry->callback(args...);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        Callback callback;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace host
