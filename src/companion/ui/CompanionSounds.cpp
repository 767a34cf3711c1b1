/*
 * Builds the companion's sounds from synthesizer recipes: single tones, note sequences and layered
 * voices. Each method holds its clip in a function-local static and hands out the same shared
 * pointer on every call. The recipe sits in a callback given to the deferred clip, so the first
 * call to a method costs little and the synthesis waits until the clip's data is needed. The
 * callbacks share one synthesizer and capture nothing, which lets them run long after the method
 * has returned.
 */
#include "companion/ui/CompanionSounds.hpp"

#include "host/Synth.hpp"

namespace Orvex::Framework::UI {

namespace {

using Wave = host::Synth::Wave;

const host::Synth& synth() {
    // Built on first use, so it is ready for whichever recipe runs first, whatever the order of
    // static initialization across the program.
    static const host::Synth instance;
    return instance;
}

// Gentle envelopes: no hard attack, a short tail.
constexpr host::Synth::Envelope kSoft{.attack = 0.01f, .decay = 0.06f, .sustain = 0.7f, .release = 0.06f};
// Drops quickly to a low sustain and then rings out through a release longer than kSoft's, like
// something struck.
constexpr host::Synth::Envelope kBell{.attack = 0.005f, .decay = 0.25f, .sustain = 0.3f, .release = 0.35f};

}  // namespace

// clang-format off
CompanionSounds::Clip CompanionSounds::PanelShow() {
    // Rises from 520 to 880 Hz. Attack and decay take 0.07 s of the 0.11 s, which leaves 0.04 s at
    // the sustain level.
    static const Clip clip = host::AudioClip::Deferred("Companion/PanelShow", [] {
        return synth().tone(
            "Companion/PanelShow",
            {.wave = Wave::Sine, .frequency = 520, .endFrequency = 880, .duration = 0.11f, .volume = 0.3f,
             .envelope = kSoft});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::PanelHide() {
    // The counterpart of PanelShow: the same length and envelope, but falling from 820 to 480 Hz
    // and a little quieter.
    static const Clip clip = host::AudioClip::Deferred("Companion/PanelHide", [] {
        return synth().tone(
            "Companion/PanelHide",
            {.wave = Wave::Sine, .frequency = 820, .endFrequency = 480, .duration = 0.11f, .volume = 0.25f,
             .envelope = kSoft});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::AlertProgress() {
    // Two soft blips a second; every note ends inside its beats, so the loop has no seam.
    static const Clip clip = host::AudioClip::Deferred("Companion/AlertProgress", [] {
        // At 120 beats a minute a beat lasts 0.5 s, so the four half-beat steps fill two beats and
        // the loop is 1 s long. The closing rest belongs to that length: without it the second
        // blip would run straight into the first.
        return synth().sequence(
            "Companion/AlertProgress", 120,
            {{.wave = Wave::Sine, .volume = 0.18f, .envelope = kSoft, .notes = "E5:0.5 R:0.5 G5:0.5 R:0.5"}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::AlertSuccess() {
    // A rising C major arpeggio. At 400 beats a minute a beat lasts 0.15 s, so the three-beat top
    // note holds for 0.45 s.
    static const Clip clip = host::AudioClip::Deferred("Companion/AlertSuccess", [] {
        return synth().sequence(
            "Companion/AlertSuccess", 400,
            {{.wave = Wave::Triangle, .volume = 0.3f, .envelope = kSoft, .notes = "C5 E5 G5 C6:3"}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::AlertError() {
    // Falling and low, but round: a gentle "oh-oh", never a buzzer.
    static const Clip clip = host::AudioClip::Deferred("Companion/AlertError", [] {
        // A beat lasts 0.25 s at this tempo: A4 sounds for 0.25 s, then F4 for 0.5 s.
        return synth().sequence(
            "Companion/AlertError", 240,
            {{.wave = Wave::Sine, .volume = 0.3f, .envelope = kSoft, .notes = "A4:1 F4:2"}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::Key() {
    // Kept very short and quiet because it repeats with fast typing. The envelope is cut to match:
    // attack and decay take 0.012 s of the 0.018 s, where kSoft's 0.07 s would not fit.
    static const Clip clip = host::AudioClip::Deferred("Companion/Key", [] {
        return synth().tone(
            "Companion/Key", {.wave = Wave::Triangle,
                              .frequency = 1400,
                              .duration = 0.018f,
                              .volume = 0.15f,
                              .envelope = {.attack = 0.002f, .decay = 0.01f, .sustain = 0.5f, .release = 0.02f}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::Click() {
    // Glides up by half its frequency, from 660 to 990 Hz. Its own envelope reaches the sustain
    // level after 0.023 s, inside the 0.04 s tone; kSoft would still be decaying at the end.
    static const Clip clip = host::AudioClip::Deferred("Companion/Click", [] {
        return synth().tone(
            "Companion/Click", {.wave = Wave::Sine,
                                .frequency = 660,
                                .endFrequency = 990,
                                .duration = 0.04f,
                                .volume = 0.25f,
                                .envelope = {.attack = 0.003f, .decay = 0.02f, .sustain = 0.6f, .release = 0.03f}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::SplashWipe() {
    // Soft air sweeping past: slow-held noise under a rising sine.
    static const Clip clip = host::AudioClip::Deferred("Companion/SplashWipe", [] {
        // Both voices start together and last 0.3 s. Their slow attacks, 0.12 s and 0.1 s, make
        // the sound swell instead of click, and the noise stays at about half the sine's volume.
        return synth().layer(
            "Companion/SplashWipe",
            {{.wave = Wave::Noise, .frequency = 6000, .duration = 0.3f, .volume = 0.08f,
              .envelope = {.attack = 0.12f, .decay = 0.1f, .sustain = 0.6f, .release = 0.15f}, .seed = 7},
             {.wave = Wave::Sine, .frequency = 300, .endFrequency = 700, .duration = 0.3f, .volume = 0.15f,
              .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.7f, .release = 0.15f}}});
    });
    return clip;
}

CompanionSounds::Clip CompanionSounds::SplashChime() {
    static const Clip clip = host::AudioClip::Deferred("Companion/SplashChime", [] {
        // The notes C6, E6 and G6 enter 0.06 s apart, each quieter than the one before. The last
        // starts at 0.12 s and lasts 0.4 s, so it runs to 0.52 s and rings on after the others,
        // which run to 0.3 s and 0.36 s.
        return synth().layer(
            "Companion/SplashChime",
            {{.wave = Wave::Sine, .frequency = 1046.5f, .duration = 0.3f, .volume = 0.16f, .envelope = kBell},
             {.wave = Wave::Sine, .frequency = 1318.5f, .duration = 0.3f, .volume = 0.12f, .start = 0.06f,
              .envelope = kBell},
             {.wave = Wave::Sine, .frequency = 1568.0f, .duration = 0.4f, .volume = 0.1f, .start = 0.12f,
              .envelope = kBell}});
    });
    return clip;
}
// clang-format on

}  // namespace Orvex::Framework::UI
