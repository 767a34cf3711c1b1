/*
 * Compares each pair of registered triggers in every step and reports two elements only when their
 * overlap begins, by checking them against the contacts kept from the step before. Pairs are held
 * as element ids, which can still be looked up safely after a handler has destroyed an element.
 */
#include "host/TriggerWorld.hpp"

#include <algorithm>

#include "host/BoxTrigger.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

namespace host {

void TriggerWorld::add(BoxTrigger& trigger) {
    if (std::find(triggers_.begin(), triggers_.end(), &trigger) == triggers_.end()) triggers_.push_back(&trigger);
}

void TriggerWorld::remove(BoxTrigger& trigger) {
    std::erase(triggers_, &trigger);
    const std::uint64_t id = trigger.element().id();
    // Forgetting the element's contacts lets an overlap be reported anew if the trigger is added
    // again.
    std::erase_if(contacts_, [id](const auto& c) { return c.first == id || c.second == id; });
}

namespace {
void tellAll(Element& self, Element& other, std::uint64_t otherId, Host& host) {
    for (std::size_t i = 0; i < self.componentCount(); ++i) {
        // A handler may destroy or hide either element: stop telling once that happened.
        if (!host.isAlive(otherId) || !self.activeInHierarchy()) return;
        Component& c = self.component(i);
        if (c.isActiveAndEnabled()) c.onTrigger(other);
    }
}
}  // namespace

void TriggerWorld::step(Host& host) {
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        const Rect a = triggers_[i]->worldBounds();
        for (std::size_t j = i + 1; j < triggers_.size(); ++j) {
            if (!a.overlaps(triggers_[j]->worldBounds())) continue;
            std::uint64_t x = triggers_[i]->element().id(), y = triggers_[j]->element().id();
            if (x == y) continue;
            if (x > y) std::swap(x, y);
            // Ids 7 and 3 give (3, 7) in either order, and the insert fails for a second overlap
            // of the same two elements, so they are told once.
            if (now.insert({x, y}).second && !contacts_.contains({x, y})) begun.push_back({x, y});
        }
    }
    // Stored before the handlers run, so a remove() called from one erases from the new contacts.
    contacts_ = std::move(now);
    // Handlers run after the scan, since they may move, hide or destroy trigger elements.
    for (auto [x, y] : begun) {
        Element* a = host.elementById(x);
        Element* b = host.elementById(y);
        if (!a || !b || !a->activeInHierarchy() || !b->activeInHierarchy()) continue;
        tellAll(*a, *b, y, host);
        if (host.isAlive(x) && host.isAlive(y)) tellAll(*b, *a, x, host);
    }
}

}  // namespace host
