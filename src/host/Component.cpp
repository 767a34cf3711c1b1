/*
 * Links a component to its host: enabling and disabling run the hooks, and tasks, timers and event
 * subscriptions are recorded so that they can be ended by owner. Tasks go by the component's
 * address, timers by its id, and joined events by the list kept here.
 */
#include "host/Component.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace host {

Component::~Component() { leaveAll(); }

Host& Component::host() const { return element_->host(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive element only the flag changes; no hook runs.
    if (!element_ || !element_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        host().awaken(*this);
    else
        host().disableHooks(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyed_ && element_ && element_->activeInHierarchy();
}

void Component::startTask(Task task) {
    if (!element_ || !element_->activeInHierarchy() || destroyed_) {
        host().log().warning("A task cannot start on the inactive element \"" + element_->name() + "\"");
        return;
    }
    host().tasks().start(this, std::move(task));
}

void Component::stopAllTasks() { host().tasks().stopAll(this); }

std::size_t Component::runningTasks() const { return host().tasks().countOf(this); }

void Component::invokeAfter(float seconds, std::function<void()> action) {
    Host& h = host();
    h.addTimer({h.time().time() + seconds, id_, 0, std::move(action)});
}

void Component::cancelInvokes() { host().cancelTimersOf(id_); }

void Component::leaveAll() {
    // Each event is reached through a stored pointer, so it must still exist here, even when the
    // destructor makes the call.
    for (auto& j : joined_) j.event->leave(j.subscription);
    joined_.clear();
}

}  // namespace host
