// The sound device plays what the host's sources play. SDL's "disk" driver stands in for the
// sound card: it runs the device's callback on its own thread and writes the samples to a file.

#include "host/sdl/AudioDevice.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "host/AudioClip.hpp"
#include "host/AudioMixer.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "support/TempFolder.hpp"

namespace {

std::vector<float> samplesIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(AudioDevice, PlaysWhatTheSourcesPlay) {
    testsupport::TempFolder folder("sdl-audio");
    const auto output = folder.path() / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    host::sdl::SdlLibraries sdl(false, true);
    ASSERT_TRUE(sdl.hasAudio()) << sdl.audioProblem();

    host::Host h(host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
    auto tone = std::make_shared<const host::AudioClip>("tone", std::vector<float>(4410, 0.5f));
    auto& source = h.createElement("Speaker").add<host::AudioSource>();
    source.setClip(tone);
    source.setLoop(true);
    source.setVolume(0.5f);
    source.play();
    h.step(1.0f / 60.0f);  // the mixer takes the source's voice

    // SDL's thread writes silence until the device is unpaused, so the tone may start a few
    // buffers in: what counts is what follows the first sound.
    const std::size_t wanted = 2 * host::sdl::AudioDevice::kBufferFrames;
    const auto toneIn = [](const std::vector<float>& samples) {
        return std::find_if(samples.begin(), samples.end(), [](float x) { return x != 0.0f; });
    };
    {
        host::sdl::AudioDevice device(h.audio());
        ASSERT_TRUE(device.isOpen()) << device.problem();
        EXPECT_EQ(device.sampleRate(), host::AudioClip::kDefaultSampleRate);
        EXPECT_TRUE(h.audio().hasOutput()) << "music made when heard is made for it";
        // The driver writes a buffer every few milliseconds; the limit only catches a hang, as a
        // starved machine may take seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (auto samples = samplesIn(output); std::chrono::steady_clock::now() < deadline;
             samples = samplesIn(output)) {
            if (static_cast<std::size_t>(samples.end() - toneIn(samples)) >= wanted) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    EXPECT_FALSE(h.audio().hasOutput());
    const auto samples = samplesIn(output);
    const auto first = toneIn(samples);
    ASSERT_GE(static_cast<std::size_t>(samples.end() - first), wanted);
    for (std::size_t i = 0; i < wanted; ++i)
        ASSERT_NEAR(first[static_cast<std::ptrdiff_t>(i)], 0.25f, 1e-4)
            << "sample " << i << ": the tone at half volume";
}

TEST(AudioDevice, WithoutADeviceTheGameRunsSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    host::sdl::SdlLibraries sdl(false, true);
    EXPECT_FALSE(sdl.hasAudio());
    EXPECT_FALSE(sdl.audioProblem().empty());
}

}  // namespace
