#pragma once
// The message keys `m` the companion service answers with, one per result code `s`. The
// panels look them up in their sheet (OrvexLanguage::Get(m, sheet)) and show the text, so the
// service and the sheets must agree on them; the service and the test service answer with these.

#include <algorithm>
#include <array>
#include <string_view>

namespace Orvex::Framework::Localization {

class ServiceMessageKeys {
public:
    // POST /user/session
    static constexpr std::string_view kLoginOk = "LOGIN_OK";                         // 200
    static constexpr std::string_view kUserBlocked = "USER_BLOCKED";                 // 201
    static constexpr std::string_view kLoginIncompleteUrl = "LOGIN_INCOMPLETE_URL";  // 202
    // Also a user name or password that the service does not accept.
    static constexpr std::string_view kLoginNotEnoughData = "LOGIN_NOT_ENOUGH_DATA";  // 203

    // POST /user/register
    static constexpr std::string_view kRegisterOk = "REGISTER_OK";                          // 300
    static constexpr std::string_view kUserAlreadyExists = "USER_ALREADY_EXISTS";           // 301
    static constexpr std::string_view kPasswordsDoNotMatch = "PASSWORDS_DO_NOT_MATCH";      // 302
    static constexpr std::string_view kRegisterNotEnoughData = "REGISTER_NOT_ENOUGH_DATA";  // 303
    // The service could not store the new account.
    static constexpr std::string_view kRegisterCapturingError = "REGISTER_CAPTURING_ERROR";  // 304

    // GET /catalog/... (never shown: the catalog texts are used, not the message)
    static constexpr std::string_view kCatalogOk = "CATALOG_OK";                         // 400
    static constexpr std::string_view kCatalogIncompleteUrl = "CATALOG_INCOMPLETE_URL";  // 401

    // POST /game/recomendations (never shown)
    static constexpr std::string_view kRecommendationsOk = "RECOMMENDATIONS_OK";                         // 700
    static constexpr std::string_view kRecommendationsIncompleteUrl = "RECOMMENDATIONS_INCOMPLETE_URL";  // 701

    // POST /game/validate_version, /game/trophies and /game/loadgame: the service's own family,
    // whose codes the client does not read (never shown).
    static constexpr std::string_view kGameOk = "GAME_OK";                         // 600
    static constexpr std::string_view kGameIncompleteUrl = "GAME_INCOMPLETE_URL";  // 601
    // The version check's two answers with 600 in place of kGameOk; the client logs the first.
    static constexpr std::string_view kNoNewVersion = "No hay version nueva";
    static constexpr std::string_view kNewVersion = "NEW_VERSION";

    // POST /user/recover/begin and /user/recover/end
    static constexpr std::string_view kRecoverOk = "RECOVER_OK";                          // 800
    static constexpr std::string_view kRecoverNotEnoughData = "RECOVER_NOT_ENOUGH_DATA";  // 801
    static constexpr std::string_view kRecoverMissingUser = "RECOVER_MISSING_USER";       // 802
    // The account has no recovery answers stored.
    static constexpr std::string_view kRecoverMissingData = "RECOVER_MISSING_DATA";  // 803
    // The account has no recovery method chosen.
    static constexpr std::string_view kRecoverNoTypeQuestion = "RECOVER_NO_TYPE_QUESTION";       // 804
    static constexpr std::string_view kRecoverMissingParameters = "RECOVER_MISSING_PARAMETERS";  // 805
    static constexpr std::string_view kUserNotFound = "USER_NOT_FOUND";                          // 806
    static constexpr std::string_view kWrongAnswer = "WRONG_ANSWER";                             // 807

    // POST /user/reset
    static constexpr std::string_view kPasswordResetOk = "PASSWORD_RESET_OK";                                 // 900
    static constexpr std::string_view kPasswordResetMissingParameters = "PASSWORD_RESET_MISSING_PARAMETERS";  // 901
    static constexpr std::string_view kNewPasswordsDoNotMatch = "NEW_PASSWORDS_DO_NOT_MATCH";                 // 902

    // POST /game/reportsessions (never shown)
    static constexpr std::string_view kReportSessionsOk = "REPORT_SESSIONS_OK";                                 // 1000
    static constexpr std::string_view kReportSessionsMissingParameters = "REPORT_SESSIONS_MISSING_PARAMETERS";  // 1001

    struct Entry {
        int code;
        std::string_view key;
    };

    static constexpr auto kAll = std::to_array<Entry>({
        {200, kLoginOk},
        {201, kUserBlocked},
        {202, kLoginIncompleteUrl},
        {203, kLoginNotEnoughData},
        {300, kRegisterOk},
        {301, kUserAlreadyExists},
        {302, kPasswordsDoNotMatch},
        {303, kRegisterNotEnoughData},
        {304, kRegisterCapturingError},
        {400, kCatalogOk},
        {401, kCatalogIncompleteUrl},
        {600, kGameOk},
        {601, kGameIncompleteUrl},
        {700, kRecommendationsOk},
        {701, kRecommendationsIncompleteUrl},
        {800, kRecoverOk},
        {801, kRecoverNotEnoughData},
        {802, kRecoverMissingUser},
        {803, kRecoverMissingData},
        {804, kRecoverNoTypeQuestion},
        {805, kRecoverMissingParameters},
        {806, kUserNotFound},
        {807, kWrongAnswer},
        {900, kPasswordResetOk},
        {901, kPasswordResetMissingParameters},
        {902, kNewPasswordsDoNotMatch},
        {1000, kReportSessionsOk},
        {1001, kReportSessionsMissingParameters},
    });

    // The key the service sends with a result code; empty for a code it does not have.
    static constexpr std::string_view ForResult(int code) {
        const auto found = std::find_if(kAll.begin(), kAll.end(), [code](const Entry& e) { return e.code == code; });
        return found != kAll.end() ? found->key : std::string_view{};
    }
};

}  // namespace Orvex::Framework::Localization
