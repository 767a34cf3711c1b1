/*
 * Carries calls both ways between the game and the page around it: outgoing arguments become one
 * JSON array that JavaScript parses again, and incoming C strings go to the scene element of the
 * given name. While a host runs, a call that finds no receiver ends as a warning in its log.
 */
#include "app/BrowserPage.hpp"

#include <emscripten/emscripten.h>

#include <boost/json.hpp>

#include "game/bridges/DataComm.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

void BrowserPage::call(const std::string& function, const std::vector<HostPage::Argument>& arguments) {
    // The arguments cross as JSON, strings and numbers as they are.
    boost::json::array values;
    for (const HostPage::Argument& argument : arguments)
        std::visit([&values](const auto& value) { values.emplace_back(value); }, argument);
    const std::string json = boost::json::serialize(values);
    // Both strings are turned into JavaScript strings before this returns, so the C++ buffers need
    // not outlive it.
    const int reached = EM_ASM_INT(
        {
            if (!window.hostPage || !window.hostPage.call) return 0;
            window.hostPage.call(UTF8ToString($0), JSON.parse(UTF8ToString($1)));
            return 1;
        },
        function.c_str(), json.c_str());
    if (!reached)
        if (host::Host* running = host::Host::current())
            running->log().warning("The page has no hostPage.call to receive " + function);
}

// The page's calls on a scene element by name (SetSave, SetID, SetUser).
extern "C" EMSCRIPTEN_KEEPALIVE void fs_page_message(const char* element, const char* method, const char* value) {
    host::Host* running = host::Host::current();
    if (!running || !element || !method) return;
    if (!DataComm::SendMessage(*running, element, method, value ? value : ""))
        running->log().warning(std::string("The page's ") + method + " found no " + element + " to take it");
}
