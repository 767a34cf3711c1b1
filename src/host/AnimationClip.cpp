/*
 * Turns key lists into single-value tracks and replays them onto an element and its descendants.
 * The add methods split a vector or colour into one curve per component, and sample later writes
 * each component back without disturbing the others. length, timeAt and collectEvents convert play
 * time into clip time and due callbacks. The clip stores no play position; the caller passes the
 * elapsed time in.
 */
#include "host/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "host/Element.hpp"
#include "host/Tintable.hpp"

namespace host {

namespace {

// Builds the curve of one component: get picks it from each key's value, and the key times are
// kept.
template <class T, class Get>
AnimationCurve linearOf(const std::vector<AnimationClip::Key<T>>& keys, Get get) {
    std::vector<std::pair<float, float>> points;
    points.reserve(keys.size());
    for (const auto& k : keys) points.emplace_back(k.time, get(k.value));
    return AnimationCurve::linearThrough(points);
}

// Changes one channel of the tint read back from each widget, so the four colour tracks applied in
// turn add up to the full colour. The default case is alpha, as sample passes only colour
// properties here.
void applyTint(Element& e, AnimationClip::Property property, float v) {
    for (Tintable* widget : e.getAll<Tintable>()) {
        Color c = widget->tint();
        switch (property) {
            case AnimationClip::Property::ColorR: c.r = v; break;
            case AnimationClip::Property::ColorG: c.g = v; break;
            case AnimationClip::Property::ColorB: c.b = v; break;
            default: c.a = v; break;
        }
        widget->setTint(c);
    }
}

}  // namespace

float AnimationClip::length() const {
    // A set length wins even when keys or events lie beyond it; those events then never fire. A
    // negative one counts as 0.
    if (length_) return std::max(0.0f, *length_);
    float end = 0;
    for (const Track& t : tracks_) end = std::max(end, t.curve.endTime());
    for (const TimedEvent& e : events_) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::addPosition(const std::vector<Key<Vec2>>& keys, const std::string& path) {
    addCurve(Property::PositionX, linearOf(keys, [](Vec2 v) { return v.x; }), path);
    return addCurve(Property::PositionY, linearOf(keys, [](Vec2 v) { return v.y; }), path);
}

AnimationClip& AnimationClip::addScale(const std::vector<Key<Vec2>>& keys, const std::string& path) {
    addCurve(Property::ScaleX, linearOf(keys, [](Vec2 v) { return v.x; }), path);
    return addCurve(Property::ScaleY, linearOf(keys, [](Vec2 v) { return v.y; }), path);
}

AnimationClip& AnimationClip::addRotation(const std::vector<Key<float>>& keys, const std::string& path) {
    return addCurve(Property::Rotation, linearOf(keys, [](float v) { return v; }), path);
}

AnimationClip& AnimationClip::addColor(const std::vector<Key<Color>>& keys, const std::string& path) {
    addCurve(Property::ColorR, linearOf(keys, [](Color c) { return c.r; }), path);
    addCurve(Property::ColorG, linearOf(keys, [](Color c) { return c.g; }), path);
    addCurve(Property::ColorB, linearOf(keys, [](Color c) { return c.b; }), path);
    return addCurve(Property::ColorA, linearOf(keys, [](Color c) { return c.a; }), path);
}

AnimationClip& AnimationClip::addActive(const std::vector<Key<bool>>& keys, const std::string& path) {
    std::vector<std::pair<float, float>> points;
    for (const auto& k : keys) points.emplace_back(k.time, k.value ? 1.0f : 0.0f);
    // Steps rather than lines, so visibility switches exactly at a key instead of halfway to the
    // next, where a line would cross 0.5.
    return addCurve(Property::Active, AnimationCurve::steps(points), path);
}

AnimationClip& AnimationClip::addCurve(Property property, AnimationCurve curve, const std::string& path) {
    tracks_.push_back({path, property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::function<void()> action) {
    // upper_bound places the event after those with the same time, so equal times fire in the
    // order added. collectEvents relies on this sorting for its own order.
    auto at =
        std::upper_bound(events_.begin(), events_.end(), time, [](float t, const TimedEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(action)});
    return *this;
}

float AnimationClip::timeAt(double elapsed, bool loop) const {
    const double len = length();
    if (elapsed <= 0) return 0;
    // 2.5 s into a 1 s loop gives 0.5. An exact multiple of the length gives 0, the start of the
    // clip and not its end.
    if (loop && len > 0) return static_cast<float>(std::fmod(elapsed, len));
    return static_cast<float>(std::min(elapsed, len));
}

void AnimationClip::collectEvents(double from, double to, bool includeFrom, bool loop,
                                  std::vector<std::function<void()>>& out) const {
    if (events_.empty() || to < from) return;
    const double len = length();
    // Open at from and closed at to, so an event on the border between two frames fires once. The
    // first frame includes from, or an event at time 0 would be missed.
    auto passed = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!loop || len <= 0) {
        for (const TimedEvent& e : events_)
            if (e.time <= len && passed(e.time)) out.push_back(e.action);
        return;
    }
    // Each cycle touched by the interval is tested with its events shifted by whole lengths. For a
    // length of 2 and play from 1.5 to 4.5, cycles 0 to 2 are tried: an event at 1 is tested at 1,
    // 3 and 5 and fires once, at 3.
    const auto first = static_cast<long long>(std::floor(std::max(0.0, from) / len));
    const auto last = static_cast<long long>(std::floor(to / len));
    for (long long cycle = first; cycle <= last; ++cycle)
        for (const TimedEvent& e : events_)
            if (e.time <= len && passed(static_cast<double>(cycle) * len + e.time)) out.push_back(e.action);
}

void AnimationClip::sample(Element& root, float time) const {
    for (const Track& t : tracks_) {
        // The path is looked up on each sample, so a track whose element is missing is skipped for
        // now and applies again once the element can be found.
        Element* e = t.path.empty() ? &root : root.find(t.path);
        if (!e || t.curve.empty()) continue;
        const float v = t.curve.evaluate(time);
        switch (t.property) {
            case Property::PositionX: e->setLocalPosition({v, e->localPosition().y}); break;
            case Property::PositionY: e->setLocalPosition({e->localPosition().x, v}); break;
            case Property::ScaleX: e->setLocalScale({v, e->localScale().y}); break;
            case Property::ScaleY: e->setLocalScale({e->localScale().x, v}); break;
            case Property::Rotation: e->setLocalRotation(v); break;
            case Property::ColorR:
            case Property::ColorG:
            case Property::ColorB:
            case Property::ColorA: applyTint(*e, t.property, v); break;
            case Property::Active: e->setActive(v >= 0.5f); break;
        }
    }
}

}  // namespace host
