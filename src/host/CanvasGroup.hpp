#pragma once
// Groups everything below an element: fades it (alpha multiplies the alpha of all it draws),
// makes its widgets non-interactable, or lets the pointer pass through it.

#include "host/Component.hpp"

namespace host {

class Element;

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // When false, the pointer passes through the group's elements to whatever lies below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // The groups above this one have no say on it and on what is below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether the enabled groups on the element and its ancestors allow it.
    static bool allowsInteraction(const Element& element);
    static bool allowsRaycasts(const Element& element);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace host
