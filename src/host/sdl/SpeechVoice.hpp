#pragma once
// The desktop's voice for host::Announcer: speech-dispatcher's client library, opened at run
// time (dlopen of libspeechd.so.2) so that the program neither needs it to build nor to start.
// Without the library or without a speech server, the words are dropped and the game goes on;
// the reason is told once in the log.

#include <memory>
#include <string>

namespace host {
class Log;
}

namespace host::sdl {

class SpeechVoice {
public:
    explicit SpeechVoice(Log& log);
    ~SpeechVoice();
    SpeechVoice(const SpeechVoice&) = delete;
    SpeechVoice& operator=(const SpeechVoice&) = delete;

    // Connects on first use, so a game never spoken to never looks for a server.
    void say(const std::string& text, bool interrupt);

private:
    struct Library;
    bool connect();

    Log& log_;
    std::unique_ptr<Library> library_;
    void* connection_ = nullptr;
    bool tried_ = false;
};

}  // namespace host::sdl
