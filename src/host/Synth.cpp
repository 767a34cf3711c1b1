/*
 * Renders tones and note sequences into float buffers that become audio clips. layer() places each
 * tone by its start time, while sequence() first has score() parse the voices and fix the length,
 * then places the notes by their beats. Both leave the samples to add(), which multiplies an
 * envelope level by a wave shape or a held noise value and sums the result into the buffer. Only
 * the sample rate is kept between calls.
 */
#include "host/Synth.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "host/NumberText.hpp"

namespace host {

namespace {

// xorshift32: the same stream on every platform, unlike the standard distributions.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ^ 0x9E3779B9u) {
        // Shifts and xors of 0 give 0 again, so a zero state would repeat one value forever.
        if (state_ == 0) state_ = 1;
    }
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits over 2^23 give 0 to just under 2, so the result lies from -1 to just
        // under 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Expects a phase from 0 up to 1, one full period. Sine, triangle and saw begin at 0 and rise; the
// square begins at its peak. Noise is not a function of phase, so add() makes it itself.
float wave(Synth::Wave w, double phase) {
    const auto p = static_cast<float>(phase);
    switch (w) {
        case Synth::Wave::Sine: return std::sin(2 * std::numbers::pi_v<float> * p);
        case Synth::Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
        case Synth::Wave::Triangle: return p < 0.25f ? 4 * p : p < 0.75f ? 2 - 4 * p : 4 * p - 4;
        case Synth::Wave::Saw: return p < 0.5f ? 2 * p : 2 * p - 2;
        case Synth::Wave::Noise: break;
    }
    return 0;
}

// The level while the note is held, `t` seconds after it began.
float heldLevel(const Synth::Envelope& e, double t) {
    // The minimum also keeps the division below from dividing by 0. With the default envelope the
    // level is 1 after 0.005 s, 0.9 at 0.03 s (halfway through the decay) and 0.8 from 0.055 s on.
    const double attack = std::max<double>(e.attack, Synth::kMinimumRamp);
    if (t < attack) return static_cast<float>(t / attack);
    t -= attack;
    if (t < e.decay) return static_cast<float>(1 - (1 - e.sustain) * t / e.decay);
    return e.sustain;
}

struct ParsedNote {
    std::optional<float> frequency;  // empty for a rest
    double beats;
};

std::vector<ParsedNote> parseNotes(std::string_view text) {
    std::vector<ParsedNote> notes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') {
            ++i;
            continue;
        }
        // The last token has no separator after it; min() turns the resulting npos into the end of
        // the text.
        const std::size_t end = std::min(text.find_first_of(" \t\n", i), text.size());
        const std::string_view token = text.substr(i, end - i);
        i = end;
        const std::size_t colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        ParsedNote note{{}, 1.0};
        if (colon != std::string_view::npos) {
            // Written as !(beats > 0) so that NaN is refused along with zero and negative beats.
            if (!parseNumber(token.substr(colon + 1), note.beats) || !(note.beats > 0) || !std::isfinite(note.beats))
                throw std::invalid_argument("Bad beats in note \"" + std::string(token) + "\"");
        }
        if (pitch != "R" && pitch != "-") {
            note.frequency = Synth::noteFrequency(pitch);
            if (!note.frequency) throw std::invalid_argument("Unknown note \"" + std::string(token) + "\"");
        }
        notes.push_back(note);
    }
    return notes;
}

}  // namespace

Synth::Synth(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate) {}

// Rounds to the nearest sample; negative times count as 0.
std::size_t Synth::samplesOf(double seconds) const {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate_));
}

std::optional<float> Synth::noteFrequency(std::string_view note) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A..G from C
    if (note.size() < 2) return std::nullopt;
    const char letter = note[0] >= 'a' && note[0] <= 'g' ? static_cast<char>(note[0] - 'a' + 'A') : note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    int octave = 0;
    const auto [ptr, ec] = std::from_chars(note.data() + at, note.data() + note.size(), octave);
    // The number must run to the end of the text, so "C4x" is refused. A minus sign is read, so
    // "C-1" is octave -1.
    if (ec != std::errc{} || ptr != note.data() + note.size() || at == note.size()) return std::nullopt;
    // A4 is 12 * 5 + 9 = 69, which gives 440 Hz; Bb3 is 12 * 4 + 10 = 58, about 233 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

void Synth::add(std::vector<float>& out, std::size_t offset, std::size_t total, std::size_t release,
                const Render& r) const {
    // From 4 samples up, half of total is at least 2, so the clamp below has a valid range and
    // neither total - 1 nor release - 1 can be 0.
    if (total < 4) return;
    // A note too short for its release gives half its time to it.
    release = std::clamp<std::size_t>(release, 2, total / 2);
    const std::size_t hold = total - release;
    // layer() starts with an empty buffer and relies on this growth; sequence() passes one that is
    // already long enough.
    if (out.size() < offset + total) out.resize(offset + total, 0.0f);
    const double rate = sampleRate_;
    const bool slide = r.endFrequency > 0 && r.frequency > 0;
    const double ratio = slide ? static_cast<double>(r.endFrequency) / r.frequency : 1.0;
    // The release falls from the level actually reached, so a note cut during its attack does not
    // jump.
    const float releaseFrom = heldLevel(r.envelope, static_cast<double>(hold) / rate);
    Noise noise(r.seed);
    float held = noise.next();
    double phase = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double along = static_cast<double>(i) / static_cast<double>(total - 1);
        // The final sample has i - hold equal to release - 1, which brings the level to exactly 0.
        const float level = i < hold ? heldLevel(r.envelope, static_cast<double>(i) / rate)
                                     : releaseFrom * static_cast<float>(1.0 - static_cast<double>(i - hold) /
                                                                                  static_cast<double>(release - 1));
        float value;
        if (r.wave == Wave::Noise) {
            value = held;
        } else {
            value = wave(r.wave, phase);
        }
        out[offset + i] += r.volume * level * value;
        // The slide covers equal pitch intervals in equal times: from 600 to 900 Hz it passes
        // about 735 Hz halfway, not 750.
        const double f = slide ? r.frequency * std::pow(ratio, along) : r.frequency;
        phase += f / rate;
        // Wrapping keeps the phase in the range wave() expects, and for noise it is the moment to
        // draw a new value. At a hundredth of the sample rate a value lasts about 100 samples; at
        // 0, or at the sample rate and above, each sample gets its own.
        if (phase >= 1 || f <= 0 || f >= rate) {
            phase -= std::floor(phase);
            if (r.wave == Wave::Noise) held = noise.next();
        }
    }
}

std::shared_ptr<const AudioClip> Synth::tone(std::string name, const Tone& t) const {
    return layer(std::move(name), {t});
}

std::shared_ptr<const AudioClip> Synth::layer(std::string name, const std::vector<Tone>& tones) const {
    std::vector<float> out;
    for (const Tone& t : tones) {
        const double release = std::max<double>(t.envelope.release, kMinimumRamp);
        const std::size_t hold = samplesOf(t.duration);
        const std::size_t rel = std::max<std::size_t>(samplesOf(release), 2);
        // The release follows the duration, so 0.2 s with a 0.05 s release takes 0.25 s. In
        // sequence() it is taken out of the note's own time.
        add(out, samplesOf(t.start), hold + rel, rel,
            {t.wave, t.frequency, t.endFrequency, t.volume, t.envelope, t.seed});
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(out), sampleRate_);
}

struct Synth::Score {
    double secondsPerBeat;
    std::vector<std::vector<ParsedNote>> notes;  // per voice
    std::size_t length;                          // in samples
};

Synth::Score Synth::score(float beatsPerMinute, const std::vector<Voice>& voices) const {
    if (!(beatsPerMinute > 0)) throw std::invalid_argument("A sequence needs a tempo above 0");
    Score score{60.0 / beatsPerMinute, {}, 0};
    score.notes.reserve(voices.size());
    for (const Voice& v : voices) {
        score.notes.push_back(parseNotes(v.notes));
        double beats = 0;
        for (const ParsedNote& n : score.notes.back()) beats += n.beats;
        // Beats are summed in the same order as in sequence(), so the last note there ends within
        // this length. Four beats at 120 per minute make 2 seconds.
        score.length = std::max(score.length, samplesOf(beats * score.secondsPerBeat));
    }
    return score;
}

std::shared_ptr<const AudioClip> Synth::sequenceWhenHeard(std::string name, float beatsPerMinute,
                                                          std::vector<Voice> voices) const {
    // A bad note or tempo throws here, at the call, and not when the clip is first heard.
    const std::size_t length = score(beatsPerMinute, voices).length;
    // The function owns copies of the synth, the name and the voices, so it can run after this
    // Synth is gone.
    return AudioClip::WhenHeard(name, length, sampleRate_,
                                [synth = *this, name, beatsPerMinute, voices = std::move(voices)] {
                                    return synth.sequence(name, beatsPerMinute, voices);
                                });
}

std::shared_ptr<const AudioClip> Synth::sequence(std::string name, float beatsPerMinute,
                                                 const std::vector<Voice>& voices) const {
    // The length first and the samples in one piece: a buffer grown note by note holds its old
    // and new copies at once and keeps up to twice the room, megabytes for a theme.
    const Score sc = score(beatsPerMinute, voices);
    const double secondsPerBeat = sc.secondsPerBeat;
    const auto& notes = sc.notes;
    const std::size_t length = sc.length;
    std::vector<float> out(length, 0.0f);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const Voice& v = voices[i];
        const std::size_t release = samplesOf(std::max<double>(v.envelope.release, kMinimumRamp));
        double beats = 0;
        // Each sounded note takes the next seed, so repeated noise notes differ from one another;
        // rests use none up.
        std::uint32_t seed = v.seed;
        for (const ParsedNote& n : notes[i]) {
            // From cumulative beats, so rounding never drifts the voices apart.
            const std::size_t from = samplesOf(beats * secondsPerBeat);
            beats += n.beats;
            // The next note computes its start from the same beats, so neighbours meet without a
            // gap or overlap.
            const std::size_t to = samplesOf(beats * secondsPerBeat);
            if (n.frequency)
                add(out, from, to - from, release, {v.wave, *n.frequency, 0, v.volume, v.envelope, seed++});
        }
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(out), sampleRate_);
}

}  // namespace host
