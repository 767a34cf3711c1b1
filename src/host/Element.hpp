#pragma once
// A scene element: name, tag, active flag, place in the tree, 2D transform and components.
//
// Coordinates are canvas pixels (1280x720 reference), x to the right, y down; rotation in
// degrees, clockwise on screen. An element's local position is where its pivot sits relative
// to its parent's pivot; its rectangle spans `size` around the pivot.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Component.hpp"
#include "host/Math.hpp"

namespace host {

class CanvasGroup;
class Host;

class Element {
public:
    Element(Host& host, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Host& host() const { return *host_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Destroy at the end of the frame step; the element goes inactive at once.
    void destroy();
    bool isDestroyed() const { return destroying_; }

    // Tree.
    Element* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Element& child(std::size_t index) const { return *children_[index]; }
    Element& addChild(std::string name);
    // Moves this element under `newParent`, keeping its local transform. A root of the
    // survivors or of the scene is a valid parent.
    void setParent(Element& newParent);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    // Looks for a descendant by a path of child names ("Panel/Title"), inactive ones included.
    Element* find(std::string_view path) const;
    // The topmost ancestor below the host's roots.
    Element& root();
    bool isAncestorOf(const Element& other) const;

    // Transform.
    Vec2 localPosition() const { return position_; }
    void setLocalPosition(Vec2 p) { position_ = p; }
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s) { scale_ = s; }
    float localRotation() const { return rotation_; }
    void setLocalRotation(float degrees) { rotation_ = degrees; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Affine localMatrix() const { return Affine::compose(position_, rotation_, scale_); }
    Affine worldMatrix() const;
    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 p);
    // The element's rectangle in its own space (around the pivot).
    Rect localRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // The axis-aligned bounds of the rectangle on the canvas.
    Rect worldRect() const;
    bool containsWorldPoint(Vec2 p) const;

    // Components.
    template <class C, class... A>
    C& add(A&&... args) {
        static_assert(std::is_base_of_v<Component, C>);
        auto owned = std::make_unique<C>(std::forward<A>(args)...);
        C& ref = *owned;
        // Which per-frame hooks the type declares, so the host calls only those: a scene of
        // many elements then costs what its components do, not a visit of each per hook.
        ref.updates_ = !std::is_same_v<decltype(&C::onUpdate), void (Component::*)()>;
        ref.fixedUpdates_ = !std::is_same_v<decltype(&C::onFixedUpdate), void (Component::*)()>;
        ref.draws_ = !std::is_same_v<decltype(&C::draw), void (Component::*)(DrawList&) const>;
        attach(std::move(owned));
        return ref;
    }
    template <class C>
    C* get() const {
        for (auto& c : components_)
            if (auto* found = dynamic_cast<C*>(c.get()); found && !c->isDestroyed()) return found;
        return nullptr;
    }
    // The element's own C, or a new one added when it has none.
    template <class C>
    C& getOrAdd() {
        if (C* found = get<C>()) return *found;
        return add<C>();
    }
    // The same, remembered in `cache` for as long as that component lives.
    template <class C>
    C& getOrAdd(C*& cache) {
        if (!cache || cache->isDestroyed()) cache = &getOrAdd<C>();
        return *cache;
    }
    template <class C>
    std::vector<C*> getAll() const {
        std::vector<C*> out;
        for (auto& c : components_)
            if (auto* found = dynamic_cast<C*>(c.get()); found && !c->isDestroyed()) out.push_back(found);
        return out;
    }
    // This element first, then its descendants depth first; inactive ones only when asked.
    template <class C>
    C* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (C* c = get<C>()) return c;
        for (auto& ch : children_)
            if (C* c = ch->getInChildren<C>(includeInactive)) return c;
        return nullptr;
    }
    template <class C>
    std::vector<C*> getAllInChildren(bool includeInactive = false) const {
        std::vector<C*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class C>
    C* getInParent() const {
        for (const Element* e = this; e; e = e->parent_)
            if (C* c = e->get<C>()) return c;
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }
    // Destroys one component at the end of the frame step.
    void destroyComponent(Component& component);

private:
    friend class Host;

    template <class C>
    void collectInChildren(std::vector<C*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        auto mine = getAll<C>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    // Re-derives activeInHierarchy for this subtree and runs enable/disable hooks.
    void refreshActive(bool parentActive);
    std::unique_ptr<Element> detach();

    // What every frame reads comes first and close together (an update hook's host and rotation
    // at the very start), so a big scene's step brings in fewer cache lines per element; the id
    // and the names, which only look-ups read, come last.
    Host* host_;
    Vec2 position_{0, 0};
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool isRoot_ = false;  // one of the host's invisible roots
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    CanvasGroup* canvasGroup_ = nullptr;  // the first one, kept by the host for the draw walk
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Element>> children_;
    std::uint64_t id_ = 0;
    std::string name_;
    std::string tag_;
};

}  // namespace host
