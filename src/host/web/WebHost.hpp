#pragma once
// The host in a browser page: the desktop backend on the page's canvas (SDL's WebGL renderer),
// its frames on the browser's animation frames. Beside it, what only a page has: the data
// folder kept in the browser's IndexedDB and written back after every change (the changes made
// before the first frame once it is shown), a pause while the page is hidden or left, sound once
// the player's first gesture allows it, the on-screen keyboard while a text field has the focus,
// and the log on the browser's console. The script web-host.js, run before the program, does the
// browser's half.

#include <functional>
#include <memory>
#include <string_view>

#include "host/Host.hpp"
#include "host/sdl/DesktopHost.hpp"

namespace host::web {

class WebHost {
public:
    // Where web-host.js has mounted and loaded the stored data folder before main() runs.
    static constexpr const char* kDataFolder = FS_WEB_DATA_FOLDER;

    // SDL's video (and, for sound, audio) must have started. The data folder is kDataFolder,
    // whatever `options` say. Throws std::runtime_error when the canvas cannot be drawn on.
    explicit WebHost(sdl::DesktopOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The one that runs, for the page's calls; null when none.
    static WebHost* current() { return current_; }
    Host& host() { return desktop_->host(); }

    // Starts the frames, one per animation frame, and returns at once. With `stepsPerFrame`
    // above 1 each stands for that many frames of 1/60 s (a run faster than real time, for
    // tests). Once the game asks to quit, the frames stop, the host quits and the page hears
    // `onQuit`'s exit status.
    void run(int stepsPerFrame, std::function<int()> onQuit);

    // Hidden (or left) pauses the application; shown again, it resumes.
    void setPageHidden(bool hidden);
    // What the on-screen keyboard typed.
    void typed(std::string_view text);
    void backspace();

private:
    static void animationFrame(void* self);
    void frame();
    void saveData();
    void reportTextField();

    inline static WebHost* current_ = nullptr;
    std::unique_ptr<sdl::DesktopHost> desktop_;
    std::function<int()> onQuit_;
    int stepsPerFrame_ = 1;
    bool hidden_ = false;
    bool firstFrameShown_ = false;
    bool saveAfterFirstFrame_ = false;
    const char* textFieldMode_ = "";
};

}  // namespace host::web
