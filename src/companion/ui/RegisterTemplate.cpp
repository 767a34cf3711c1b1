// The registration panel and the terms and privacy panel opened from it, laid out on the
// companion's canvas and wired to their panels' operations.
//
//   Register Panel             a form of two columns: the account on the left (name, password
//                              twice), the recovery and the consent on the right (question,
//                              answer and age, the privacy toggle), the two ways on below
//   Terms And Privacy Panel    two tabs, each a scroll view of its text with the way to the full
//                              text on the maker's site

#include <string>

#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/ui/AgeFieldBehaviour.hpp"
#include "companion/ui/ButtonScale.hpp"
#include "companion/ui/ButtonSound.hpp"
#include "companion/ui/CompanionSounds.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ScrollingText.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/TermsAndPrivacyPanel.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"
#include "host/Element.hpp"
#include "host/Event.hpp"
#include "host/Image.hpp"
#include "host/InputField.hpp"
#include "host/Scrollbar.hpp"
#include "host/Text.hpp"
#include "host/Toggle.hpp"

namespace Orvex::Framework::UI {

namespace {

using namespace TemplateParts;
using host::InputField;
using T = RegisterTemplate;
using K = Localization::PanelSheetKeys;

// The helpers in TemplateParts fall back to the login sheet when no sheet is named, so each
// localized text here has to pass this one or its key is looked up in the wrong sheet.
constexpr std::string_view kSheet = K::kRegisterSheet;

constexpr Vec2 kRegisterPanelSize{1200, 600};
// Column centres. With fields 560 wide, the left column spans -570 to -10 and the right one 10 to
// 570, which leaves a gap of 20 between them and 30 to each edge of the 1200 wide panel.
constexpr float kLeft = -290;
constexpr float kRight = 290;
constexpr Vec2 kTitleBox{760, 64};
constexpr float kTitleY = -255;
constexpr Vec2 kBackSize{180, 70};
constexpr float kBackTextSize = 28;
// Answer and age share the width of one field: 380 + 160 leaves a gap of 20 out of 560.
constexpr float kAnswerWidth = 380;
constexpr float kAgeWidth = 160;
constexpr float kSmallTextSize = 24;

constexpr Vec2 kTermsPanelSize{1100, 660};
constexpr float kTermsTitleY = -280;
// The view spans -140 to 190 in the panel, centred on kViewY. The tabs end at -155 above it and
// the full-text button starts at 214 below it, so a taller view needs both moved.
constexpr Vec2 kViewSize{1000, 330};
constexpr float kViewY = 25;
constexpr float kTermsTextSize = 26;
constexpr float kBarWidth = 28;

// A check box with its sentence beside it; the whole row takes the press.
host::Toggle& checkRow(Element& parent, std::string_view name, Vec2 at, Vec2 size, std::string_view key) {
    Element& row = place(parent, std::string(name), at, size);
    auto& toggle = row.add<host::Toggle>();
    row.add<ButtonScale>();
    row.add<ButtonSound>().audioClip = CompanionSounds::Click();
    // The box is a square 8 short of the row at top and bottom. For the 560 by 84 privacy row the
    // side is 68: the box spans -280 to -212, and the sentence, 476 wide and centred at 42, spans
    // -196 to 280.
    const float side = size.y - 16;
    Element& box = place(row, "Box", {-size.x / 2 + side / 2, 0}, {side, side});
    picture(box, "toggle_box");
    Element& check = place(box, "Checkmark", {0, 0}, {side, side});
    picture(check, "toggle_check");
    // The toggle sits on the row and not on the box, so it has to be told which child is its mark
    // and which one shows the press.
    toggle.setGraphic(&check);
    toggle.setTransitionTarget(&box);
    Element& sentence = place(row, "Label", {side / 2 + 8, 0}, {size.x - side - 16, size.y});
    text(sentence, kSmallTextSize, kOutline, host::TextAlign::Left);
    localize(sentence, key, kSheet);
    return toggle;
}

// What the builder still has to connect after the view is made. It only refers to the parts and
// owns none, so it can go out of scope once the panels hold their pointers.
struct ScrollView {
    Element& view;
    ScrollingText& text;
    host::Scrollbar& bar;
};

// A long text on a white page with its vertical bar at the right; the bar's parent is the view.
ScrollView scrollView(Element& parent, std::string_view viewName, std::string_view textName, std::string_view barName) {
    Element& view = place(parent, std::string(viewName), {0, kViewY}, kViewSize);
    // No sprite is named, so the page is a plain white area, free to fill the view's own
    // proportions.
    picture(view, {}, Color::white()).setPreserveAspect(false);
    const float inner = kViewSize.y - 24;
    // The text keeps clear of the bar: it is 912 wide and spans -484 to 428, while the bar spans
    // 458 to 486 inside the view's half width of 500.
    Element& page = place(view, std::string(textName), {-kBarWidth / 2 - 14, 0}, {kViewSize.x - kBarWidth - 60, inner});
    // The label is set up by hand because the text helper would add a plain host::Text, which has
    // no pages and no bar.
    auto& label = page.add<ScrollingText>();
    label.setFontSize(kTermsTextSize);
    label.setColor(kOutline);
    label.setAlignment(host::TextAlign::Left);

    // The bar must stay a direct child of the view: TermsAndPrivacyPanel finds the view to show or
    // hide as the parent of the bar's element.
    Element& track = place(view, std::string(barName), {kViewSize.x / 2 - kBarWidth / 2 - 14, 0}, {kBarWidth, inner});
    picture(track, "scroll_track").setPreserveAspect(false);
    auto& bar = track.add<host::Scrollbar>();
    // Bottom to top makes value 1 the upper end, which is how ScrollingText reads it; the other
    // direction would scroll the text backwards.
    bar.setDirection(host::Direction::BottomToTop);
    // The handle starts at the full length of the track; ScrollingText::onUpdate later sets its
    // share through the bar.
    Element& handle = place(track, "Handle", {0, 0}, {kBarWidth, inner});
    picture(handle, "scroll_handle").setPreserveAspect(false);
    bar.setHandleRect(&handle);
    bar.setValue(1);
    // The text reads its position from this bar when it draws. Without the link it would stay on
    // its first page and never size the handle.
    label.scrollbar = &bar;
    return {view, label, bar};
}

}  // namespace

// Creates the widgets first, storing in the panel those it works with later, and wires them at the
// end, because the wiring goes through these stored pointers and needs all of them set.
RegisterPanel& RegisterTemplate::buildRegisterPanel(Element& canvas) {
    auto& registration = panel<RegisterPanel>(canvas, T::kRegisterPanel, kRegisterPanelSize);
    Element& content = place(registration.element(), "panelRegister", {0, 0}, kRegisterPanelSize);
    registration.panelRegister = &content;

    localizedLabel(content, "Title", {0, kTitleY}, kTitleBox, K::kRegisterTitle, kTitleSize, kOutline, true, kSheet);
    // The centre comes out at -600 + 90 + 30 = -480, so the button's left edge, -570, lines up
    // with the fields below and its right edge, -390, stays clear of the title box that begins at
    // -380.
    auto& back = button(content, T::kRegisterCloseButton, {-kRegisterPanelSize.x / 2 + kBackSize.x / 2 + 30, kTitleY},
                        kBackSize, "button_yellow", K::kCloseButton, kBackTextSize, kSheet);

    registration.userNameField = &field(content, T::kUserNameField, {kLeft, -160}, K::kUserNamePlaceholder,
                                        InputField::ContentType::Standard, kSheet);
    // Its text, in the sheets' language, also tells the panel which built-in questions to show.
    Element& passwordLabel = place(content, std::string(T::kPasswordLabel), {kLeft, -97}, {kFieldWidth - 20, 36});
    text(passwordLabel, 28, kOutline, host::TextAlign::Left, true);
    localize(passwordLabel, K::kPasswordLabel, kSheet);
    registration.languajePanel = &passwordLabel;
    registration.passwordField = &field(content, T::kPasswordField, {kLeft, -40}, K::kPasswordPlaceholder,
                                        InputField::ContentType::Password, kSheet);
    registration.confirmPasswordField =
        &field(content, T::kConfirmPasswordField, {kLeft, 60}, K::kConfirmPasswordPlaceholder,
               InputField::ContentType::Password, kSheet);

    // The caption key makes the dropdown start with nothing chosen and a prompt in place of an
    // option. No options are added here.
    registration.recoverPasswordQuestionDropdown = &dropdown(content, T::kQuestionDropdown, {kRight, -160},
                                                             {kFieldWidth, 84}, K::kSecurityQuestionCaption, kSheet);
    // Answer and age share a row, so that without an age the answer can take the whole row.
    const float rowLeft = kRight - kFieldWidth / 2;
    // rowLeft is 10, so the answer is centred at 200 and spans 10 to 390; the age, placed from the
    // right end of the row, is centred at 490 and spans 410 to 570.
    registration.recoverPasswordAnswerField =
        &field(content, T::kAnswerField, {rowLeft + kAnswerWidth / 2, -40}, K::kSecurityAnswerPlaceholder,
               InputField::ContentType::Standard, kSheet, kAnswerWidth);
    registration.ageField = &field(content, T::kAgeField, {kRight + kFieldWidth / 2 - kAgeWidth / 2, -40},
                                   K::kAgePlaceholder, InputField::ContentType::Standard, kSheet, kAgeWidth);
    registration.privacyPolicyToggle =
        &checkRow(content, T::kPrivacyToggle, {kRight, 60}, {kFieldWidth, 84}, K::kPrivacyAcceptLabel);

    registration.registerButton = &button(content, T::kCreateAccountButton, {kLeft, 190}, {460, 100}, "button_green",
                                          K::kRegisterButton, 32, kSheet);
    // Kept in a local only, like the back button: the panel gets their clicks but no pointer to
    // them.
    auto& readTerms = button(content, T::kPrivacyLinkButton, {kRight, 190}, {kFieldWidth, 80}, "button_yellow",
                             K::kPrivacyLinkButton, kSmallTextSize, kSheet);

    // Added after both fields exist, because it is handed their pointers.
    auto& ageSwap = content.add<AgeFieldBehaviour>();
    ageSwap.ageField = registration.ageField;
    ageSwap.recoverPasswordAnswerField = registration.recoverPasswordAnswerField;

    // Every edit keeps the register button current; the checks that speak up wait until the
    // child has finished a field, so a message never interrupts typing ("1" on the way to "12").
    wire(registration.userNameField->onValueChanged, registration, &RegisterPanel::ValidateUser);
    wire(registration.recoverPasswordAnswerField->onValueChanged, registration,
         &RegisterPanel::ValidatePasswordRecoveryAnswer);
    // These three need a lambda because ValidateData takes no argument, while wire would pass it
    // the typed text. The capture refers to the panel itself and not to a local, so it stays valid
    // after this function returns, for as long as the panel lives.
    for (InputField* checked : {registration.passwordField, registration.confirmPasswordField, registration.ageField})
        checked->onValueChanged.join(&registration,
                                     [&registration](const std::string&) { registration.ValidateData(); });
    // Password, confirmation and age are thus joined twice: each change runs ValidateData, and the
    // end of an edit runs the field's own check. User name and answer have a single handler that
    // runs on each change.
    wire(registration.passwordField->onEndEdit, registration, &RegisterPanel::ValidatePassword);
    wire(registration.confirmPasswordField->onEndEdit, registration, &RegisterPanel::ValidatePasswordConfirmation);
    wire(registration.ageField->onEndEdit, registration, &RegisterPanel::ValidateAge);
    wire(registration.recoverPasswordQuestionDropdown->onValueChanged, registration,
         &RegisterPanel::SetPasswordRecoveryQuestion);
    wire(registration.privacyPolicyToggle->onValueChanged, registration, &RegisterPanel::AcceptProvacyPolicy);
    onClick(*registration.registerButton, registration, &RegisterPanel::Register);
    onClick(readTerms, registration, &RegisterPanel::ShowPrivacyPolicy);
    onClick(back, registration, &RegisterPanel::Close);
    back.setCancels(true);
    return registration;
}

// Needs the registration panel to be built already, since it stores pointers to its own content
// and views there.
TermsAndPrivacyPanel& RegisterTemplate::buildTermsAndPrivacyPanel(Element& canvas, RegisterPanel& registration) {
    auto& terms = panel<TermsAndPrivacyPanel>(canvas, T::kTermsPanel, kTermsPanelSize);
    const auto& config = Managers::ZemAppConfig::Current();
    // Read while building; ShowNoticePrivacy and ShowTermsConditions open these addresses later.
    terms.noticePrivacy = config.noticePrivacy;
    terms.termsConditions = config.termsConditions;
    Element& content = place(terms.element(), "panelTP", {0, 0}, kTermsPanelSize);
    // Close switches this inner content off in addition to hiding the frame, so it has to be
    // switched on again when the panel is next opened.
    terms.panelTP = &content;

    localizedLabel(content, "Title", {0, kTermsTitleY}, kTitleBox, K::kTermsTitle, kTitleSize, kOutline, true, kSheet);
    auto& back = button(content, T::kTermsCloseButton, {-kTermsPanelSize.x / 2 + kBackSize.x / 2 + 30, kTermsTitleY},
                        kBackSize, "button_yellow", K::kCloseButton, kBackTextSize, kSheet);
    // The tabs are 360 wide at -190 and 190, which leaves 20 between them.
    auto& termsTab =
        button(content, T::kTermsTabButton, {-190, -190}, {360, 70}, "button_blue", K::kTermsTab, 26, kSheet);
    auto& privacyTab =
        button(content, T::kPrivacyTabButton, {190, -190}, {360, 70}, "button_blue", K::kPrivacyTab, 26, kSheet);

    // Measured from the view's centre: 165 + 60 = 225, so the button's centre lies 60 below the
    // view's lower edge, at 250 in the panel.
    const float fullAt = kViewSize.y / 2 + 60;
    ScrollView termsView = scrollView(content, T::kTermsScrollView, T::kTermsText, T::kTermsScrollbar);
    // A child of its view although it lies below it, so that switching tabs shows and hides it
    // together with the text it belongs to.
    auto& fullTerms = button(termsView.view, T::kFullTermsButton, {0, fullAt}, {480, 72}, "button_green",
                             K::kFullTermsButton, kSmallTextSize, kSheet);
    ScrollView privacyView = scrollView(content, T::kPrivacyScrollView, T::kPrivacyText, T::kPrivacyScrollbar);
    auto& fullPrivacy = button(privacyView.view, T::kFullPrivacyButton, {0, fullAt}, {480, 72}, "button_green",
                               K::kFullPrivacyButton, kSmallTextSize, kSheet);
    // Both views lie in the same place, so only one may be active. The terms come first;
    // ShowPanelTerms and ShowPanelNotice keep the rule afterwards.
    privacyView.view.setActive(false);

    // The panel's handlers skip a label or bar that is still null, so an answer reaching them
    // before these lines would leave no text; OnShow asks for the texts again.
    terms.termsText = &termsView.text;
    terms.privacyText = &privacyView.text;
    terms.termsVerticalScrollbar = &termsView.bar;
    terms.privacyVerticalScrollbar = &privacyView.bar;
    // The registration panel gets the content and both views because they need setting up again at
    // each opening: the content was switched off by Close, and either tab may have been left in
    // front.
    registration.panelpt = &content;
    registration.scrollPanelTerms = &termsView.view;
    registration.scrollPanelPrivacy = &privacyView.view;

    onClick(termsTab, terms, &TermsAndPrivacyPanel::ShowPanelTerms);
    onClick(privacyTab, terms, &TermsAndPrivacyPanel::ShowPanelNotice);
    onClick(fullTerms, terms, &TermsAndPrivacyPanel::ShowTermsConditions);
    onClick(fullPrivacy, terms, &TermsAndPrivacyPanel::ShowNoticePrivacy);
    onClick(back, terms, &TermsAndPrivacyPanel::Close);
    back.setCancels(true);
    return terms;
}

}  // namespace Orvex::Framework::UI
