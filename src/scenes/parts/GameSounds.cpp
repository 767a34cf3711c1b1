#include "scenes/parts/GameSounds.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/Synth.hpp"

namespace {

using host::Synth;
using Wave = Synth::Wave;
using Clip = GameSounds::Clip;

const Synth& synth() {
    static const Synth instance;
    return instance;
}

// The themes are soft waves with nothing much above a few kHz: at half the effects' rate they
// sound the same and take half the memory (the mixer resamples them to the device's rate).
const Synth& musicSynth() {
    static const Synth instance(host::AudioClip::kDefaultSampleRate / 2);
    return instance;
}

// A pop: quick in, quick out.
constexpr Synth::Envelope kPop{.attack = 0.003f, .decay = 0.03f, .sustain = 0.6f, .release = 0.04f};
// Struck and ringing out.
constexpr Synth::Envelope kBell{.attack = 0.002f, .decay = 0.12f, .sustain = 0.25f, .release = 0.25f};
// A tick of noise: gone before the next one.
constexpr Synth::Envelope kTick{.attack = 0.001f, .decay = 0.03f, .sustain = 0.0f, .release = 0.02f};

// One note on the off-beat of each beat ("G4 A4" gives "R:0.5 G4:0.5 R:0.5 A4:0.5"): the
// "and" of the beat that makes a tune bounce.
std::string offbeats(std::string_view notes) {
    std::string out;
    std::size_t at = 0;
    while (at < notes.size()) {
        const std::size_t end = std::min(notes.find(' ', at), notes.size());
        if (end > at) out += "R:0.5 " + std::string(notes.substr(at, end - at)) + ":0.5 ";
        at = end + 1;
    }
    return out;
}

// `text` written `times` times in a row.
std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) (out += text) += ' ';
    return out;
}

// The same notes an octave lower ("C5:0.5 R:2" gives "C4:0.5 R:2"): a pitch's octave is its
// first digit, the beats come after the colon.
std::string octaveDown(std::string_view notes) {
    std::string out(notes);
    bool pitch = true;
    for (char& c : out) {
        if (c == ' ') pitch = true;
        if (c == ':') pitch = false;
        if (pitch && c >= '1' && c <= '9') {
            --c;
            pitch = false;
        }
    }
    return out;
}

}  // namespace

// clang-format off
Clip GameSounds::Click() {
    static const Clip clip = host::AudioClip::Deferred("Fx/click", [] {
        return synth().tone(
            "Fx/click", {.wave = Wave::Sine, .frequency = 620, .endFrequency = 940, .duration = 0.035f, .volume = 0.4f,
                         .envelope = {.attack = 0.002f, .decay = 0.02f, .sustain = 0.5f, .release = 0.03f}});
    });
    return clip;
}

Clip GameSounds::Close() {
    static const Clip clip = host::AudioClip::Deferred("Fx/close", [] {
        return synth().tone("Fx/close", {.wave = Wave::Sine, .frequency = 880, .endFrequency = 440,
                                         .duration = 0.08f, .volume = 0.4f, .envelope = kPop});
    });
    return clip;
}

Clip GameSounds::OK() {
    static const Clip clip = host::AudioClip::Deferred("Fx/buttonOK", [] {
        return synth().layer(
            "Fx/buttonOK",
            {{.wave = Wave::Triangle, .frequency = 784, .duration = 0.045f, .volume = 0.35f, .envelope = kPop},
             {.wave = Wave::Triangle, .frequency = 1046.5f, .duration = 0.09f, .volume = 0.35f, .start = 0.06f,
              .envelope = kPop}});
    });
    return clip;
}

Clip GameSounds::Filled() {
    // A muffled stream with bubbles rising through it. Every part ends inside the clip and the
    // stream, barely ramped, spans all of it, so the loop goes round without a seam or a dip.
    static const Clip clip = host::AudioClip::Deferred("Fx/filled", [] {
        static constexpr float kLength = 1.2f;
        static constexpr Synth::Envelope kStream{.attack = 0.01f, .decay = 0.0f, .sustain = 1.0f, .release = 0.01f};
        static constexpr Synth::Envelope kBubble{.attack = 0.003f, .decay = 0.03f, .sustain = 0.5f, .release = 0.02f};
        std::vector<Synth::Tone> tones{{.wave = Wave::Noise, .frequency = 700, .duration = kLength - kStream.release,
                                        .volume = 0.05f, .envelope = kStream, .seed = 11}};
        struct Bubble {
            float at, pitch;
        };
        static constexpr Bubble kBubbles[] = {{0.02f, 420}, {0.13f, 560}, {0.21f, 380}, {0.34f, 640},
                                              {0.47f, 470}, {0.55f, 720}, {0.68f, 400}, {0.79f, 600},
                                              {0.88f, 500}, {1.00f, 680}, {1.09f, 450}};
        for (const Bubble& b : kBubbles)
            tones.push_back({.wave = Wave::Sine, .frequency = b.pitch, .endFrequency = b.pitch * 2.2f,
                             .duration = 0.05f, .volume = 0.18f, .start = b.at, .envelope = kBubble});
        return synth().layer("Fx/filled", tones);
    });
    return clip;
}

Clip GameSounds::Star() {
    // Bell pings running up E, G, C, E and a last high G.
    static const Clip clip = host::AudioClip::Deferred("Fx/star", [] {
        struct Ping {
            float pitch, volume, at, held;
        };
        static constexpr Ping kPings[] = {{1318.5f, 0.16f, 0.00f, 0.08f},
                                          {1568.0f, 0.16f, 0.05f, 0.08f},
                                          {2093.0f, 0.15f, 0.10f, 0.08f},
                                          {2637.0f, 0.14f, 0.15f, 0.10f},
                                          {3136.0f, 0.08f, 0.22f, 0.06f}};
        std::vector<Synth::Tone> tones;
        for (const Ping& p : kPings)
            tones.push_back({.wave = Wave::Sine, .frequency = p.pitch, .duration = p.held, .volume = p.volume,
                             .start = p.at, .envelope = kBell});
        // A breath of shimmer under the pings.
        tones.push_back({.wave = Wave::Noise, .frequency = 0, .duration = 0.2f, .volume = 0.025f,
                         .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.0f, .release = 0.1f}, .seed = 5});
        return synth().layer("Fx/star", tones);
    });
    return clip;
}

Clip GameSounds::CashRegister() {
    // "Ka": the drawer's clack, two quick knocks of coarse noise over a low thud. "Ching": a
    // bell with one out-of-tune partial, which is what makes it sound like metal. The noise
    // takes a new value only every few samples and the partials stay under 4 kHz, so the
    // register rings without a hiss.
    static const Clip clip = host::AudioClip::Deferred("Fx/cashRegister", [] {
        constexpr Synth::Envelope kRing{.attack = 0.002f, .decay = 0.3f, .sustain = 0.15f, .release = 0.5f};
        constexpr float kChing = 0.09f;
        return synth().layer(
            "Fx/cashRegister",
            {{.wave = Wave::Noise, .frequency = 1400, .duration = 0.02f, .volume = 0.22f, .envelope = kTick, .seed = 3},
             {.wave = Wave::Triangle, .frequency = 180, .endFrequency = 90, .duration = 0.03f, .volume = 0.28f,
              .envelope = kPop},
             {.wave = Wave::Noise, .frequency = 1100, .duration = 0.02f, .volume = 0.16f, .start = 0.05f,
              .envelope = kTick, .seed = 4},
             {.wave = Wave::Sine, .frequency = 1568, .duration = 0.35f, .volume = 0.16f, .start = kChing,
              .envelope = kRing},
             {.wave = Wave::Sine, .frequency = 2093, .duration = 0.35f, .volume = 0.12f, .start = kChing,
              .envelope = kRing},
             {.wave = Wave::Sine, .frequency = 2637, .duration = 0.3f, .volume = 0.08f, .start = kChing + 0.03f,
              .envelope = kRing},
             {.wave = Wave::Sine, .frequency = 3390, .duration = 0.2f, .volume = 0.04f, .start = kChing,
              .envelope = kBell}});
    });
    return clip;
}

Clip GameSounds::Correct() {
    // C, E, G and the high C, each with a soft octave above it.
    static const Clip clip = host::AudioClip::Deferred("Fx/correct", [] {
        static constexpr float kNotes[] = {523.25f, 659.25f, 784.0f, 1046.5f};
        std::vector<Synth::Tone> tones;
        for (int i = 0; i < 4; ++i) {
            const float at = 0.07f * static_cast<float>(i);
            const float held = i == 3 ? 0.3f : 0.07f;
            const float f = kNotes[i];
            tones.push_back({.wave = Wave::Triangle, .frequency = f, .duration = held, .volume = 0.22f, .start = at,
                             .envelope = kBell});
            tones.push_back({.wave = Wave::Sine, .frequency = 2 * f, .duration = held, .volume = 0.08f, .start = at,
                             .envelope = kBell});
        }
        return synth().layer("Fx/correct", tones);
    });
    return clip;
}

Clip GameSounds::Wrong() {
    // Two round notes sagging downwards, "uh-oh": disappointed, never a buzzer, and never
    // louder than the chime of a right order.
    static const Clip clip = host::AudioClip::Deferred("Fx/wrong", [] {
        static constexpr Synth::Envelope kSoft{.attack = 0.02f, .decay = 0.08f, .sustain = 0.75f, .release = 0.12f};
        std::vector<Synth::Tone> tones;
        for (Wave w : {Wave::Sine, Wave::Triangle}) {
            const float volume = w == Wave::Sine ? 0.16f : 0.055f;
            tones.push_back({.wave = w, .frequency = 311, .endFrequency = 300, .duration = 0.13f, .volume = volume,
                             .envelope = kSoft});
            tones.push_back({.wave = w, .frequency = 247, .endFrequency = 220, .duration = 0.3f, .volume = volume,
                             .start = 0.2f, .envelope = kSoft});
        }
        return synth().layer("Fx/wrong", tones);
    });
    return clip;
}

Clip GameSounds::MenuTheme() {
    // C major, sixteen bars. A: C Am F G C Am Dm-G C-G; B: F G Em Am F G C G, leading back
    // to A. A bouncing bass on the beats, little chord plinks on the off-beats, a light tick.
    // Made only while heard: a run plays one theme at a time, and none without a sound device.
    static const Clip clip = [] {
        static constexpr Synth::Envelope kLead{.attack = 0.005f, .decay = 0.08f, .sustain = 0.55f, .release = 0.06f};
        static constexpr Synth::Envelope kBass{.attack = 0.005f, .decay = 0.1f, .sustain = 0.4f, .release = 0.05f};
        static constexpr Synth::Envelope kPlink{.attack = 0.003f, .decay = 0.05f, .sustain = 0.2f, .release = 0.04f};
        const std::string melody =
            "E5:0.5 G5:0.5 C6 G5:0.5 E5:0.5 G5   A5:0.5 G5:0.5 E5 C5 E5 "
            "F5:0.5 A5:0.5 C6 A5:0.5 F5:0.5 A5   G5:1.5 F5:0.5 E5 D5 "
            "E5:0.5 G5:0.5 C6 D6:0.5 C6:0.5 G5   A5:0.5 C6:0.5 A5 E5 G5 "
            "F5 A5 G5 B4   C5 E5:0.5 G5:0.5 D5 R "
            "A5 G5:0.5 F5:0.5 A5 C6   B5 A5:0.5 G5:0.5 D5:2 "
            "G5 E5:0.5 G5:0.5 B5 G5   A5:1.5 G5:0.5 E5:2 "
            "F5:0.5 G5:0.5 A5 C6 A5   G5:0.5 A5:0.5 B5 D6 B5 "
            "C6 G5:0.5 E5:0.5 C5 E5   D5:0.5 E5:0.5 F5:0.5 D5:0.5 G5 R";
        const std::string bass =
            "C3 G3 C3 G3  A2 E3 A2 E3  F2 C3 F2 C3  G2 D3 G2 D3 "
            "C3 G3 C3 G3  A2 E3 A2 E3  D3 A3 G2 D3  C3 G3 G2 B2 "
            "F2 C3 F2 C3  G2 D3 G2 D3  E2 B2 E2 B2  A2 E3 A2 E3 "
            "F2 C3 F2 C3  G2 D3 G2 D3  C3 G3 C3 G3  G2 D3 G2 B2";
        const std::string upper = offbeats(
            "G4 G4 G4 G4  A4 A4 A4 A4  A4 A4 A4 A4  B4 B4 B4 B4  G4 G4 G4 G4  A4 A4 A4 A4  A4 A4 B4 B4  G4 G4 B4 B4 "
            "A4 A4 A4 A4  B4 B4 B4 B4  G4 G4 G4 G4  A4 A4 A4 A4  A4 A4 A4 A4  B4 B4 B4 B4  G4 G4 G4 G4  B4 B4 B4 B4");
        const std::string lower = offbeats(
            "E4 E4 E4 E4  E4 E4 E4 E4  F4 F4 F4 F4  G4 G4 G4 G4  E4 E4 E4 E4  E4 E4 E4 E4  F4 F4 G4 G4  E4 E4 G4 G4 "
            "F4 F4 F4 F4  G4 G4 G4 G4  E4 E4 E4 E4  E4 E4 E4 E4  F4 F4 F4 F4  G4 G4 G4 G4  E4 E4 E4 E4  G4 G4 G4 G4");
        return musicSynth().sequenceWhenHeard(
            "Music/menuTheme", 132,
            {{.wave = Wave::Triangle, .volume = 0.24f, .envelope = kLead, .notes = melody},
             {.wave = Wave::Triangle, .volume = 0.22f, .envelope = kBass, .notes = bass},
             {.wave = Wave::Sine, .volume = 0.08f, .envelope = kPlink, .notes = upper},
             {.wave = Wave::Sine, .volume = 0.08f, .envelope = kPlink, .notes = lower},
             {.wave = Wave::Noise, .volume = 0.035f, .envelope = kTick, .notes = offbeats(repeat("C9", 64)),
              .seed = 21}});
    }();
    return clip;
}

Clip GameSounds::TutorialTheme() {
    // F major, slow and warm: F Dm Bb C F Dm Gm-C F-C. A singing melody over half-note bass
    // and a quiet rocking arpeggio.
    // Made only while heard: a run plays one theme at a time, and none without a sound device.
    static const Clip clip = [] {
        static constexpr Synth::Envelope kSing{.attack = 0.02f, .decay = 0.15f, .sustain = 0.6f, .release = 0.12f};
        static constexpr Synth::Envelope kBass{.attack = 0.01f, .decay = 0.2f, .sustain = 0.6f, .release = 0.1f};
        static constexpr Synth::Envelope kHarp{.attack = 0.01f, .decay = 0.1f, .sustain = 0.4f, .release = 0.08f};
        const std::string melody =
            "A4 C5 F5:2  E5 D5 A4:2  Bb4 D5 F5 D5  C5:1.5 Bb4:0.5 G4:2 "
            "A4 C5 F5:1.5 G5:0.5  A5 F5 D5:2  D5 Bb4 C5 E5  F5:2 E5 C5";
        const std::string bass =
            "F2:2 C3:2  D2:2 A2:2  Bb2:2 F2:2  C3:2 G2:2 "
            "F2:2 C3:2  D2:2 A2:2  G2:2 C3:2  F2:2 C3:2";
        const std::string f = "F3:0.5 A3:0.5 C4:0.5 A3:0.5 ", dm = "D3:0.5 F3:0.5 A3:0.5 F3:0.5 ",
                          bb = "Bb3:0.5 D4:0.5 F4:0.5 D4:0.5 ", c = "C4:0.5 E4:0.5 G4:0.5 E4:0.5 ",
                          gm = "G3:0.5 Bb3:0.5 D4:0.5 Bb3:0.5 ";
        const std::string harp =
            f + f + dm + dm + bb + bb + c + c + f + f + dm + dm + gm + c + f + c;
        return musicSynth().sequenceWhenHeard(
            "Music/tutorialTheme", 92,
            {{.wave = Wave::Sine, .volume = 0.22f, .envelope = kSing, .notes = melody},
             {.wave = Wave::Triangle, .volume = 0.08f, .envelope = kSing, .notes = melody},
             {.wave = Wave::Triangle, .volume = 0.2f, .envelope = kBass, .notes = bass},
             {.wave = Wave::Triangle, .volume = 0.07f, .envelope = kHarp, .notes = harp}});
    }();
    return clip;
}

Clip GameSounds::GameplayTheme() {
    // C major, quick, forty bars, so that a whole level hears it only a few times round. The
    // tune, sixteen bars (A: C F C G Am F G G; B: Am Em F C Dm G C G): running eighths over an
    // octave-jumping bass, a soft snap on beats two and four, ticks between. Then eight calmer
    // bars of long notes (Am F C G, two bars each) without the snaps, then the tune again with
    // the lead an octave lower under its bright double.
    // Made only while heard: a run plays one theme at a time, and none without a sound device.
    static const Clip clip = [] {
        static constexpr Synth::Envelope kLead{.attack = 0.004f, .decay = 0.06f, .sustain = 0.5f, .release = 0.05f};
        static constexpr Synth::Envelope kBass{.attack = 0.004f, .decay = 0.08f, .sustain = 0.45f, .release = 0.04f};
        static constexpr Synth::Envelope kSnap{.attack = 0.001f, .decay = 0.08f, .sustain = 0.0f, .release = 0.03f};
        const std::string tune =
            "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C6 G5   A5:0.5 G5:0.5 F5:0.5 A5:0.5 C6 A5 "
            "G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:0.5 A5:0.5 G5   D5:0.5 E5:0.5 F5:0.5 G5:0.5 B5 G5 "
            "A5:0.5 C6:0.5 B5:0.5 A5:0.5 E5 A5   F5:0.5 A5:0.5 G5:0.5 F5:0.5 C5 F5 "
            "G5:0.5 B5:0.5 D6:0.5 B5:0.5 G5 F5   E5:0.5 F5:0.5 G5:0.5 F5:0.5 D5 B4 "
            "E5:0.5 A5:0.5 C6:0.5 A5:0.5 E5:0.5 A5:0.5 C6   B4:0.5 E5:0.5 G5:0.5 E5:0.5 B5 G5 "
            "A5:0.5 G5:0.5 F5:0.5 E5:0.5 F5 A5   G5:0.5 F5:0.5 E5:0.5 D5:0.5 E5 C5 "
            "D5:0.5 F5:0.5 A5:0.5 F5:0.5 D6 A5   B5:0.5 A5:0.5 G5:0.5 F5:0.5 G5 D5 "
            "E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 C6   B5:0.5 A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:0.5 B4 ";
        const std::string calm =
            "E5:2 C5 E5  A5:3 G5  F5:2 A5 C6  A5:2 F5:2  E5:2 G5 C6  G5:2 E5:2  D5 G5 B5 D6  B5:2 G5 D5 ";
        constexpr const char* kCalmRest = "R:32 ";
        std::string bass;
        for (const char* root : {"C", "F", "C", "G", "A", "F", "G", "G", "A", "E", "F", "C", "D", "G", "C", "G"})
            bass += repeat(std::string(root) + "2:0.5 " + root + "3:0.5", 4);
        std::string calmBass;
        for (const char* root : {"A", "A", "F", "F", "C", "C", "G", "G"})
            calmBass += std::string(root) + "2:2 " + root + "3:2 ";
        const std::string snaps = repeat("R C8", 32);
        return musicSynth().sequenceWhenHeard(
            "Music/gameplayTheme", 148,
            {{.wave = Wave::Triangle, .volume = 0.2f, .envelope = kLead, .notes = tune + calm + octaveDown(tune)},
             {.wave = Wave::Square, .volume = 0.045f, .envelope = kLead, .notes = tune + kCalmRest + tune},
             {.wave = Wave::Triangle, .volume = 0.22f, .envelope = kBass, .notes = bass + calmBass + bass},
             {.wave = Wave::Noise, .volume = 0.06f, .envelope = kSnap, .notes = snaps + kCalmRest + snaps,
              .seed = 31},
             {.wave = Wave::Noise, .volume = 0.03f, .envelope = kTick, .notes = offbeats(repeat("C9", 160)),
              .seed = 41}});
    }();
    return clip;
}
// clang-format on
