// The layout of the password-recovery panels: find the account, answer by one of the two
// methods, choose the new password. Each step is a panel of its own over the first one.

#include "companion/ui/PasswordResetTemplate.hpp"

#include <string>

#include "companion/ui/BehaviourAlertPanel.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/TemplateParts.hpp"

namespace Orvex::Framework::UI {

namespace {

using namespace TemplateParts;
using T = PasswordResetTemplate;

// The title, prompt and button keys below are looked up in this one sheet, the same one
// RecoverySteps::text reads for the messages, so a new key for these panels belongs there.
constexpr std::string_view kSheet = PanelSheetKeys::kPasswordResetSheet;
constexpr Vec2 kChoiceSize{640, 84};
// Room for a title of two lines: some languages need it.
constexpr Vec2 kTitleAt{0, -225};
constexpr Vec2 kTitleBox{740, 110};
constexpr float kStepTitleSize = 42;
constexpr Vec2 kMainButtonSize{540, 96};
constexpr float kMainButtonTextSize = 32;

// Gives the recovery steps the same heading place and size. The label is returned because the
// guard needs the heading element of the first step and of method 1; the other two builders ignore
// it.
host::Text& title(Element& content, std::string_view key) {
    return localizedLabel(content, "Title", kTitleAt, kTitleBox, key, kStepTitleSize, kOutline, true, kSheet);
}

// Dropdowns differ only in height on the panel, name and prompt. At 84 high, rows need to be more
// than 84 apart: method 1 uses -90 and 30, a gap of 36, and method 2 uses steps of 100, a gap of
// 16.
host::Dropdown& choice(Element& content, std::string_view name, float y, std::string_view promptKey) {
    return dropdown(content, name, {0, y}, kChoiceSize, promptKey, kSheet);
}

// Builds the step with one question and one answer. The widgets are created and stored in the
// panel first, then wired, then handed to the guard; the later parts dereference the stored
// pointers, so this order has to stay.
PasswordResetMethod1Panel& buildMethod1(Element& canvas, BehaviourAlertPanel& guard) {
    auto& method1 = panel<PasswordResetMethod1Panel>(canvas, T::kMethod1Panel);
    Element& content = place(method1.element(), "panel1Method", {0, 0}, kPanelSize);
    method1.panel1Method = &content;
    host::Text& heading = title(content, PanelSheetKeys::kMethod1Title);
    method1.method1QuestionDropdown =
        &choice(content, T::kMethod1QuestionDropdown, -90, PanelSheetKeys::kMethod1QuestionCaption);
    method1.method1AnswerDropdown =
        &choice(content, T::kMethod1AnswerDropdown, 30, PanelSheetKeys::kMethod1AnswerCaption);
    method1.method1QuestionContinueButton =
        &button(content, T::kMethod1ContinueButton, {0, 200}, kMainButtonSize, "button_green",
                PanelSheetKeys::kContinueButton, kMainButtonTextSize, kSheet);

    // The question's index goes to the panel, whereas the answer's handler drops it, because
    // ValidateData takes no argument and is simply run again after a change.
    wire(method1.method1QuestionDropdown->onValueChanged, method1, &PasswordResetMethod1Panel::SetMethod1Question);
    method1.method1AnswerDropdown->onValueChanged.join(&method1, [&method1](int) { method1.ValidateData(); });
    onClick(*method1.method1QuestionContinueButton, method1, &PasswordResetMethod1Panel::PasswordResetContinue);

    // The guard receives elements rather than widgets. It gets the whole panel as well as its
    // parts, so a widget replaced here must be handed over again under the same field.
    guard.PM1 = &method1.element();
    guard.titlePM1 = &heading.element();
    guard.questionDropdownPM1 = &method1.method1QuestionDropdown->element();
    guard.answerDropdownPM1 = &method1.method1AnswerDropdown->element();
    guard.continuePM1 = &method1.method1QuestionContinueButton->element();
    return method1;
}

// Builds the step that asks for several answers. Unlike its neighbours it takes no guard, so
// nothing of this panel is registered there.
PasswordResetMethod2Panel& buildMethod2(Element& canvas) {
    auto& method2 = panel<PasswordResetMethod2Panel>(canvas, T::kMethod2Panel);
    Element& content = place(method2.element(), "panel2Method", {0, 0}, kPanelSize);
    method2.panel2Method = &content;
    title(content, PanelSheetKeys::kMethod2Title);
    // One height per list. If kLists grew without a new number here, the extra rows would be
    // zero-filled and land on the middle one; if it shrank, the initializer would no longer
    // compile.
    const float rows[PasswordResetMethod2Panel::kLists] = {-100, 0, 100};
    for (std::size_t i = 0; i < PasswordResetMethod2Panel::kLists; ++i) {
        // The name constant ends in a space and the count starts at 1, so i = 0 gives "Method2
        // Answer Dropdown 1". Code that looks these dropdowns up by name depends on both.
        const std::string name = std::string(T::kMethod2AnswerDropdown) + std::to_string(i + 1);
        host::Dropdown& d = choice(content, name, rows[i], PanelSheetKeys::kMethod2AnswerCaption);
        // The lists share one check, since whether the step is complete depends on them together
        // and not on the one that changed.
        d.onValueChanged.join(&method2, [&method2](int) { method2.ValidateUserData(); });
        method2.method2AnswerDropdowns[i] = &d;
    }
    method2.method2QuestionContinueButton =
        &button(content, T::kMethod2ContinueButton, {0, 215}, kMainButtonSize, "button_green",
                PanelSheetKeys::kContinueButton, kMainButtonTextSize, kSheet);
    onClick(*method2.method2QuestionContinueButton, method2, &PasswordResetMethod2Panel::PasswordResetContinue);
    return method2;
}

// Builds the last step. It reads panelPasswordReset from the first step's panel, so that field
// must be set before this is called; otherwise a null pointer would be copied into panelPRP.
PasswordResetNewPasswordPanel& buildNewPassword(Element& canvas, PasswordResetPanel& findUser,
                                                BehaviourAlertPanel& guard) {
    auto& newPassword = panel<PasswordResetNewPasswordPanel>(canvas, T::kNewPasswordPanel);
    Element& content = place(newPassword.element(), "panelPasswordNew", {0, 0}, kPanelSize);
    newPassword.panelPasswordNew = &content;
    newPassword.panelPRP = findUser.panelPasswordReset;
    title(content, PanelSheetKeys::kNewPasswordTitle);
    picture(place(content, "Lock Icon", {0, -115}, {90, 90}), "icon_lock");
    newPassword.newPasswordField =
        &field(content, T::kNewPasswordField, {0, -10}, PanelSheetKeys::kNewPasswordPlaceholder,
               host::InputField::ContentType::Password, kSheet);
    newPassword.confirmNewPasswordField =
        &field(content, T::kConfirmNewPasswordField, {0, 85}, PanelSheetKeys::kConfirmNewPasswordPlaceholder,
               host::InputField::ContentType::Password, kSheet);
    // The save button is kept in a local only: the panel gets its click but no pointer to it,
    // unlike the continue buttons of the two method panels.
    auto& save = button(content, T::kSavePasswordButton, {0, 205}, kMainButtonSize, "button_green",
                        PanelSheetKeys::kSavePasswordButton, kMainButtonTextSize, kSheet);
    onClick(save, newPassword, &PasswordResetNewPasswordPanel::PasswordReset);
    guard.PNewPassword = &newPassword.element();
    return newPassword;
}

}  // namespace

// Builds the first step and then the three that follow, linking them so that the first panel
// reaches the others through its own fields. The caller gets the first panel back; the guard is
// filled in along the way, partly by the step builders and partly at the end.
PasswordResetPanel& buildPasswordResetPanels(Element& canvas, BehaviourAlertPanel& guard) {
    auto& reset = panel<PasswordResetPanel>(canvas, T::kPasswordResetPanel);
    Element& content = place(reset.element(), "panelPasswordReset", {0, 0}, kPanelSize);
    // Set before the later steps are built, because buildNewPassword copies this pointer.
    reset.panelPasswordReset = &content;
    host::Text& heading = title(content, PanelSheetKeys::kPasswordResetTitle);
    localizedLabel(content, "Message", {0, -140}, {740, 90}, PanelSheetKeys::kFindUserMessage, 30, kOutline, false,
                   kSheet);
    picture(place(content, "Key Icon", {0, -35}, {90, 90}), "icon_key");
    reset.userNameField = &field(content, T::kResetUserNameField, {0, 70}, PanelSheetKeys::kUserNamePlaceholder,
                                 host::InputField::ContentType::Standard, kSheet);
    // The two buttons share a row. Measured from their centres, this one spans -90 to 350 and the
    // back button -350 to -150, which leaves 60 between them and keeps the pair centred; widening
    // one means moving the other.
    reset.findUserButton = &button(content, T::kFindUserButton, {130, 205}, {440, 96}, "button_blue",
                                   PanelSheetKeys::kFindUserButton, kMainButtonTextSize, kSheet);
    auto& back = button(content, T::kResetCloseButton, {-250, 205}, {200, 96}, "button_yellow",
                        PanelSheetKeys::kCloseButton, kMainButtonTextSize, kSheet);

    // The field's text is passed to ValidateUser at each change, which is how the find button
    // follows what is typed.
    wire(reset.userNameField->onValueChanged, reset, &PasswordResetPanel::ValidateUser);
    onClick(*reset.findUserButton, reset, &PasswordResetPanel::FindUser);
    onClick(back, reset, &PasswordResetPanel::Close);
    back.setCancels(true);

    // The steps after this one, drawn over it.
    reset.method1Panel = &buildMethod1(canvas, guard);
    // The panelMethod pointers refer to the content element inside each method panel, not to the
    // panel itself, so they can be read only after the builder has returned.
    reset.panelMethod1 = reset.method1Panel->panel1Method;
    reset.method2Panel = &buildMethod2(canvas);
    reset.panelMethod2 = reset.method2Panel->panel2Method;
    reset.newPasswordPanel = &buildNewPassword(canvas, reset, guard);

    guard.passwordResetPanel = &reset.element();
    guard.titlePR = &heading.element();
    guard.closePR = &back.element();
    guard.userNamePR = &reset.userNameField->element();
    guard.continuePR = &reset.findUserButton->element();
    return reset;
}

}  // namespace Orvex::Framework::UI
