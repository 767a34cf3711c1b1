#pragma once
// The pieces the companion's panels are laid out with: one palette, one look for titles,
// buttons and fields, and a panel's frame with its sounds. Used by ZemAppTemplate and by the
// builders of the panels that have files of their own.

#include <string>
#include <string_view>
#include <utility>

#include "companion/localization/OrvexLocalize.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/ui/ButtonScale.hpp"
#include "companion/ui/ButtonSound.hpp"
#include "companion/ui/CompanionSounds.hpp"
#include "companion/ui/InputFieldOnValueChangeSound.hpp"
#include "host/AudioSource.hpp"
#include "host/Button.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Dropdown.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/InputField.hpp"
#include "host/Layout.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

class BehaviourAlertPanel;
class LoginPanel;
class ZemAppUI;

namespace TemplateParts {

using host::Color;
using host::Element;
using host::Vec2;
using Localization::PanelSheetKeys;

using host::layout::kBlue;
using host::layout::kCanvasSize;
using host::layout::kCream;
using host::layout::kGreen;
using host::layout::kOutline;
using host::layout::kRed;
using host::layout::kStar;
using host::layout::place;
// Lighter than typed text, yet 4.5:1 on a white field.
constexpr Color kPlaceholder = Color::hex(0x3D2C4E, 0.7f);

constexpr Vec2 kPanelSize{820, 600};
constexpr float kTitleSize = 46;
constexpr float kButtonTextSize = 36;
constexpr float kFieldTextSize = 34;

inline host::Image& picture(Element& e, std::string_view sprite, Color color = Color::white()) {
    auto& image = host::layout::picture(e, sprite, host::layout::Fit::Keep, host::layout::Presses::Stop);
    image.setColor(color);
    return image;
}

inline host::Text& text(Element& e, float fontSize, Color color, host::TextAlign align = host::TextAlign::Center,
                        bool bold = false) {
    auto& label = e.add<host::Text>();
    label.setFontSize(fontSize);
    label.setColor(color);
    label.setAlignment(align);
    label.setBold(bold);
    return label;
}

inline void localize(Element& e, std::string_view key, std::string_view sheet = PanelSheetKeys::kLoginSheet) {
    auto& localized = e.add<Localization::OrvexLocalize>();
    localized.key = std::string(key);
    localized.sheet = std::string(sheet);
}

inline host::Text& localizedLabel(Element& parent, std::string name, Vec2 at, Vec2 size, std::string_view key,
                                  float fontSize, Color color, bool bold = false,
                                  std::string_view sheet = PanelSheetKeys::kLoginSheet) {
    Element& e = place(parent, std::move(name), at, size);
    host::Text& label = text(e, fontSize, color, host::TextAlign::Center, bold);
    localize(e, key, sheet);
    return label;
}

// A big button with a press that grows it and a click; `key` (empty for none) names its text.
inline host::Button& button(Element& parent, std::string_view name, Vec2 at, Vec2 size, std::string_view sprite,
                            std::string_view key, float fontSize = kButtonTextSize,
                            std::string_view sheet = PanelSheetKeys::kLoginSheet) {
    auto& pressed = host::layout::button(parent, std::string(name), at, size, sprite, host::layout::Fit::Stretch);
    Element& e = pressed.element();
    e.add<ButtonScale>();
    e.add<ButtonSound>().audioClip = CompanionSounds::Click();
    // Dark letters, legible on every button colour, on the straight part of the pill's face (a
    // little above the middle, over its shadow) clear of the rim.
    if (!key.empty())
        localizedLabel(e, "Text", {0, -size.y * 0.04f}, {size.x - size.y, size.y * 0.68f}, key, fontSize, kOutline,
                       true, sheet);
    return pressed;
}

constexpr float kFieldWidth = 560;

inline host::InputField& field(Element& parent, std::string_view name, Vec2 at, std::string_view placeholderKey,
                               host::InputField::ContentType type, std::string_view sheet = PanelSheetKeys::kLoginSheet,
                               float width = kFieldWidth) {
    const Vec2 size{width, 84};
    Element& e = place(parent, std::string(name), at, size);
    auto& background = picture(e, "field_white");
    background.setPreserveAspect(false);
    auto& input = e.add<host::InputField>();
    input.setContentType(type);
    e.add<InputFieldOnValueChangeSound>().audioClip = CompanionSounds::Key();
    const Vec2 inner{size.x - 40, size.y - 12};
    Element& shown = place(e, "Text", {0, 0}, inner);
    text(shown, kFieldTextSize, kOutline, host::TextAlign::Left);
    Element& hint = place(e, "Placeholder", {0, 0}, inner);
    text(hint, kFieldTextSize, kPlaceholder, host::TextAlign::Left);
    localize(hint, placeholderKey, sheet);
    input.setTextComponent(&shown);
    input.setPlaceholder(&hint);
    return input;
}

// A choice among texts, looking like a field with an arrow: its caption shows the chosen option.
// With a `captionKey` (empty for none), nothing is chosen (value -1) until the child picks an
// option, and the text of that key in `sheet` shows as a prompt until then.
inline host::Dropdown& dropdown(Element& parent, std::string_view name, Vec2 at, Vec2 size, std::string_view captionKey,
                                std::string_view sheet) {
    Element& e = place(parent, std::string(name), at, size);
    picture(e, "field_white").setPreserveAspect(false);
    auto& choice = e.add<host::Dropdown>();
    e.add<ButtonSound>().audioClip = CompanionSounds::Click();
    const float arrow = size.y - 24;
    Element& caption = place(e, "Label", {-arrow / 2 - 6, 0}, {size.x - arrow - 52, size.y - 12});
    text(caption, kFieldTextSize, kOutline, host::TextAlign::Left);
    picture(place(e, "Arrow", {size.x / 2 - arrow / 2 - 14, 0}, {arrow, arrow}), "icon_dropdown");
    choice.setCaptionText(&caption);
    if (!captionKey.empty()) {
        Element& prompt = place(e, "Prompt", caption.localPosition(), caption.size());
        text(prompt, kFieldTextSize, kPlaceholder, host::TextAlign::Left);
        localize(prompt, captionKey, sheet);
        choice.setPlaceholder(&prompt);
    }
    choice.setListColor(kCream);
    choice.setHighlightColor(kBlue);
    return choice;
}

// A panel's element: the frame that pops in and out, with a canvas group so the message box
// can block it, and the panel's sounds.
template <class Panel>
Panel& panel(Element& canvas, std::string_view name, Vec2 size = kPanelSize) {
    Element& e = place(canvas, std::string(name), {0, 0}, size);
    picture(e, "panel_frame", kCream).setPreserveAspect(false);
    e.add<host::CanvasGroup>();
    e.add<host::AudioSource>();
    auto& p = e.add<Panel>();
    p.showAudioCLip = CompanionSounds::PanelShow();
    p.hideAudioClip = CompanionSounds::PanelHide();
    return p;
}

// Calls a panel's operation with what the widget's notification carries.
template <class... Args, class Target, class Handler>
void wire(host::Event<Args...>& event, Target& target, Handler handler) {
    event.join(&target, [&target, handler](Args... args) { (target.*handler)(args...); });
}

template <class Target, class F>
void onClick(host::Button& pressed, Target& target, F action) {
    wire(pressed.onClick, target, action);
}

}  // namespace TemplateParts

// Builders of the panels in files of their own; ZemAppTemplate puts every panel on the canvas.
// Registration and the terms and privacy panel opened from it (RegisterTemplate.cpp), with the
// names of the elements a player works.
class RegisterPanel;
class TermsAndPrivacyPanel;
struct RegisterTemplate {
    static constexpr std::string_view kRegisterPanel = "Register Panel";
    static constexpr std::string_view kUserNameField = "Register User Name Field";
    static constexpr std::string_view kPasswordLabel = "Password Label";
    static constexpr std::string_view kPasswordField = "Register Password Field";
    static constexpr std::string_view kConfirmPasswordField = "Confirm Password Field";
    static constexpr std::string_view kQuestionDropdown = "Security Question Dropdown";
    static constexpr std::string_view kAnswerField = "Security Answer Field";
    static constexpr std::string_view kAgeField = "Age Field";
    static constexpr std::string_view kPrivacyToggle = "Privacy Toggle";
    static constexpr std::string_view kPrivacyLinkButton = "Privacy Link Button";
    static constexpr std::string_view kCreateAccountButton = "Create Account Button";
    static constexpr std::string_view kRegisterCloseButton = "Register Close Button";

    static constexpr std::string_view kTermsPanel = "Terms And Privacy Panel";
    static constexpr std::string_view kTermsTabButton = "Terms Tab Button";
    static constexpr std::string_view kPrivacyTabButton = "Privacy Tab Button";
    static constexpr std::string_view kTermsScrollView = "Terms Scroll View";
    static constexpr std::string_view kPrivacyScrollView = "Privacy Scroll View";
    static constexpr std::string_view kTermsText = "Terms Text";
    static constexpr std::string_view kPrivacyText = "Privacy Text";
    static constexpr std::string_view kTermsScrollbar = "Terms Scrollbar";
    static constexpr std::string_view kPrivacyScrollbar = "Privacy Scrollbar";
    static constexpr std::string_view kFullTermsButton = "Full Terms Button";
    static constexpr std::string_view kFullPrivacyButton = "Full Privacy Button";
    static constexpr std::string_view kTermsCloseButton = "Terms Close Button";

    static RegisterPanel& buildRegisterPanel(host::Element& canvas);
    // Also gives the registration panel the terms panel's content it sets up when opening it.
    static TermsAndPrivacyPanel& buildTermsAndPrivacyPanel(host::Element& canvas, RegisterPanel& registration);
};
class PasswordResetPanel;
// The find-user panel with its method and new-password panels; `guard` gets their widgets.
PasswordResetPanel& buildPasswordResetPanels(host::Element& canvas, BehaviourAlertPanel& guard);
// The recommendations panel and the element of its two views; sets them on `ui`.
void buildRecommendations(host::Element& canvas, ZemAppUI& ui);

}  // namespace Orvex::Framework::UI
