#pragma once
// The host's clocks: scaled and unscaled frame time, the time scale and the fixed step.

#include <algorithm>
#include <cstdint>

namespace host {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // 50 fixed steps per second of scaled time
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Clock values are sums of float frame times: whatever is due at a clock value counts as due
    // this close to it, so a wait of exactly n frames never slips a frame.
    static constexpr double kClockSlack = 1e-6;

    // Inside a fixed step this is the fixed step, as physics code expects.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

private:
    friend class Host;

    void beginFrame(float unscaledDelta) {
        unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, kMaximumDeltaTime);
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        unscaledTime_ += unscaledDeltaTime_;
        time_ += deltaTime_;
        fixedAccumulator_ += deltaTime_;
        ++frameCount_;
    }
    // True while another fixed step is due this frame.
    bool takeFixedStep() {
        if (fixedAccumulator_ + kClockSlack < kFixedDeltaTime) return false;
        fixedAccumulator_ -= kFixedDeltaTime;
        return true;
    }

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace host
