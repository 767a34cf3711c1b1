#pragma once
// A scene's one live instance of a component class: the first one claims the class-wide slot, a
// later one removes its own element, and the slot empties with its holder so the scene can be
// entered again.

#include "host/Element.hpp"

namespace SingleInstance {

// True when `self` holds the slot; otherwise its element is on its way out.
template <class T>
bool Claim(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.element().destroy();
        return false;
    }
    instance = &self;
    return true;
}

template <class T>
void Release(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace SingleInstance
