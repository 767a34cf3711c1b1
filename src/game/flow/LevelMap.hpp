#pragma once
// The menu's small map of the levels: a row of badges, each completed level with its best stars,
// the level to go on from marked, the levels beyond it locked.

#include <array>
#include <vector>

#include "game/core/LevelRecord.hpp"
#include "host/Component.hpp"

namespace host {
class Image;
class Text;
}  // namespace host

class LevelMap : public host::Component {
public:
    static constexpr const char* kDone = "map_level_done";
    static constexpr const char* kNext = "map_level_next";
    static constexpr const char* kLocked = "map_level_locked";
    static constexpr const char* kStar = "star_full";
    static constexpr const char* kNoStar = "star_empty";

    struct Node {
        host::Image* badge = nullptr;
        host::Text* number = nullptr;
        std::array<host::Image*, LevelRecord::kMostStars> stars{};
    };
    std::vector<Node> nodes;  // scene data, left to right

    // The levels up to `next`, the one to go on from, and one or more beyond it.
    void Show(const LevelRecord::Table& record, int next);
    // The level of the first badge, once shown.
    int FirstLevel() const { return first_; }

private:
    int first_ = 1;
};
