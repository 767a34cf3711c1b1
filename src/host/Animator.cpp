/*
 * Runs one current state at a time: onUpdate advances its clock, fires the clip events passed,
 * samples the clip and then looks for a transition. Flags and triggers are only read at that last
 * step, so setting one has no effect until then. State changes go through enter, which restarts
 * the clock and changes generation_, so onUpdate can tell when an event callback switched states.
 */
#include "host/Animator.hpp"

#include <functional>

#include "host/Host.hpp"

namespace host {

void Animator::addState(std::string name, AnimationClip clip, bool loop) {
    if (defaultState_.empty() && states_.empty()) defaultState_ = name;
    // Adding a name again replaces its clip and loop setting.
    states_.insert_or_assign(std::move(name), State{std::move(clip), loop});
}

void Animator::addTransition(Transition transition) { transitions_.push_back(std::move(transition)); }

void Animator::setBool(std::string_view name, bool value) {
    auto it = flags_.find(name);
    if (it == flags_.end())
        flags_.emplace(std::string(name), value);
    else
        it->second = value;
}

bool Animator::getBool(std::string_view name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

// Triggers form a set, so setting one twice before it is used counts once.
void Animator::setTrigger(std::string_view name) { triggers_.emplace(name); }

void Animator::resetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::play(std::string_view state) {
    if (!hasState(state)) return false;
    enter(std::string(state));
    return true;
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 0;
    const float len = it->second.clip.length();
    // Not capped at 1: 3 s into a 2 s clip gives 1.5, so an exit time of 2 waits for two full
    // loops. A clip of length 0 stays at 1, so an exit time above 1 never holds for it.
    return len > 0 ? static_cast<float>(elapsed_ / len) : 1.0f;
}

void Animator::enter(const std::string& name) {
    current_ = name;
    elapsed_ = 0;
    atStart_ = true;
    ++generation_;
    // Callers check hasState first; an unknown name would dereference the end iterator.
    states_.find(name)->second.clip.sample(element(), 0);
}

void Animator::onEnable() {
    // Enabling again resumes where it was frozen.
    if (current_.empty() && hasState(defaultState_)) enter(defaultState_);
}

void Animator::onUpdate() {
    // Covers a default state that was added or named only after the component was enabled.
    if (current_.empty()) {
        if (!hasState(defaultState_)) return;
        enter(defaultState_);
    }
    const Time& t = host().time();
    const double dt = updateMode_ == UpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime();
    {
        const State& s = states_.find(current_)->second;
        const double from = elapsed_;
        elapsed_ += dt;
        std::vector<std::function<void()>> due;
        s.clip.collectEvents(from, elapsed_, atStart_, s.loop, due);
        // Cleared before the callbacks, since enter sets it again for a state that one of them
        // starts.
        atStart_ = false;
        s.clip.sample(element(), s.clip.timeAt(elapsed_, s.loop));
        const std::uint64_t generation = generation_;
        for (auto& action : due) {
            if (action) action();
            // The remaining events belong to the state just left, so they are dropped, and no
            // transition is tried this frame.
            if (generation_ != generation) return;  // the callback entered a state
        }
    }
    takeTransition();
}

bool Animator::holds(const Transition& transition) const {
    if (transition.exitTime && normalizedTime() < *transition.exitTime) return false;
    for (const Condition& c : transition.conditions) {
        switch (c.kind) {
            case Condition::Kind::IsTrue:
                if (!getBool(c.parameter)) return false;
                break;
            case Condition::Kind::IsFalse:
                if (getBool(c.parameter)) return false;
                break;
            case Condition::Kind::Trigger:
                if (!isTriggerSet(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::takeTransition() {
    const Transition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (const Transition& tr : transitions_) {
            const bool anyState = tr.from.empty();
            // Pass 0 considers only any-state transitions and skips one to the current state,
            // which would otherwise restart it every frame while its flag stays true. Pass 1
            // considers those leaving the current state.
            if (pass == 0 ? !anyState || tr.to == current_ : tr.from != current_) continue;
            // A transition to an unknown state is passed over, which keeps the lookup in enter
            // valid.
            if (hasState(tr.to) && holds(tr)) {
                taken = &tr;
                break;
            }
        }
    if (!taken) return;
    // Only the taken transition uses up its triggers; others stay set for later frames.
    for (const Condition& c : taken->conditions)
        if (c.kind == Condition::Kind::Trigger) resetTrigger(c.parameter);
    enter(taken->to);
}

}  // namespace host
