#pragma once
// A named, key-framed animation of an element and its children: position, scale, rotation,
// colour and visibility tracks, plus callbacks at given times. A value type, played by the
// Animation and Animator components.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/AnimationCurve.hpp"
#include "host/Math.hpp"

namespace host {

class Element;

enum class WrapMode {
    Once,          // plays to the end, holds the last key and stops
    Loop,          // starts over at the end
    ClampForever,  // holds the last key and keeps playing
};

class AnimationClip {
public:
    enum class Property { PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB, ColorA, Active };

    // One animated value. `path` names a descendant of the animated element ("Arm/Hand");
    // empty is the element itself. Colour reaches the element's Tintable widgets; Active
    // shows the element while the value is at least 0.5.
    struct Track {
        std::string path;
        Property property = Property::PositionX;
        AnimationCurve curve;
    };

    struct TimedEvent {
        float time = 0;
        std::function<void()> action;
    };

    template <class T>
    struct Key {
        float time = 0;
        T value{};
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once)
        : name_(std::move(name)), wrapMode_(wrapMode) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // The latest key or event unless set.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    // Key-framed tracks, interpolated linearly between keys.
    AnimationClip& addPosition(const std::vector<Key<Vec2>>& keys, const std::string& path = {});
    AnimationClip& addScale(const std::vector<Key<Vec2>>& keys, const std::string& path = {});
    AnimationClip& addRotation(const std::vector<Key<float>>& keys, const std::string& path = {});
    AnimationClip& addColor(const std::vector<Key<Color>>& keys, const std::string& path = {});
    AnimationClip& addActive(const std::vector<Key<bool>>& keys, const std::string& path = {});
    // Any single value along a curve of one's own.
    AnimationClip& addCurve(Property property, AnimationCurve curve, const std::string& path = {});
    AnimationClip& addEvent(float time, std::function<void()> action);

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<TimedEvent>& events() const { return events_; }

    // The clip time reached after `elapsed` seconds of play.
    float timeAt(double elapsed, bool loop) const;
    // The actions of the events passed while play went from `from` to `to` seconds (`from`
    // itself included when asked), in order, across loops.
    void collectEvents(double from, double to, bool includeFrom, bool loop,
                       std::vector<std::function<void()>>& out) const;
    // Applies every track's value at clip time `time` to `root` and its descendants.
    void sample(Element& root, float time) const;

private:
    std::string name_;
    WrapMode wrapMode_ = WrapMode::Once;
    std::optional<float> length_;
    std::vector<Track> tracks_;
    std::vector<TimedEvent> events_;
};

}  // namespace host
