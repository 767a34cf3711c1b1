#pragma once
// Hides the input widgets of the login and password-recovery panels while the message box is
// up, and brings back the ones that belong on screen once it is gone. Any reference may be
// null (a panel the scene does not have).

#include "host/Component.hpp"

namespace host {
class Element;
}

namespace Orvex::Framework::UI {

class BehaviourAlertPanel : public host::Component {
public:
    host::Element* alertPanel = nullptr;  // the message box's element
    host::Element* loginPanel = nullptr;
    host::Element* userNameLogin = nullptr;
    host::Element* passwordLogin = nullptr;
    host::Element* loginButton = nullptr;
    host::Element* passwordResetPanel = nullptr;
    host::Element* titlePR = nullptr;
    host::Element* closePR = nullptr;
    host::Element* userNamePR = nullptr;
    host::Element* continuePR = nullptr;
    host::Element* PM1 = nullptr;
    host::Element* titlePM1 = nullptr;
    host::Element* questionDropdownPM1 = nullptr;
    host::Element* answerDropdownPM1 = nullptr;
    host::Element* continuePM1 = nullptr;
    host::Element* PNewPassword = nullptr;

    // Later rules win within a frame.
    void onUpdate() override;
};

}  // namespace Orvex::Framework::UI
