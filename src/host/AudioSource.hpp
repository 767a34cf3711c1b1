#pragma once
// Plays a clip on its element, plus any number of overlapping one-shots. Sound runs on real
// time: it goes on while the time scale is 0 (the pause menu's music keeps playing), and so
// does the delay of playDelayed.
//
// The source keeps the game's view of playback (what plays, how far in); the host's
// AudioMixer advances it once per frame and renders the samples. A source is heard only
// while it is enabled on an active element: disabling it stops everything it plays.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/AudioClip.hpp"
#include "host/Component.hpp"

namespace host {

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // A muted source is silent but its playback goes on.
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    // Plays the clip each time the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Starts the clip from its beginning (again, if it was playing). Nothing plays without a
    // clip, or on a source that is not enabled and active (the call is logged and ignored).
    void play();
    // As play(), after `seconds` of real time; isPlaying() is true meanwhile, at position 0.
    void playDelayed(float seconds);
    // Ends the clip, a pending delayed start and every one-shot.
    void stop();
    // The clip (not the one-shots): from play until its length has passed, unless it loops.
    bool isPlaying() const { return main_.has_value(); }
    // Seconds into the clip; 0 when not playing.
    double playbackPosition() const { return main_ ? main_->position : 0; }
    // Plays `clip` once at volume() x volumeScale, over whatever else this source plays.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    std::size_t oneShotCount() const { return oneShots_.size(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioMixer;

    struct Sound {
        std::uint64_t id;  // a new one per start, so the mixer restarts its voice
        std::shared_ptr<const AudioClip> clip;
        AudioClip::Samples samples;  // held for the mixer while it plays
        double position = 0;
        float volumeScale = 1;
        std::uint64_t startFrame = 0;
    };

    bool canPlay() const;
    Sound makeSound(std::shared_ptr<const AudioClip> clip, float volumeScale) const;
    // Called by the mixer once per frame with the unscaled frame time.
    void advance(double seconds, std::uint64_t frame);
    // Holds what each sound plays; a clip made when heard only while `heard`.
    void holdSamples(bool heard);
    void leaveMixer();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool inMixer_ = false;
    std::optional<Sound> main_;
    double delay_ = 0;  // real seconds until main_ is heard
    std::vector<Sound> oneShots_;
};

}  // namespace host
