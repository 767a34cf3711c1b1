/*
 * Fetches the terms and the privacy text through ZemApp, shows them in two views of which one is
 * active at a time, and leads back to registration on closing. The texts are requested on creation
 * and again at each show; each answer arrives through a callback, is chosen by language, written
 * to its label and scrolled to the top. The labels, bars and web addresses are set from outside by
 * RegisterTemplate, and the helpers skip a label or bar that is null.
 */
#include "companion/ui/TermsAndPrivacyPanel.hpp"

#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Scrollbar.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

namespace {

using Managers::ZemApp;

// The bar's value at the top of its text.
constexpr float kTop = 1.0f;

// The service writes each text in English, in French and in a default version for every other
// language; the device's system language chooses, not the sheets nor the game's language.
const std::string& forDeviceLanguage(host::Host& h, const std::string& english, const std::string& french,
                                     const std::string& other) {
    // The result refers to one of the three arguments, so it is good only while the caller's data
    // lives; both callers write it to the label at once.
    const std::string language = h.platform().systemLanguage();
    if (language == "English") return english;
    if (language == "French") return french;
    return other;
}

void write(host::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

void toTop(host::Scrollbar* bar) {
    if (bar) bar->setValue(kTop);
}

// Relies on the bar being a direct child of its view, as RegisterTemplate builds it.
host::Element* viewOf(const host::Scrollbar* bar) { return bar ? bar->element().parent() : nullptr; }

}  // namespace

void TermsAndPrivacyPanel::onCreate() { RequestTexts(); }

void TermsAndPrivacyPanel::OnShow() {
    // Done before the answers arrive, because the text from an earlier request stays visible until
    // then.
    toTop(termsVerticalScrollbar);
    toTop(privacyVerticalScrollbar);
    RequestTexts();
}

void TermsAndPrivacyPanel::RequestTexts() {
    ZemApp* manager = ZemApp::Instance();
    // Without a manager the labels keep what they have.
    if (!manager) return;
    // Answers come back through the manager's tasks, which may outlive this panel.
    const std::uint64_t id = element().id();
    // The two requests are independent: each handler touches only its own text and bar, so the
    // order of the answers does not matter.
    manager->GetPrivacyPolicy([id](ZemApp::PrivacyData privacy) {
        if (auto* panel = livePanel<TermsAndPrivacyPanel>(id)) panel->GetPrivacyPolicyHandler(privacy);
    });
    manager->GetTerms([id](ZemApp::TermsData terms) {
        if (auto* panel = livePanel<TermsAndPrivacyPanel>(id)) panel->GetTermsHandler(terms);
    });
}

void TermsAndPrivacyPanel::GetPrivacyPolicyHandler(const ZemApp::PrivacyData& privacyData) {
    ChangeLanguagePrivacy(privacyData);
    // An answer that arrives while someone is reading takes the text back to its start.
    toTop(privacyVerticalScrollbar);
}

void TermsAndPrivacyPanel::GetTermsHandler(const ZemApp::TermsData& termsData) {
    ChangeLanguageTerms(termsData);
    toTop(termsVerticalScrollbar);
}

void TermsAndPrivacyPanel::ChangeLanguagePrivacy(const ZemApp::PrivacyData& privacyData) {
    write(privacyText, forDeviceLanguage(host(), privacyData.privacy_en, privacyData.privacy_fr, privacyData.privacy));
}

void TermsAndPrivacyPanel::ChangeLanguageTerms(const ZemApp::TermsData& termsData) {
    write(termsText, forDeviceLanguage(host(), termsData.terms_en, termsData.terms_fr, termsData.terms));
}

void TermsAndPrivacyPanel::ShowPanelNotice() {
    // Both tab operations set both views, so pressing the tab already in front changes nothing.
    setActive(viewOf(privacyVerticalScrollbar), true);
    setActive(viewOf(termsVerticalScrollbar), false);
}

void TermsAndPrivacyPanel::ShowPanelTerms() {
    setActive(viewOf(termsVerticalScrollbar), true);
    setActive(viewOf(privacyVerticalScrollbar), false);
}

void TermsAndPrivacyPanel::ShowNoticePrivacy() { OpenInBrowser(noticePrivacy); }

void TermsAndPrivacyPanel::ShowTermsConditions() { OpenInBrowser(termsConditions); }

void TermsAndPrivacyPanel::OpenInBrowser(const std::string& url) {
    // A failure is only logged; the panel stays open as it was.
    if (!host().platform().openUrl(url)) host().log().warning("Web page could not be opened: " + url);
}

void TermsAndPrivacyPanel::Close() {
    Hide();
    // Whoever opens the panel again has to switch this content back on.
    setActive(panelTP, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    // If there is no ZemAppUI or it has no registration panel, this panel just closes.
    if (RegisterPanel* registration = ui ? ui->registerPanel : nullptr) registration->Show(kPopDuration);
}

}  // namespace Orvex::Framework::UI
