#pragma once
// Moves web transfers on as a frame loop would, without running a frame, until `done` holds.

#include <chrono>
#include <functional>
#include <thread>

#include "host/Http.hpp"

namespace testsupport {

// The limit only catches a hang: a local server answers in milliseconds, a loaded machine
// running sanitizers in seconds. False when it gave up.
inline bool pollUntil(host::Http& http, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        http.poll();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testsupport
