#pragma once
// A small state machine of clips driven by named flags and triggers, authored by scene data:
//
//   animator.addState("Idle", idleClip, true);
//   animator.addState("Rotate", rotateClip, true);
//   animator.addTransition(Animator::Transition{"Idle", "Rotate"}.whenTrue("StarOne"));
//   animator.addTransition(Animator::Transition::fromAny("Leave").whenTrue("Exit"));
//
// Each frame the current state's clip advances (scaled time unless set otherwise), then the
// first transition that holds is taken: any-state ones first, then the current state's, in the
// order added; at most one per frame. Transitions are instant (no blending).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/AnimationClip.hpp"
#include "host/Component.hpp"

namespace host {

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    struct Condition {
        enum class Kind { IsTrue, IsFalse, Trigger };
        Kind kind = Kind::IsTrue;
        std::string parameter;
    };

    struct Transition {
        std::string from;  // empty: from any state except the target itself
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        // Also wait until the state has played this many lengths of its clip (1 = its end).
        std::optional<float> exitTime;

        static Transition fromAny(std::string target) { return {{}, std::move(target), {}, {}}; }
        Transition& whenTrue(std::string flag) { return with(Condition::Kind::IsTrue, std::move(flag)); }
        Transition& whenFalse(std::string flag) { return with(Condition::Kind::IsFalse, std::move(flag)); }
        // A trigger stays set until a transition that asks for it is taken.
        Transition& onTrigger(std::string trigger) { return with(Condition::Kind::Trigger, std::move(trigger)); }
        Transition& afterExitTime(float lengths = 1) {
            exitTime = lengths;
            return *this;
        }

    private:
        Transition& with(Condition::Kind kind, std::string parameter) {
            conditions.push_back({kind, std::move(parameter)});
            return *this;
        }
    };

    // The first state added is the default one. A looping state's clip starts over at its end;
    // any other holds its last key.
    void addState(std::string name, AnimationClip clip = {}, bool loop = false);
    bool hasState(std::string_view name) const { return states_.find(name) != states_.end(); }
    void setDefaultState(std::string name) { defaultState_ = std::move(name); }
    const std::string& defaultState() const { return defaultState_; }
    void addTransition(Transition transition);

    void setBool(std::string_view name, bool value);
    // False for a flag never set.
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

    // Enters a state at once, from its beginning; false for an unknown one.
    bool play(std::string_view state);
    // Empty until the default state is entered (when the component is first enabled).
    const std::string& currentState() const { return current_; }
    // Seconds since the current state was entered, and the same in lengths of its clip.
    float stateTime() const { return static_cast<float>(elapsed_); }
    float normalizedTime() const;

    UpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    void onEnable() override;
    void onUpdate() override;

private:
    struct State {
        AnimationClip clip;
        bool loop = false;
    };

    void enter(const std::string& name);
    bool holds(const Transition& transition) const;
    void takeTransition();

    std::map<std::string, State, std::less<>> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool, std::less<>> flags_;
    std::set<std::string, std::less<>> triggers_;
    std::string defaultState_;
    std::string current_;
    double elapsed_ = 0;
    bool atStart_ = false;  // events at time 0 are still due
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::uint64_t generation_ = 0;  // changes whenever a state is entered
};

}  // namespace host
