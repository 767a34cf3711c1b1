// The window's sound is looked for once the first frame is shown, never on the way to it.
// SDL's dummy video driver needs no display; its "disk" audio driver stands in for a sound card.

#include "host/sdl/DesktopHost.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "host/Log.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "support/TempFolder.hpp"

namespace {

// Runs the same desktop host with SDL's disk audio driver and with a driver name that opens
// nothing. The driver and the output file are set in the environment before SDL starts, because
// the host looks for its sound by itself, without being told. One frame must leave the audio
// subsystem untouched, and the frames after it must bring either sound or a single log line. The
// host lives in an inner block, so that its end can be checked while SDL is still up.
struct SoundCase {
    const char* name;
    const char* driver;
    bool plays;
};

class DesktopHostSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(DesktopHostSound, TheDeviceIsOpenedAfterTheFirstFrameOrTheGamePlaysSilently) {
    testsupport::TempFolder folder("desktop-sound");
    ::setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    ::setenv("SDL_DISKAUDIOFILE", (folder.path() / "out.raw").c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL picks its video driver while it starts here, so the hint is set just before and taken
    // back right after.
    host::sdl::SdlLibraries sdl(true, false);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    {
        host::sdl::DesktopHost desktop({.host = {.dataFolder = folder.path(), .echoLog = false}});
        const auto silentLines = [&desktop] {
            int n = 0;
            for (const auto& line : desktop.host().log().lines())
                n += line.text.find("running silently") != std::string::npos;
            return n;
        };
        desktop.fastFrame(1);
        EXPECT_FALSE(desktop.hasSound());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of the sound before the first frame is shown";
        // More than one further frame, so that a host that tried again and logged its failure each
        // time would be caught by the count of 1.
        for (int frame = 0; frame < 3; ++frame) desktop.fastFrame(1);
        EXPECT_EQ(desktop.hasSound(), GetParam().plays);
        EXPECT_EQ(silentLines(), GetParam().plays ? 0 : 1) << "said once";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the sound the window started ends with it";
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesktopHostSound,
                         ::testing::Values(SoundCase{"WithADevice", "disk", true},
                                           SoundCase{"WithoutOne", "no-such-driver", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
