/*
 * The first say triggers connect, which loads the library, looks up its four functions and opens a
 * connection. The outcome is remembered, so each later call either uses that connection or returns
 * at once.
 */
#include "host/sdl/SpeechVoice.hpp"

#include <dlfcn.h>

#include "host/Log.hpp"

namespace host::sdl {

namespace {

// libspeechd's C interface, as far as it is used: the connection is opaque, the enums are ints.
constexpr int kModeSingle = 0;       // SPD_MODE_SINGLE
constexpr int kPriorityText = 3;     // SPD_TEXT: queued after what is being said
constexpr int kPriorityMessage = 2;  // SPD_MESSAGE: said at once
using OpenFn = void* (*)(const char*, const char*, const char*, int);
using SayFn = int (*)(void*, int, const char*);
using CancelFn = int (*)(void*);
using CloseFn = void (*)(void*);

// Gives null for a missing name; complete() checks for that before a pointer is called.
template <typename F>
F symbol(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

}  // namespace

// Owns the handle from dlopen. The function pointers hold only while it is open.
struct SpeechVoice::Library {
    explicit Library(void* h)
        : handle(h),
          open(symbol<OpenFn>(h, "spd_open")),
          say(symbol<SayFn>(h, "spd_say")),
          cancel(symbol<CancelFn>(h, "spd_cancel")),
          close(symbol<CloseFn>(h, "spd_close")) {}
    ~Library() { dlclose(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool complete() const { return open && say && cancel && close; }

    void* handle;
    OpenFn open;
    SayFn say;
    CancelFn cancel;
    CloseFn close;
};

SpeechVoice::SpeechVoice(Log& log) : log_(log) {}

SpeechVoice::~SpeechVoice() {
    // Members are destroyed after this body, so the library is still loaded when its close
    // function runs.
    if (connection_) library_->close(connection_);
}

bool SpeechVoice::connect() {
    // One attempt only: after a failure the connection stays null and no further search is made.
    if (tried_) return connection_ != nullptr;
    tried_ = true;
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load and not a
    // later call.
    void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        log_.info("No speech: speech-dispatcher's library (libspeechd.so.2) is not installed");
        return false;
    }
    library_ = std::make_unique<Library>(handle);
    if (!library_->complete()) {
        log_.info("No speech: libspeechd.so.2 lacks the functions it should have");
        return false;
    }
    connection_ = library_->open("fraction-shake", "main", nullptr, kModeSingle);
    if (!connection_) log_.info("No speech: no speech server answered");
    return connection_ != nullptr;
}

void SpeechVoice::say(const std::string& text, bool interrupt) {
    if (!connect()) return;
    // Cancelling comes first, or it could drop the new text too.
    if (interrupt) library_->cancel(connection_);
    if (library_->say(connection_, interrupt ? kPriorityMessage : kPriorityText, text.c_str()) < 0)
        log_.info("The speech server did not take a text");
}

}  // namespace host::sdl
