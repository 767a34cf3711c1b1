#pragma once
// The wire to the web page that hosts the browser build: the game calls functions of the page by
// name. The browser build connects its page here; elsewhere nothing is connected and calls to the
// page go nowhere. The page's calls back are read by DataComm, so this knows no game class.

#include <string>
#include <variant>
#include <vector>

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

private:
    inline static Page* page_ = nullptr;
};
