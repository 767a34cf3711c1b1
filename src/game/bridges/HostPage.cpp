/*
 * Forwards a call, name and arguments unchanged, to the connected page if any.
 */
#include "game/bridges/HostPage.hpp"

void HostPage::Call(const std::string& function, const std::vector<Argument>& arguments) {
    if (page_) page_->call(function, arguments);
}
