#pragma once
// Finds the trigger areas that began to overlap in a fixed step and tells both sides.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace host {

class BoxTrigger;
class Host;

class TriggerWorld {
public:
    void add(BoxTrigger& trigger);
    void remove(BoxTrigger& trigger);
    void step(Host& host);
    std::size_t size() const { return triggers_.size(); }

private:
    std::vector<BoxTrigger*> triggers_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> contacts_;  // element ids, smaller first
};

}  // namespace host
