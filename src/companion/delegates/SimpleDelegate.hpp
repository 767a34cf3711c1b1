#pragma once
// Multicast callbacks through which the managers hand results back: a list of targets called in
// the order they were joined. An empty delegate is "absent" and callers skip it.

#include <functional>
#include <utility>
#include <vector>

namespace Orvex::Framework::Delegates {

template <class... Args>
class SimpleDelegate {
public:
    using Target = std::function<void(Args...)>;

    SimpleDelegate() = default;
    SimpleDelegate(std::nullptr_t) {}
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&(!std::is_same_v<std::decay_t<F>, SimpleDelegate>)
        SimpleDelegate(F&& target) {  // NOLINT: implicit, as a single target reads naturally at call sites
        targets_.emplace_back(std::forward<F>(target));
    }

    SimpleDelegate& operator+=(Target target) {
        if (target) targets_.push_back(std::move(target));
        return *this;
    }

    explicit operator bool() const { return !targets_.empty(); }

    // Calls a copy of the list, so a target that changes the delegate does not disturb the call.
    void operator()(Args... args) const {
        const auto targets = targets_;
        for (const auto& t : targets) t(args...);
    }

private:
    std::vector<Target> targets_;
};

}  // namespace Orvex::Framework::Delegates
