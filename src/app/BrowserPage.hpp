#pragma once
// The web page that hosts the browser build, as the game's HostPage: the game's calls go to the
// page's window.hostPage.call(name, [arguments...]); the page's calls come back through the
// exported fs_page_message(element, method, value). web/README.md has the whole contract.

#include <string>
#include <vector>

#include "game/bridges/HostPage.hpp"

class BrowserPage : public HostPage::Page {
public:
    void call(const std::string& function, const std::vector<HostPage::Argument>& arguments) override;
};
