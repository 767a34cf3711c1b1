#include "host/sdl/DesktopHost.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"

namespace host::sdl {

namespace {

// The canvas's size, or the largest 16:9 window that fits the display's free area.
SDL_Point initialWindowSize() {
    SDL_Rect usable{};
    const auto w = static_cast<int>(Host::kCanvasWidth), h = static_cast<int>(Host::kCanvasHeight);
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || (usable.w >= w && usable.h >= h)) return {w, h};
    const float scale = std::min(static_cast<float>(usable.w) / Host::kCanvasWidth,
                                 static_cast<float>(usable.h) / Host::kCanvasHeight) *
                        0.95f;
    return {static_cast<int>(Host::kCanvasWidth * scale), static_cast<int>(Host::kCanvasHeight * scale)};
}

// Without a GPU, OpenGL is a software rasteriser running a shader compiler: SDL's own software
// renderer draws our flat art with half the work and half the memory, straight into the X
// server's shared memory rather than through a GL texture. Set in the environment, SDL's
// variables of the same names still decide.
void preferSoftwareWithoutGpu() {
    if (DesktopHost::hasGpu()) return;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

bool DesktopHost::hasGpu() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

DesktopHost::DesktopHost(DesktopOptions options) {
    host_ = std::make_unique<Host>(std::move(options.host));
    inBrowser_ = options.inBrowser;
    const SDL_Point size = initialWindowSize();
    if (!inBrowser_) preferSoftwareWithoutGpu();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), 320, 180);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer says it has vsync but presents at once: the frame timer paces it.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software_;

    const std::filesystem::path art = host_->resources().root() / "art";
    drawer_ = std::make_unique<DrawListRenderer>(renderer_.get(), art, host_->log());
    if (!options.iconSprite.empty()) setIcon(art, options.iconSprite);
    host_->log().info(std::string("Drawing with SDL's ") + info.name + " renderer" + (vsync_ ? ", vsync" : ""));

    soundWanted_ = options.sound;
    if (!soundWanted_) host_->log().info("Running silently");
    speech_ = std::make_unique<SpeechVoice>(host_->log());
    host_->announcer().setVoice(
        [voice = speech_.get()](const std::string& text, bool interrupt) { voice->say(text, interrupt); });
    SDL_StartTextInput();
    refreshGeometry();
    lastFrame_ = SDL_GetPerformanceCounter();
}

DesktopHost::~DesktopHost() {
    SDL_StopTextInput();
    audio_.reset();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    drawer_.reset();
    renderer_.reset();
    window_.reset();
    host_.reset();
}

void DesktopHost::setIcon(const std::filesystem::path& artFolder, const std::string& sprite) {
    constexpr int kIconSize = 256;
    const auto svg = Files::readFile(artFolder / (sprite + ".svg"));
    SDL_RWops* rw = svg ? SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size())) : nullptr;
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconSize, kIconSize) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        host_->log().warning("No window icon: " + sprite + ".svg cannot be drawn");
        return;
    }
    SDL_SetWindowIcon(window_.get(), icon);
    SDL_FreeSurface(icon);
}

void DesktopHost::refreshGeometry() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    letterbox_ = Letterbox(static_cast<float>(outW), static_cast<float>(outH), Host::kCanvasWidth, Host::kCanvasHeight);
    const float ratio = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
    input_.setGeometry(letterbox_, {static_cast<float>(winW), static_cast<float>(winH)}, ratio);
}

void DesktopHost::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshGeometry();
}

bool DesktopHost::isFullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (input_.translate(event, host_->input())) {
            case WindowAction::ToggleFullscreen: setFullscreen(!isFullscreen()); break;
            case WindowAction::Pause:
                if (!inBrowser_) host_->applicationPause(true);
                break;
            case WindowAction::Resume:
                if (!inBrowser_) host_->applicationPause(false);
                break;
            case WindowAction::Resized: refreshGeometry(); break;
            case WindowAction::Quit: windowQuit_ = true; break;
            case WindowAction::None: break;
        }
    }
}

void DesktopHost::openSound() {
    soundWanted_ = false;
    // Where SDL's audio has not started yet, it starts here: finding the drivers and a device
    // (or finding none, which ALSA takes long to conclude) waits until the game is on screen.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            host_->log().info(std::string("No sound (") + SDL_GetError() + "): running silently");
            return;
        }
        startedAudio_ = true;
    }
    audio_ = std::make_unique<AudioDevice>(host_->audio());
    if (!audio_->isOpen()) host_->log().info("No sound device (" + audio_->problem() + "): running silently");
}

void DesktopHost::frame() {
    if (soundWanted_ && presented_ > 0) openSound();
    pumpEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    host_->step(static_cast<float>(static_cast<double>(now - lastFrame_) / frequency));
    lastFrame_ = now;
    present();
    if (inBrowser_) return;
    // Without vsync, or while the window is away (a hidden window's present may not wait), the
    // frame waits its turn.
    if (!vsync_ || input_.paused() || letterbox_.scale() <= 0) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
}

void DesktopHost::fastFrame(int steps) {
    if (soundWanted_ && presented_ > 0) openSound();
    pumpEvents();
    for (int i = 0; i < steps && !host_->quitRequested(); ++i) host_->step(static_cast<float>(kFrameSeconds));
    lastFrame_ = SDL_GetPerformanceCounter();
    present();
}

void DesktopHost::present() {
    if (letterbox_.scale() <= 0) return;
    // Asked each frame: a resize gives the window a new surface.
    drawer_->render(host_->drawList(), letterbox_, software_ ? SDL_GetWindowSurface(window_.get()) : nullptr);
    SDL_RenderPresent(renderer_.get());
    ++presented_;
}

void DesktopHost::run(std::optional<double> quitAfterSeconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto timeUp = [&] {
        return quitAfterSeconds &&
               static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= *quitAfterSeconds;
    };
    // At least one frame: even the shortest run shows the game once.
    do frame();
    while (!windowQuit_ && !host_->quitRequested() && !timeUp());
    host_->quit();
}

}  // namespace host::sdl
