#pragma once
// Plays named clips on its element, one at a time, advanced by the scaled frame time (so a
// time scale of 0 freezes it where it is).

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "host/AnimationClip.hpp"
#include "host/Component.hpp"

namespace host {

class Animation : public Component {
public:
    // Replaces a clip of the same name.
    void addClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // Stops whatever plays (and the queue) and starts the clip from its beginning.
    // False, and nothing changes, for an unknown name.
    bool play(std::string_view name);
    bool play() { return play(defaultClip_); }
    // Starts the clip once the current one ends: the last key of a Once or ClampForever
    // clip, the end of the current cycle of a looping one. At once when nothing plays.
    bool playQueued(std::string_view name);
    // Leaves the element as it is.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
    // Empty while nothing plays.
    const std::string& currentClip() const;
    // Seconds into the current clip.
    float time() const;

    bool setWrapMode(std::string_view name, WrapMode mode);
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    // Plays the default clip each time the component is enabled.
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }

    void onEnable() override;
    void onUpdate() override;

private:
    AnimationClip* find(std::string_view name);
    void start(const std::string& name);
    void advance(double seconds);

    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::deque<std::string> queue_;
    std::string current_;
    std::string defaultClip_;
    double elapsed_ = 0;
    bool playing_ = false;
    bool atStart_ = false;  // events at time 0 are still due
    bool playAutomatically_ = true;
    std::uint64_t generation_ = 0;  // changes whenever play starts or stops
};

}  // namespace host
