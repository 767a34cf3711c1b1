#include "game/bridges/HostPage.hpp"

#include "game/bridges/DataComm.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void HostPage::Call(const std::string& function, const std::vector<Argument>& arguments) {
    if (page_) page_->call(function, arguments);
}

bool HostPage::SendMessage(host::Host& host, std::string_view elementName, std::string_view method,
                           const std::string& value) {
    host::Element* target = host.findByName(elementName);
    DataComm* bridge = target ? target->get<DataComm>() : nullptr;
    if (!bridge) return false;
    if (method == "SetSave")
        bridge->SetSave(value);
    else if (method == "SetID")
        bridge->SetID(value);
    else if (method == "SetUser")
        bridge->SetUser(value);
    else
        return false;
    return true;
}
