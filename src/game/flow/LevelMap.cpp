/*
 * Lays a sliding window of consecutive levels over a fixed row of badges. Show works out the first
 * level of the window, then gives each node the badge, number and stars of its level; a level
 * counts as played when the record has a star entry for it.
 */
#include "game/flow/LevelMap.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"

void LevelMap::Show(const LevelRecord::Table& record, int next) {
    // The level to go on from stands second to last, so the way ahead shows too.
    const int count = static_cast<int>(nodes.size());
    // With 5 nodes and next 7 the row runs from 4 to 8; with next 2 it would begin at -1, so it is
    // held at 1.
    first_ = std::max(1, next - (count - 2));
    const auto& resources = host().resources();
    for (int i = 0; i < count; ++i) {
        const Node& node = nodes[static_cast<std::size_t>(i)];
        const int level = first_ + i;
        const bool played = level <= static_cast<int>(record.stars.size());
        // The next level is tested first, so it keeps its own badge even when it has been played
        // before.
        const char* badge = level == next ? kNext : played ? kDone : kLocked;
        if (node.badge) node.badge->setSprite(resources.sprite(badge));
        if (node.number) node.number->setText(std::to_string(level));
        const int stars = played ? record.stars[static_cast<std::size_t>(level - 1)] : 0;
        for (int k = 0; k < LevelRecord::kMostStars; ++k) {
            host::Image* star = node.stars[static_cast<std::size_t>(k)];
            if (!star) continue;
            star->element().setActive(played);
            star->setSprite(resources.sprite(k < stars ? kStar : kNoStar));
        }
    }
}
