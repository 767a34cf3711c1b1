#pragma once
// The messages between the game and the web page that hosts the browser build. The game calls
// functions of the page by name; the page calls back by name on a scene element. The browser
// build connects its page here; elsewhere nothing is connected and calls to the page go nowhere.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {
class Host;
}

class HostPage {
public:
    using Argument = std::variant<std::string, int>;

    // What the game can ask of the hosting page.
    class Page {
    public:
        virtual ~Page() = default;
        virtual void call(const std::string& function, const std::vector<Argument>& arguments) = 0;
    };

    // The page stays the caller's; null disconnects it.
    static void Connect(Page* page) { page_ = page; }
    static Page* Connected() { return page_; }
    // Calls a function of the page; nothing happens while no page is connected.
    static void Call(const std::string& function, const std::vector<Argument>& arguments);
    // The page's call of `method` on the active element named `elementName`. False when no such
    // element takes that message.
    static bool SendMessage(host::Host& host, std::string_view elementName, std::string_view method,
                            const std::string& value);

private:
    inline static Page* page_ = nullptr;
};
