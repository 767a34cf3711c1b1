#pragma once
// The service's time: whole seconds since 1970 (UTC). Limits and tickets ask it, never the
// system directly, so their windows can be tested on a clock of the test's own.

#include <cstdint>

namespace service {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;

    static const Clock& system();
};

}  // namespace service
