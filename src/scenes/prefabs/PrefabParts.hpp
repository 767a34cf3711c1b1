#pragma once
// Small pieces the game's templates are built from.

#include <array>
#include <string>

#include "host/Element.hpp"

namespace PrefabParts {

// Flavour n's name in sprite names ("machine_" + name), in flavour order.
inline constexpr std::array<const char*, 4> kFlavourNames{"strawberry", "vanilla", "chocolate", "mint"};

// A child placed at `at` (its pivot, relative to the parent's) with the given size.
inline host::Element& place(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size) {
    host::Element& e = parent.addChild(std::move(name));
    e.setLocalPosition(at);
    e.setSize(size);
    return e;
}

}  // namespace PrefabParts
