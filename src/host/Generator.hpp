/*
 * Each step drops the last value and resumes the coroutine until its next co_yield or its end. The
 * value and any exception wait in the promise, inside the coroutine frame that the Generator owns.
 * Iterators only point into that frame, so they must not outlive the Generator, and they all share
 * one position.
 */
#pragma once
// A lazily produced sequence: a coroutine that co_yields values, enumerated with range-for.
// Single pass; each call of the coroutine function starts a fresh enumeration.

#include <cstddef>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

#include "host/Coroutine.hpp"

namespace host {

template <class T>
class Generator {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr error;

        Generator get_return_object() { return Generator{Handle::from_promise(*this)}; }
        // Nothing of the body runs until begin().
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive, so done() can still be asked and reset() can
        // destroy it.
        coro::suspend_always final_suspend() noexcept { return {}; }
        template <class U>
        coro::suspend_always yield_value(U&& value) {
            current.emplace(std::forward<U>(value));
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
        // Nested generators are enumerated with a loop, never awaited.
        void await_transform() = delete;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Handle handle) : handle_(handle) {}

        // The reference holds until the next ++, which resets the value.
        const T& operator*() const { return *handle_.promise().current; }
        T& operator*() { return *handle_.promise().current; }
        iterator& operator++() {
            advance(handle_);
            return *this;
        }
        void operator++(int) { ++*this; }
        // An empty Generator has a null handle and counts as finished, so a loop over it runs zero
        // times.
        bool operator==(std::default_sentinel_t) const { return !handle_ || handle_.done(); }

    private:
        Handle handle_{};
    };

    Generator() = default;
    // The source is left null, so the frame is destroyed once.
    Generator(Generator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { reset(); }

    // Starts the coroutine up to its first value; call once.
    iterator begin() {
        if (handle_ && !handle_.done()) advance(handle_);
        return iterator{handle_};
    }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    explicit Generator(Handle handle) : handle_(handle) {}

    static void advance(Handle handle) {
        handle.promise().current.reset();
        handle.resume();
        // Rethrows in the enumerating loop what the body threw; the coroutine is then finished.
        if (handle.promise().error) std::rethrow_exception(std::exchange(handle.promise().error, {}));
    }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_{};
};

}  // namespace host
