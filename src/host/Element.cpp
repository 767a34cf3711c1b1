/*
 * Maintains the scene tree, in which an element owns its children and components and points back
 * to its parent and host. The active state is cached and pushed down by refreshActive() when a
 * flag or a parent changes, whereas world transforms are worked out from the parent chain on each
 * call. Lifecycle hooks and deferred destruction are handed to the Host, where an element is
 * registered from construction until the end of its destructor.
 */
#include "host/Element.hpp"

#include <algorithm>

#include "host/Host.hpp"

namespace host {

Element::Element(Host& host, std::string name) : host_(&host), name_(std::move(name)) { host_->registerElement(*this); }

Element::~Element() {
    // Children first, then own components: a component may still look at its children.
    children_.clear();
    components_.clear();
    host_->unregisterElement(*this);
}

void Element::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A host root has no parent and counts as having an active one; any other element without a
    // parent is inactive.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : isRoot_);
}

void Element::destroy() { host_->destroy(*this); }

void Element::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroying_;
    // An unchanged state ends the descent, so a child that is switched off itself runs no hooks
    // when its parent goes inactive.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Loops by index because a hook may add components or children, which would invalidate
        // iterators.
        for (std::size_t i = 0; i < components_.size(); ++i) host_->awaken(*components_[i]);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(true);
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) host_->disableHooks(*components_[i]);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(false);
    }
}

Element& Element::addChild(std::string name) { return host_->createElement(std::move(name), this); }

std::unique_ptr<Element> Element::detach() {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing a slot that still held the pointer would
    // delete this element.
    std::unique_ptr<Element> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Element::setParent(Element& newParent) {
    // Moving under itself or a descendant would make a cycle of owners cut off from the tree, so
    // such calls do nothing.
    if (&newParent == parent_ || &newParent == this || isAncestorOf(newParent) || isRoot_) return;
    std::unique_ptr<Element> self = detach();
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    // Hooks run only if the active state differs under the new parent; a move between two active
    // parents runs none.
    refreshActive(newParent.activeInHierarchy_);
}

std::size_t Element::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Element::setSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const std::size_t from = siblingIndex();
    // The index is the final position, counted after removal: in A, B, C, moving A to 2 leaves B,
    // C and then inserts at 2, giving B, C, A. Larger indices mean last.
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Element::setAsLastSibling() {
    if (parent_) setSiblingIndex(parent_->children_.size() - 1);
}

Element* Element::find(std::string_view path) const {
    const Element* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Element* next = nullptr;
        // Among children of the same name the first wins, and the search never backs up to try
        // another.
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves the start, and gives null instead of this element.
    return const_cast<Element*>(at == this ? nullptr : at);
}

Element& Element::root() {
    Element* e = this;
    while (e->parent_ && !e->parent_->isRoot_) e = e->parent_;
    return *e;
}

bool Element::isAncestorOf(const Element& other) const {
    for (const Element* e = other.parent_; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

Affine Element::worldMatrix() const {
    Affine m = localMatrix();
    // Parents multiply from the left, so a point passes through the element's own transform first
    // and the topmost one last.
    for (const Element* e = parent_; e; e = e->parent_) m = e->localMatrix() * m;
    return m;
}

// The position is given in the parent's space, so the element's own rotation and scale play no
// part.
Vec2 Element::worldPosition() const { return parent_ ? parent_->worldMatrix().apply(position_) : position_; }

void Element::setWorldPosition(Vec2 p) { position_ = parent_ ? parent_->worldMatrix().inverse().apply(p) : p; }

Rect Element::worldRect() const { return worldMatrix().bounds(localRect()); }

bool Element::containsWorldPoint(Vec2 p) const {
    const Affine m = worldMatrix();
    // Scaled to nothing it covers nothing (a singular inverse would map every point inside).
    if (m.a * m.d - m.b * m.c == 0) return false;
    // Testing in local space is exact for rotated elements, where worldRect() would also take in
    // the corners around them.
    return localRect().contains(m.inverse().apply(p));
}

void Element::attach(std::unique_ptr<Component> component) {
    // Set before the host is told, since hooks run from there may ask for their element.
    component->element_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    host_->componentAttached(ref);
}

void Element::destroyComponent(Component& component) {
    // A repeated call is ignored, so a component is queued only once.
    if (component.destroyed_ || component.element_ != this) return;
    host_->disableHooks(component);
    component.destroyed_ = true;
    host_->pendingDestroyComponents_.push_back(&component);
}

}  // namespace host
