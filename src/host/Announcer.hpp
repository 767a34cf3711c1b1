#pragma once
// Words for a player who cannot see the screen or cannot read it yet: the game tells what a
// screen or a control is, and the backend's voice passes it on. The desktop backend speaks it
// through the speech server when there is one; the browser backend's voice writes it into an
// ARIA live region of the page (aria-live="polite") so that the reader of the page says it; the
// headless backend keeps what was said. Without a voice the words go nowhere and nothing fails.

#include <functional>
#include <string>

namespace host {

class Announcer {
public:
    // `interrupt`: the player asked for it, so it cuts off what is still being said.
    using Voice = std::function<void(const std::string& text, bool interrupt)>;

    void setVoice(Voice voice) { voice_ = std::move(voice); }
    bool hasVoice() const { return static_cast<bool>(voice_); }

    // Empty text says nothing.
    void say(const std::string& text, bool interrupt = false);
    // The last text said, voice or not.
    const std::string& lastSaid() const { return last_; }

private:
    Voice voice_;
    std::string last_;
};

}  // namespace host
