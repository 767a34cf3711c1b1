/*
 * Each frame, works out from the panels' active flags which input widgets may show, and keeps no
 * state of its own between frames. An active message box hides the widgets of each active panel
 * and ends the frame's work; otherwise the widgets are switched on first and then taken away again
 * where another step of the recovery covers them.
 */
#include "companion/ui/BehaviourAlertPanel.hpp"

#include <initializer_list>

#include "host/Element.hpp"

namespace Orvex::Framework::UI {

namespace {

bool isActive(const host::Element* element) { return element && element->activeSelf(); }

void setActive(std::initializer_list<host::Element*> elements, bool active) {
    for (host::Element* e : elements)
        if (e) e->setActive(active);
}

}  // namespace

void BehaviourAlertPanel::onUpdate() {
    const bool login = isActive(loginPanel);
    const bool recovery = isActive(passwordResetPanel);
    const bool method1 = isActive(PM1);
    const auto loginWidgets = {userNameLogin, passwordLogin, loginButton};
    const auto recoveryWidgets = {titlePR, closePR, userNamePR, continuePR};
    const auto method1Widgets = {titlePM1, questionDropdownPM1, answerDropdownPM1, continuePM1};

    if (isActive(alertPanel)) {
        if (login) setActive(loginWidgets, false);
        if (recovery) setActive(recoveryWidgets, false);
        if (method1) setActive(method1Widgets, false);
        return;
    }
    // From here the order decides: with PM1 and recovery both active, PM1's widgets stay and the
    // recovery widgets go.
    if (method1) setActive(method1Widgets, true);
    if (login) setActive(loginWidgets, true);
    if (method1 && recovery) setActive(recoveryWidgets, false);
    if (recovery && !method1) setActive(recoveryWidgets, true);
    // Must come last, since with PM1 inactive the line above has just switched these widgets on.
    if (recovery && isActive(PNewPassword)) setActive(recoveryWidgets, false);
}

}  // namespace Orvex::Framework::UI
