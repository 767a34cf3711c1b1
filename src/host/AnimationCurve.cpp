/*
 * Keeps keys sorted by time, one per time, and evaluates between two neighbours with a cubic built
 * from their values and slopes. The factories differ in the slopes they set: zero, the segment's
 * own slope, or infinity for a step. Keys enter through addKey, which keeps the order that
 * evaluate and linearThrough depend on.
 */
#include "host/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) addKey(k);
}

void AnimationCurve::addKey(Keyframe key) {
    // Finds the first key that is not earlier, which is either the one to replace or the place to
    // insert.
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        keys_.insert(it, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; its predecessor is at or before it, so the segment has length.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Must come before the arithmetic, where an infinite slope would give infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    // s runs from 0 to 1 over the segment, so slopes per second are scaled by dt. For keys (0, 0)
    // and (2, 4) with slope 2, time 1 gives s = 0.5 and 0.5 + 2 - 0.5 = 2, the midpoint.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    return linearThrough({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::linearThrough(const std::vector<std::pair<float, float>>& points) {
    AnimationCurve curve;
    for (const auto& [t, v] : points) curve.addKey({t, v, 0, 0});
    auto& k = curve.keys_;
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        // The times differ, because addKey replaces a key at an equal time, so this never divides
        // by zero.
        const float slope = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return curve;
}

AnimationCurve AnimationCurve::steps(const std::vector<std::pair<float, float>>& points) {
    constexpr float kStep = std::numeric_limits<float>::infinity();
    AnimationCurve curve;
    for (const auto& [t, v] : points) curve.addKey({t, v, kStep, kStep});
    return curve;
}

}  // namespace host
