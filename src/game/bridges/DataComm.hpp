#pragma once
// The start-up bridge of the browser build: the hosting page supplies the player's id, name and
// progress, then the intro starts.

#include <string>
#include <string_view>

#include "host/Component.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Host;
}  // namespace host

class DataComm : public host::Component {
public:
    inline static DataComm* instance = nullptr;
    inline static bool initialized = false;

    host::Element* initialCanvas = nullptr;  // scene data

    void onEnable() override;
    void onDestroy() override;

    host::Task StartCommunication();
    void SetID(const std::string& _id);
    void SetUser(const std::string& _user);
    void SetSave(const std::string& _saveData);

    // The hosting page's call of `method` on the active element named `elementName`. False when
    // no such element takes that message.
    static bool SendMessage(host::Host& host, std::string_view elementName, std::string_view method,
                            const std::string& value);
};
