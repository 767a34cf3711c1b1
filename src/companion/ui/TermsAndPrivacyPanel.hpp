#pragma once
// The service's terms of use and privacy notice, one scroll view each, in the device's
// language where the service has it (English, French) and in its default version otherwise,
// with the way to their full versions on the maker's site.

#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Element;
class Scrollbar;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class TermsAndPrivacyPanel : public PanelBase {
public:
    host::Text* termsText = nullptr;
    host::Text* privacyText = nullptr;
    // Each inside the scroll view of its text: the bar's parent element is the view.
    host::Scrollbar* termsVerticalScrollbar = nullptr;
    host::Scrollbar* privacyVerticalScrollbar = nullptr;
    host::Element* panelTP = nullptr;
    // Web addresses of the full texts, opened in the device's browser.
    std::string noticePrivacy;
    std::string termsConditions;

    // Asks for both texts at once, and again every time the panel shows.
    void onCreate() override;
    void OnShow() override;

    void GetPrivacyPolicyHandler(const Managers::ZemApp::PrivacyData& privacyData);
    void GetTermsHandler(const Managers::ZemApp::TermsData& termsData);
    // Write the version for the device's system language.
    void ChangeLanguagePrivacy(const Managers::ZemApp::PrivacyData& privacyData);
    void ChangeLanguageTerms(const Managers::ZemApp::TermsData& termsData);

    void ShowPanelNotice();
    void ShowPanelTerms();
    void ShowNoticePrivacy();
    void ShowTermsConditions();
    void Close();

private:
    void RequestTexts();
    void OpenInBrowser(const std::string& url);
};

}  // namespace Orvex::Framework::UI
