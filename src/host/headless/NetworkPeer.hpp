#pragma once
// The other end of a headless host's requests when it is a local server run by the same process
// (a test's): frames wait for its answers, except for those it keeps back on the virtual clock
// or until it is told to let them go. Both calls come from the host's thread.

#include <cstddef>

namespace host::headless {

class NetworkPeer {
public:
    virtual ~NetworkPeer() = default;

    // Requests it has received and keeps back for now.
    virtual std::size_t heldRequests() const = 0;
    // The tied host's virtual time went on by `seconds`.
    virtual void advanced(float seconds) = 0;
};

}  // namespace host::headless
