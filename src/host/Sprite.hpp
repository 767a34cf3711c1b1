#pragma once
// A sprite is referred to by name; the backend decides how a name becomes pixels, so the
// value stays cheap to copy and compare.

#include <string>

namespace host {

struct Sprite {
    std::string name;

    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

}  // namespace host
