#pragma once
// Base of every behaviour attached to a scene element.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {

class DrawList;
class Element;
class Host;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element& element() const { return *element_; }
    Host& host() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, created and on an element active in the hierarchy: the state in which hooks run.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Hooks, each a no-op by default.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onTrigger(Element& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onQuit() {}
    // Adds what the component shows to the frame's draw list (widgets override it).
    virtual void draw(DrawList& /*list*/) const {}

    // Runs the task now up to its first wait; it ends with the component or stopAllTasks().
    // A component whose element is inactive cannot start tasks (the call is logged and ignored).
    void startTask(Task task);
    void stopAllTasks();
    std::size_t runningTasks() const;
    // Calls `action` after `seconds` of scaled time, unless the component is destroyed first.
    void invokeAfter(float seconds, std::function<void()> action);
    void cancelInvokes();

    // Joins an event and remembers it, so leaveAll() (in onDisable) leaves everything at once.
    template <class... Args, class F>
    void join(Event<Args...>& event, F&& callback) {
        joined_.push_back({&event, event.join(this, std::forward<F>(callback))});
    }
    void leaveAll();

private:
    friend class Element;
    friend class Host;

    struct Joined {
        EventBase* event;
        Subscription subscription;
    };

    Element* element_ = nullptr;
    std::vector<Joined> joined_;
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;
    bool updates_ = true;       // overrides onUpdate
    bool fixedUpdates_ = true;  // overrides onFixedUpdate
    bool draws_ = true;         // overrides draw
};

}  // namespace host
