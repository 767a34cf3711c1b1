// Writes the game's synthesized effects and themes as WAV files, to listen to them or to look
// at them with sox:  render-sounds [folder]   (the current folder by default).
// A theme is also written twice in a row ("<name>-twice.wav"), so its loop point can be heard.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenes/parts/GameSounds.hpp"

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// 16-bit mono PCM.
bool writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(folder);
    struct Entry {
        const char* file;
        GameSounds::Clip clip;
        bool loops;
    };
    const Entry entries[] = {
        {"click", GameSounds::Click(), false},
        {"close", GameSounds::Close(), false},
        {"ok", GameSounds::OK(), false},
        {"filled", GameSounds::Filled(), true},
        {"star", GameSounds::Star(), false},
        {"cash-register", GameSounds::CashRegister(), false},
        {"correct", GameSounds::Correct(), false},
        {"wrong", GameSounds::Wrong(), false},
        {"menu-theme", GameSounds::MenuTheme(), true},
        {"tutorial-theme", GameSounds::TutorialTheme(), true},
        {"gameplay-theme", GameSounds::GameplayTheme(), true},
    };
    int failures = 0;
    for (const Entry& e : entries) {
        const std::vector<float>& samples = e.clip->samples();
        bool ok = writeWav(folder / (std::string(e.file) + ".wav"), samples, e.clip->sampleRate());
        if (e.loops) {
            std::vector<float> twice = samples;
            twice.insert(twice.end(), samples.begin(), samples.end());
            ok = writeWav(folder / (std::string(e.file) + "-twice.wav"), twice, e.clip->sampleRate()) && ok;
        }
        std::printf("%-16s %6.2f s %s\n", e.file, e.clip->lengthSeconds(), ok ? "" : "(not written)");
        if (!ok) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
