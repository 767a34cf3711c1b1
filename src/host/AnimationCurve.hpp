#pragma once
// A curve of keyed values over time, evaluated by cubic Hermite interpolation between keys.

#include <utility>
#include <vector>

namespace host {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key. An infinite slope holds the
    // previous key's value over the whole segment (a step).
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys are sorted by time; a key at the same time as an earlier one replaces it.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    void addKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Holds the first key's value before it and the last key's after it; 0 for an empty curve.
    float evaluate(float time) const;

    static AnimationCurve constant(float t0, float t1, float value);
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: leaves and arrives at rest.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    // Straight segments through the points (time, value).
    static AnimationCurve linearThrough(const std::vector<std::pair<float, float>>& points);
    // Holds each point's value until the next point.
    static AnimationCurve steps(const std::vector<std::pair<float, float>>& points);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace host
