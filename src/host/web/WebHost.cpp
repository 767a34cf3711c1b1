#include "host/web/WebHost.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "host/Announcer.hpp"
#include "host/EventSystem.hpp"
#include "host/Files.hpp"
#include "host/InputField.hpp"
#include "host/Log.hpp"
#include "host/web/DrawListJson.hpp"

namespace host::web {

namespace {

void toConsole(LogLevel level, const std::string& text) {
    EM_ASM({ Module.fsWeb.log($0, UTF8ToString($1)); }, static_cast<int>(level), text.c_str());
}

// The on-screen keyboard a field asks for, as web-host.js knows them; empty for none. A password
// or PIN goes to a password field, which keyboards neither show nor learn from.
const char* keyboardFor(const Widget* focused) {
    const auto* field = dynamic_cast<const InputField*>(focused);
    if (!field) return "";
    switch (field->contentType()) {
        case InputField::ContentType::IntegerNumber: return "numeric";
        case InputField::ContentType::DecimalNumber: return "decimal";
        case InputField::ContentType::EmailAddress: return "email";
        case InputField::ContentType::Password: return "password";
        case InputField::ContentType::Pin: return "pin";
        case InputField::ContentType::Standard:
        case InputField::ContentType::Alphanumeric: return "text";
    }
    return "text";
}

sdl::DesktopOptions inThePage(sdl::DesktopOptions options) {
    options.host.dataFolder = WebHost::kDataFolder;
    options.host.echoLog = false;  // the console gets the lines with their level instead
    options.inBrowser = true;
    options.iconSprite.clear();  // a page shows its own icon; a canvas has none to set
    return options;
}

}  // namespace

WebHost::WebHost(sdl::DesktopOptions options)
    : desktop_(std::make_unique<sdl::DesktopHost>(inThePage(std::move(options)))) {
    current_ = this;
    Log& log = host().log();
    for (const LogLine& line : log.lines()) toConsole(line.level, line.text);
    log.onLine.join(this, toConsole);
    // A change made before the first frame is stored just after it: the copy's walk of the
    // folder and its database work would hold the first frame back.
    Files::afterChange = [this] {
        if (firstFrameShown_)
            saveData();
        else
            saveAfterFirstFrame_ = true;
    };
    // The page's screen reader says the words, from its live region, instead of a speech server.
    host().announcer().setVoice([](const std::string& text, bool interrupt) {
        EM_ASM({ Module.fsWeb.say(UTF8ToString($0), !!$1); }, text.c_str(), interrupt ? 1 : 0);
    });
    EM_ASM({ Module.fsWeb.start(); });
}

WebHost::~WebHost() {
    emscripten_cancel_main_loop();
    Files::afterChange = nullptr;
    host().log().onLine.leaveAll(this);
    desktop_.reset();
    current_ = nullptr;
}

void WebHost::run(int stepsPerFrame, std::function<int()> onQuit) {
    stepsPerFrame_ = stepsPerFrame;
    onQuit_ = std::move(onQuit);
    // 0: on the browser's animation frames. No simulated endless loop: main() returns and
    // everything here lives on, so nothing is cut off by an unwinding stack.
    emscripten_set_main_loop_arg(&WebHost::animationFrame, this, 0, false);
}

void WebHost::animationFrame(void* self) { static_cast<WebHost*>(self)->frame(); }

void WebHost::frame() {
    EM_ASM({ Module.fsWeb.beforeFrame(); });
    if (stepsPerFrame_ > 1)
        desktop_->fastFrame(stepsPerFrame_);
    else
        desktop_->frame();
    if (!firstFrameShown_ && desktop_->presentedFrames() > 0) {
        firstFrameShown_ = true;
        EM_ASM({ Module.fsWeb.firstFrame(); });
        if (saveAfterFirstFrame_) saveData();
    }
    reportTextField();
    if (!host().quitRequested()) return;
    emscripten_cancel_main_loop();
    host().quit();
    const int status = onQuit_ ? onQuit_() : 0;
    EM_ASM({ Module.fsWeb.ended($0); }, status);
}

void WebHost::saveData() {
    EM_ASM({ Module.fsWeb.saveData(); });
}

void WebHost::reportTextField() {
    const char* mode = keyboardFor(host().eventSystem().selected());
    if (std::string_view(mode) == textFieldMode_) return;
    textFieldMode_ = mode;
    EM_ASM({ Module.fsWeb.textField(UTF8ToString($0)); }, mode);
}

void WebHost::setPageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    host().applicationPause(hidden);
}

void WebHost::typed(std::string_view text) {
    if (text.empty()) return;
    host().input().push(InputEvent{.kind = InputEvent::Kind::Text, .text = std::string(text)});
}

void WebHost::backspace() {
    host().input().push(InputEvent{.kind = InputEvent::Kind::KeyDown, .key = Key::Backspace});
    host().input().push(InputEvent{.kind = InputEvent::Kind::KeyUp, .key = Key::Backspace});
}

}  // namespace host::web

// The calls web-host.js makes, and the browser tests' look at the screen.
extern "C" {

EMSCRIPTEN_KEEPALIVE void fs_web_page_hidden(int hidden) {
    if (auto* web = host::web::WebHost::current()) web->setPageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void fs_web_text(const char* text) {
    if (auto* web = host::web::WebHost::current()) web->typed(text ? text : "");
}

EMSCRIPTEN_KEEPALIVE void fs_web_backspace() {
    if (auto* web = host::web::WebHost::current()) web->backspace();
}

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fs_draw_list_json() {
    static std::string json;
    const host::Host* running = host::Host::current();
    json = running ? host::web::DrawListJson::of(running->drawList()) : "[]";
    return json.c_str();
}
}
