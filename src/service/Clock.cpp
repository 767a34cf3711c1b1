/*
 * Reads the system's time as whole seconds, through one shared object made on first use and kept
 * until exit.
 */
#include "service/Clock.hpp"

#include <chrono>

namespace service {

namespace {

class SystemClock : public Clock {
public:
    std::int64_t now() const override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const Clock& Clock::system() {
    static const SystemClock clock;
    return clock;
}

}  // namespace service
