#include "companion/managers/ZemDebug.hpp"

#include "host/Host.hpp"
#include "host/Input.hpp"
#include "host/Log.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::Managers {

namespace {

// The registered console, never made on demand: a console made here would have no views.
ZemDebug* console() { return ZemDebug::applicationIsQuitting ? nullptr : ZemDebug::instance; }

}  // namespace

host::Element* ZemDebug::GetNewText(const std::string& text) {
    ZemDebug* debug = console();
    if (!debug || debug->deugTextPrefab.empty()) return nullptr;
    host::Element* line = debug->host().instantiate(debug->deugTextPrefab);
    if (!line) return nullptr;
    if (auto* label = line->getInChildren<host::Text>(true)) {
        label->setRichText(true);
        label->setText(text);
    }
    return line;
}

void ZemDebug::Log(const std::string& logString) {
    ZemDebug* debug = console();
    if (!debug || !debug->content || logging_) return;
    // A full console keeps its first lines, so the line is not even made.
    if (debug->maxLines <= 0 || debug->lineCount() >= static_cast<std::size_t>(debug->maxLines)) return;
    logging_ = true;
    if (host::Element* line = GetNewText(logString)) {
        line->setParent(*debug->content);
        line->setLocalScale({1, 1});
        line->setAsLastSibling();
    }
    logging_ = false;
}

std::size_t ZemDebug::lineCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (!content->child(i).isDestroyed()) ++count;
    return count;
}

void ZemDebug::onEnable() {
    OrvexMonoSingleton::onEnable();
    // A second console (not the registered one) would only add every line twice.
    join(host().log().onLine, [this](host::LogLevel, const std::string& text) {
        if (console() == this) Log(text);
    });
}

void ZemDebug::onStart() {
    OrvexMonoSingleton::onStart();
    if (scrollView) scrollView->setActive(false);
}

void ZemDebug::onUpdate() {
    OrvexMonoSingleton::onUpdate();
    if (!host().input().keyReleasedThisFrame(host::Key::Up)) return;
    visible = !visible;
    if (scrollView) scrollView->setActive(visible);
}

void ZemDebug::onDisable() {
    leaveAll();
    OrvexMonoSingleton::onDisable();
}

}  // namespace Orvex::Framework::Managers
