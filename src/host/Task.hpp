#pragma once
// Timed tasks: C++20 coroutines owned by a component and resumed by the host once per frame.
//
//   host::Task Panel::Pop() { co_await host::seconds(0.5f); ... }
//   startTask(Pop());
//
// A coroutine lambda must not capture: its captures die before it resumes. Pass parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/Coroutine.hpp"

namespace host {

class Component;
class TaskScheduler;
class WebRequest;
struct TaskEntry;

class Task {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskEntry* entry = nullptr;             // the scheduling slot shared by a chain of awaits
        coro::coroutine_handle<> continuation;  // the task awaiting this one, if any

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a task runs it in the awaiting task's slot; the awaiter resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    struct OwningChildAwaiter;
    OwningChildAwaiter operator co_await() &&;

private:
    explicit Task(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaiter owns the child's frame, so it is freed when the awaiting expression ends (or with
// the awaiting frame, if that is destroyed first).
struct Task::OwningChildAwaiter : Task::ChildAwaiter {
    Task owner;
    explicit OwningChildAwaiter(Task&& t) : ChildAwaiter{t.handle_}, owner(std::move(t)) {}
};

inline Task::OwningChildAwaiter Task::operator co_await() && { return OwningChildAwaiter(std::move(*this)); }

// What a suspended task waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Until };

struct TaskEntry {
    TaskScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Task::Handle root;                 // owned by the scheduler
    coro::coroutine_handle<> current;  // the innermost suspended frame of the chain
    WaitKind wait = WaitKind::NextFrame;
    double wakeAt = 0;  // on the scaled or unscaled clock
    std::function<bool()> predicate;
    std::uint64_t suspendedInPass = 0;
    int running = 0;
    bool finished = false;
    bool cancelled = false;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Scaled time: frozen while the time scale is 0.
inline WaitAwaiter seconds(float s) { return {WaitKind::ScaledSeconds, s, {}}; }
inline WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
// Checked once per frame; resumes on the first frame it holds.
//
// GCC 12 destroys a capturing lambda written inside a co_await expression twice (its captures
// are freed under the task's feet), so such a predicate must be named first:
//   auto ready = [request] { return request->isDone(); };
//   co_await host::until(ready);
template <class F>
requires std::is_invocable_r_v<bool, F&> WaitAwaiter until(F&& predicate) {
    using Closure = std::remove_cvref_t<F>;
    static_assert(std::is_lvalue_reference_v<F> || std::is_empty_v<Closure> || std::is_pointer_v<Closure>,
                  "name a capturing predicate before co_await host::until(...) (GCC 12 destroys it twice)");
    return {WaitKind::Until, 0, std::function<bool()>(predicate)};
}
// Resumes once the request has finished (successfully, failed or aborted).
WaitAwaiter operator co_await(std::shared_ptr<WebRequest> request);

// Runs the tasks of every component. Owned by the host.
class TaskScheduler {
public:
    using Clock = std::function<double()>;
    TaskScheduler(Clock scaledTime, Clock realTime);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait.
    void start(Component* owner, Task task);
    void stopAll(const Component* owner);
    void stopEverything();
    // One resumption pass; tasks started or suspended during it wait for the next one.
    void resumeDue();

    std::size_t count() const;
    std::size_t countOf(const Component* owner) const;
    double scaledTime() const { return scaledTime_(); }
    double realTime() const { return realTime_(); }
    std::uint64_t pass() const { return pass_; }

private:
    bool isDue(const TaskEntry& entry) const;
    void run(TaskEntry& entry);
    void drop(TaskEntry& entry);
    void compact();

    Clock scaledTime_, realTime_;
    std::vector<std::unique_ptr<TaskEntry>> entries_;
    // The live entries of each owner, so stopping a component's tasks needs no scan of all.
    std::unordered_map<const Component*, std::vector<TaskEntry*>> byOwner_;
    std::uint64_t pass_ = 1;
    bool needsCompaction_ = false;
    bool inPass_ = false;
};

}  // namespace host
