/*
 * Builds the product recursively and lazily: each level takes the prefixes made from the earlier
 * lists and appends each fraction of its own list. The lists {1/2, 2/4} and {1/3} yield (1/2,
 * 1/3), then (2/4, 1/3).
 */
#include "game/core/ExtensionMethods.hpp"

#include <cstddef>
#include <memory>
#include <utility>

namespace {

using Fraction = LevelManager::Fraction;
using Lists = std::vector<std::vector<Fraction>>;

// Product of the first `count` lists; the shared owner keeps them alive for every level.
host::Generator<std::vector<Fraction>> productOfFirst(std::shared_ptr<const Lists> lists, std::size_t count) {
    // The single empty prefix gives the next level something to extend; without it every product
    // would be empty.
    if (count == 0) {
        co_yield std::vector<Fraction>{};
        co_return;
    }
    for (const auto& prefix : productOfFirst(lists, count - 1)) {
        for (const Fraction& x : (*lists)[count - 1]) {
            std::vector<Fraction> next = prefix;
            next.push_back(x);
            co_yield std::move(next);
        }
    }
}

}  // namespace

host::Generator<std::vector<LevelManager::Fraction>> ExtensionMethods::CartesianProduct(Lists sequences) {
    auto lists = std::make_shared<const Lists>(std::move(sequences));
    const std::size_t count = lists->size();
    for (auto& s : productOfFirst(lists, count)) co_yield std::move(s);
}
