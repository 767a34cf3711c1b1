// How loud the effects are heard beside one another, and how much of each one's energy is hiss.
// Loudness here is the RMS, in dB of full scale, of the loudest 50 ms of a clip times the
// volume its source plays it at: the moment the ear judges a short effect by.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/AudioFixture.hpp"
#include "game/audio/SoundFile.hpp"
#include "game/core/LevelTables.hpp"

namespace {

using S = FxManager::soundsAvailable;

double loudestWindowDb(const host::AudioClip& clip, float volume) {
    const std::vector<float>& s = clip.samples();
    const auto window = static_cast<std::size_t>(clip.sampleRate() / 20);
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        best = std::max(best, sum);
    }
    const double rms = std::sqrt(best / static_cast<double>(std::min(window, s.size())));
    return 20 * std::log10(rms * volume);
}

// The share of the clip's energy above `hz`: Hann-windowed DFT frames, bin powers summed.
double shareAbove(const host::AudioClip& clip, double hz) {
    constexpr std::size_t kFrame = 512;
    const std::vector<float>& s = clip.samples();
    std::vector<double> window(kFrame), cosines(kFrame), sines(kFrame);
    for (std::size_t n = 0; n < kFrame; ++n) {
        const double turn = 2 * std::numbers::pi * static_cast<double>(n) / kFrame;
        window[n] = 0.5 - 0.5 * std::cos(turn);
        cosines[n] = std::cos(turn);
        sines[n] = std::sin(turn);
    }
    const auto firstHigh = static_cast<std::size_t>(std::ceil(hz * kFrame / clip.sampleRate()));
    double high = 0, all = 0;
    std::vector<double> frame(kFrame);
    for (std::size_t at = 0; at + kFrame <= s.size(); at += kFrame / 2) {
        for (std::size_t n = 0; n < kFrame; ++n) frame[n] = s[at + n] * window[n];
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            double re = 0, im = 0;
            for (std::size_t n = 0; n < kFrame; ++n) {
                const std::size_t i = (k * n) % kFrame;
                re += frame[n] * cosines[i];
                im -= frame[n] * sines[i];
            }
            const double power = re * re + im * im;
            all += power;
            if (k >= firstHigh) high += power;
        }
    }
    return all > 0 ? high / all : 0;
}

class EffectBalanceTest : public AudioFixture {
protected:
    const SoundFile& effect(S name) const {
        for (const SoundFile& f : audio->get<FxManager>()->soundFxs)
            if (f.name == name) return f;
        throw std::logic_error("no such effect");
    }
    double loudness(S name) const {
        const SoundFile& f = effect(name);
        return loudestWindowDb(*f.cilp, f.volume);
    }
};

// Effects of one kind answer the same sort of moment, so none may drown another: a wrong
// order must not sound bigger than a right one.
TEST_F(EffectBalanceTest, NoEffectIsMoreThan3dBLouderThanAnotherOfItsKind) {
    struct Kind {
        const char* name;
        std::vector<S> effects;
    };
    const Kind kinds[] = {
        {"buttons", {S::clickButton, S::closeButton, S::buttonOK}},
        {"verdicts", {S::correct, S::wrong}},
        {"rewards", {S::star, S::cashRegister}},
    };
    for (const Kind& kind : kinds) {
        for (S a : kind.effects) {
            for (S b : kind.effects) {
                SCOPED_TRACE(std::string(kind.name) + ": " + effect(a).cilp->name() + " over " +
                             effect(b).cilp->name());
                EXPECT_LE(loudness(a) - loudness(b), 3.0);
            }
        }
    }
}

// A hiss is energy high above the tune, and a child's ear hears it sharper than an adult's. The
// round effects keep well under 1 % there; a register ringing over white noise held 9 %.
TEST_F(EffectBalanceTest, NoEffectHissesAbove4kHz) {
    for (const SoundFile& f : audio->get<FxManager>()->soundFxs) {
        SCOPED_TRACE(f.cilp->name());
        EXPECT_LT(shareAbove(*f.cilp, 4000), 0.05);
    }
}

// A tune heard over and over through one level grates; the level's theme goes round at most
// four times in the longest level of any shipped table.
TEST_F(EffectBalanceTest, TheLevelThemeRepeatsAtMostFourTimesInALevel) {
    int longest = 0;
    for (const LevelTables::Shipped& shipped : LevelTables::kShipped) {
        const LevelTables::Loaded loaded = LevelTables::Load(host, shipped.name);
        ASSERT_TRUE(loaded.table) << shipped.name;
        longest = std::max(longest, loaded.table->timePerLevel);
    }
    for (const SoundtrackManager::musicalTheme& theme : audio->get<SoundtrackManager>()->musicThemes) {
        if (theme.name != SoundtrackManager::tracksAvailable::gameplayTheme) continue;
        EXPECT_LE(longest / theme.trackFile->lengthSeconds(), 4.0);
        return;
    }
    FAIL() << "no gameplay theme";
}

// The measure itself: a pure tone is all below or all above, and doubling the volume adds 6 dB.
TEST(EffectMeasures, ToneEnergyFallsOnItsSideAndVolumeAddsDecibels) {
    const auto tone = [](double hz) {
        std::vector<float> s(22050);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
        return host::AudioClip("tone", s);
    };
    EXPECT_LT(shareAbove(tone(1000), 4000), 0.01);
    EXPECT_GT(shareAbove(tone(8000), 4000), 0.99);
    const host::AudioClip clip = tone(440);
    EXPECT_NEAR(loudestWindowDb(clip, 1.0f) - loudestWindowDb(clip, 0.5f), 6.02, 0.01);
    EXPECT_NEAR(loudestWindowDb(clip, 1.0f), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05);
}

}  // namespace
