/*
 * Runs coroutine tasks, resuming each once its wait is over. start() gives a task an entry and
 * runs it to its first wait; each resumeDue() call is then one pass over the entries. A task
 * awaiting another shares its entry with it, so a whole chain has one entry, whose `current` is
 * the frame to resume. Stopping an entry and erasing it are separate steps, because its coroutine
 * may still be on the stack or a pass may be walking the list.
 */
#include "host/Task.hpp"

#include <algorithm>
#include <exception>
#include <iostream>

#include "host/Time.hpp"
#include "host/WebRequest.hpp"

namespace host {

coro::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    // A child hands control straight to the parent awaiting it. Only the root has no continuation,
    // so only its end finishes the entry and returns control to run().
    if (promise.continuation) return promise.continuation;
    if (promise.entry) promise.entry->finished = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Task::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = child.promise();
    // The child's own waits are recorded through this entry, so it must be set before the child
    // starts.
    promise.entry = parent.promise().entry;
    promise.continuation = parent;
    return child;
}

void Task::promise_type::unhandled_exception() noexcept {
    // Rethrowing gives access to the message. The exception is logged and not stored, so an
    // awaiting parent does not receive it.
    try {
        throw;
    } catch (const std::exception& e) {
        std::cerr << "A task ended with an exception: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "A task ended with an unknown exception\n";
    }
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskEntry* entry = h.promise().entry;
    entry->current = h;
    entry->wait = kind;
    // isDue() asks for a later pass than this one, so even a wait of 0 seconds lasts until the
    // next pass.
    entry->suspendedInPass = entry->scheduler->pass();
    entry->predicate = std::move(predicate);
    if (kind == WaitKind::ScaledSeconds) entry->wakeAt = entry->scheduler->scaledTime() + seconds;
    if (kind == WaitKind::RealSeconds) entry->wakeAt = entry->scheduler->realTime() + seconds;
}

WaitAwaiter operator co_await(std::shared_ptr<WebRequest> request) {
    // The predicate shares ownership, keeping the request alive during the wait; a null request
    // counts as done.
    auto finished = [request = std::move(request)] { return !request || request->isDone(); };
    return until(finished);
}

TaskScheduler::TaskScheduler(Clock scaledTime, Clock realTime)
    : scaledTime_(std::move(scaledTime)), realTime_(std::move(realTime)) {}

TaskScheduler::~TaskScheduler() { stopEverything(); }

void TaskScheduler::start(Component* owner, Task task) {
    if (!task) return;
    auto entry = std::make_unique<TaskEntry>();
    entry->scheduler = this;
    entry->owner = owner;
    entry->root = task.release();
    entry->root.promise().entry = entry.get();
    entry->current = entry->root;
    // The entry itself stays put when entries_ grows, so this reference and the pointer in
    // byOwner_ remain valid.
    TaskEntry& ref = *entry;
    entries_.push_back(std::move(entry));
    byOwner_[owner].push_back(&ref);
    run(ref);
}

void TaskScheduler::run(TaskEntry& entry) {
    // While this is above 0, drop() only marks the entry, so a task that stops itself keeps its
    // frame until it suspends.
    ++entry.running;
    entry.current.resume();
    --entry.running;
    if (entry.finished || entry.cancelled) drop(entry);
}

// Frees the frames at once unless the chain is on the stack; then it is freed when it next
// suspends (run() comes back to drop it).
void TaskScheduler::drop(TaskEntry& entry) {
    // Skipped on the second call for a task stopped while running, which left its owner's list the
    // first time.
    if (!entry.cancelled) {
        auto it = byOwner_.find(entry.owner);
        if (it != byOwner_.end()) {
            std::erase(it->second, &entry);
            if (it->second.empty()) byOwner_.erase(it);
        }
    }
    entry.cancelled = true;
    needsCompaction_ = true;
    if (entry.running > 0 || !entry.root) return;
    entry.predicate = nullptr;
    // The handle is emptied before destroy(), so a destructor that stops the same owner cannot
    // free the frames twice.
    std::exchange(entry.root, {}).destroy();
}

void TaskScheduler::stopAll(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    const std::vector<TaskEntry*> mine = it->second;  // drop() edits the list
    for (TaskEntry* entry : mine) drop(*entry);
}

void TaskScheduler::stopEverything() {
    for (auto& entry : entries_)
        if (!entry->cancelled) drop(*entry);
    compact();
}

bool TaskScheduler::isDue(const TaskEntry& entry) const {
    if (entry.cancelled || entry.finished || entry.running > 0) return false;
    if (entry.suspendedInPass >= pass_) return false;
    switch (entry.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return scaledTime() + Time::kClockSlack >= entry.wakeAt;
        case WaitKind::RealSeconds: return realTime() + Time::kClockSlack >= entry.wakeAt;
        case WaitKind::Until: return !entry.predicate || entry.predicate();
    }
    return false;
}

void TaskScheduler::resumeDue() {
    ++pass_;
    inPass_ = true;
    const std::size_t n = entries_.size();  // tasks started during the pass wait for the next
    // Goes by index because a resumed task may start others and make entries_ reallocate.
    // compact() does nothing during a pass, so the first n places stay as they are.
    for (std::size_t i = 0; i < n; ++i) {
        TaskEntry& entry = *entries_[i];
        if (isDue(entry)) run(entry);
    }
    inPass_ = false;
    compact();
}

void TaskScheduler::compact() {
    if (!needsCompaction_ || inPass_) return;
    // Entries still on the stack (a task that stopped itself) stay until they unwind.
    std::erase_if(entries_, [](const std::unique_ptr<TaskEntry>& e) { return e->cancelled && !e->root; });
    // Stays set while a cancelled entry remains, so a later call tries again.
    needsCompaction_ = false;
    for (auto& e : entries_)
        if (e->cancelled) needsCompaction_ = true;
}

std::size_t TaskScheduler::count() const {
    std::size_t n = 0;
    // drop() takes stopped tasks off these lists at once, so they are not counted even while their
    // entries remain.
    for (const auto& [owner, mine] : byOwner_) n += mine.size();
    return n;
}

std::size_t TaskScheduler::countOf(const Component* owner) const {
    auto it = byOwner_.find(owner);
    return it == byOwner_.end() ? 0 : it->second.size();
}

}  // namespace host
