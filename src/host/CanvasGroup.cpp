/*
 * Answers whether an element may be used or hit by walking up from it through the enabled groups
 * on each ancestor; the first one that refuses decides.
 */
#include "host/CanvasGroup.hpp"

#include <algorithm>

#include "host/Element.hpp"

namespace host {

namespace {

bool groupsAllow(const Element& element, bool (CanvasGroup::*flag)() const) {
    for (const Element* e = &element; e; e = e->parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < e->componentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&e->component(i));
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!(group->*flag)()) return false;
            // Noted rather than returned at once, so the other groups on this same element are
            // still asked before the climb ends.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) return true;
    }
    return true;
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::allowsInteraction(const Element& element) { return groupsAllow(element, &CanvasGroup::interactable); }

bool CanvasGroup::allowsRaycasts(const Element& element) { return groupsAllow(element, &CanvasGroup::blocksRaycasts); }

}  // namespace host
