#pragma once
// The host in a desktop window: real time, the window's input, drawing every frame (with
// vsync where the display has it, else paced to 60 frames per second) and sound. The sound
// device is opened once the first frame is shown, SDL's audio started then if it was not: with
// no sound card, looking for one takes long, and the game is seen first.
//
// The window is resizable and the canvas letterboxed in it; F11 toggles fullscreen.
// Minimising the window or leaving it reports an application pause, coming back a resume;
// closing it quits, which reports a pause first. In a browser the page does two of these
// itself: its animation frames pace the frames, and its visibility reports the pauses.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/Host.hpp"
#include "host/sdl/AudioDevice.hpp"
#include "host/sdl/DrawListRenderer.hpp"
#include "host/sdl/InputTranslator.hpp"
#include "host/sdl/SpeechVoice.hpp"

namespace host::sdl {

struct DesktopOptions {
    HostOptions host;
    bool fullscreen = false;
    bool sound = true;  // false, or no device: silent
    std::string title = "Fraction Shake";
    std::string iconSprite = "game_icon";
    // In a browser page: frames never wait (the browser calls them on its animation frames),
    // the window's focus and visibility report no pause (the page does, for it keeps running
    // behind another window), and SDL chooses the renderer, WebGL, whatever /dev/dri holds.
    bool inBrowser = false;
};

class DesktopHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Whether the kernel offers a GPU to draw with (a DRM render node). Without one, the window
    // is drawn by SDL's software renderer unless SDL's environment variables say otherwise.
    static bool hasGpu();

    // SDL's video must have started (its audio may have: else it is started for the sound).
    // Throws std::runtime_error when no window can be opened.
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    Host& host() { return *host_; }
    // One frame: the window's events, a step of the real time since the last frame, drawing.
    void frame();
    // One frame that stands for `steps` frames of kFrameSeconds each, whatever the real time,
    // drawn once: a run faster than real time, for tests.
    void fastFrame(int steps);
    // Frames (one at least) until the game or the window asks to quit, or `quitAfterSeconds`
    // of real time have passed; then quits the host.
    void run(std::optional<double> quitAfterSeconds = std::nullopt);

    void setFullscreen(bool on);
    bool isFullscreen() const;
    // From the frame after the first one shown; false before, or with no device.
    bool hasSound() const { return audio_ && audio_->isOpen(); }
    std::uint64_t presentedFrames() const { return presented_; }

private:
    void openSound();
    void pumpEvents();
    void present();
    void refreshGeometry();
    void setIcon(const std::filesystem::path& artFolder, const std::string& sprite);

    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };

    // Declared so they go in the safe order: sound first (its thread reads the host's mixer),
    // then the textures, the renderer, the window, the host.
    std::unique_ptr<Host> host_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<SpeechVoice> speech_;
    InputTranslator input_;
    Letterbox letterbox_;
    bool inBrowser_ = false;
    bool vsync_ = false;
    bool software_ = false;  // SDL's software renderer, drawing on the window's surface
    bool windowQuit_ = false;
    bool soundWanted_ = false;   // and not opened yet
    bool startedAudio_ = false;  // SDL's audio, by this host
    Uint64 lastFrame_ = 0;
    std::uint64_t presented_ = 0;
};

}  // namespace host::sdl
