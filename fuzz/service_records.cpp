// Every answer of the web service, as ZemApp reads it: each record type reads the same text.

#include "FuzzSupport.hpp"
#include "companion/managers/ZemApp.hpp"

using Orvex::Framework::Managers::ZemApp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::checkRecords<ZemApp::UserLoginData, ZemApp::UserRegistrationData, ZemApp::TermsData, ZemApp::PrivacyData,
                       ZemApp::SecurityCuestionData, ZemApp::RecoverProcessBeginData, ZemApp::RecoverProcessEndData,
                       ZemApp::PasswordResetData, ZemApp::GameRecommendationsData, ZemApp::GameVersionUpdateData,
                       ZemApp::RecommendationsOnlineData, ZemApp::TrophiesData, ZemApp::GameData,
                       ZemApp::ReportSessionsResultData, ZemApp::AppData>(fuzz::textOf(data, size));
    return 0;
}
