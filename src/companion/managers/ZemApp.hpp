#pragma once
// The companion manager: the current player, the running game session and every request to the
// maker's web service. One component, the class-wide single instance, kept across scenes.
//
// Where things are defined:
//   ZemApp.cpp          state, players, dates, Init, the busy icon helper
//   ZemAppRequests.cpp  the web service requests and the reading of their answers
//   ZemAppFlows.cpp     start-up, sessions, save data, trophies and recommendations flows
// and beside the manager:
//   ZemComunications.cpp  the transport: the token header, the 5 s time-out, the connection check
//   ZemSaveCache.cpp      the session cache and the save on the device, and the flush that
//                         reports cached sessions (the only retry of the client)
//   ZemCache.cpp          the key-value cache of catalog answers ("/cache.txt")

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "companion/delegates/SimpleDelegate.hpp"
#include "companion/protocol/ZemAppProtocol.hpp"
#include "companion/utils/OrvexMonoSingleton.hpp"
#include "host/Http.hpp"
#include "host/Sprite.hpp"
#include "host/Task.hpp"

namespace Orvex::Framework::Managers {

class ZemApp : public Utils::OrvexMonoSingleton<ZemApp> {
public:
    template <class... Args>
    using SimpleDelegate = Delegates::SimpleDelegate<Args...>;
    // Local date and time without zone, to the second (the service's date format has no more).
    using DateTime = std::chrono::local_seconds;

    // ---- result codes and records, shared with the service (companion/protocol/ZemAppProtocol.hpp)
    using EUserSessionResult = ZemAppProtocol::EUserSessionResult;
    using EUserRegistrationResult = ZemAppProtocol::EUserRegistrationResult;
    using ECatalogResult = ZemAppProtocol::ECatalogResult;
    using ERecommendationsResult = ZemAppProtocol::ERecommendationsResult;
    using ERecoverProcessResult = ZemAppProtocol::ERecoverProcessResult;
    using EResetPasswordResult = ZemAppProtocol::EResetPasswordResult;
    using EReportSessionsResult = ZemAppProtocol::EReportSessionsResult;

    using PlayerData = ZemAppProtocol::PlayerData;
    using UserLoginData = ZemAppProtocol::UserLoginData;
    using UserRegistrationData = ZemAppProtocol::UserRegistrationData;
    using TermsData = ZemAppProtocol::TermsData;
    using PrivacyData = ZemAppProtocol::PrivacyData;
    using QuestionData = ZemAppProtocol::QuestionData;
    using AnswerData = ZemAppProtocol::AnswerData;
    using SecurityCuestionData = ZemAppProtocol::SecurityCuestionData;
    using RecoverProcessBeginData = ZemAppProtocol::RecoverProcessBeginData;
    using RecoverProcessEndData = ZemAppProtocol::RecoverProcessEndData;
    using PasswordResetData = ZemAppProtocol::PasswordResetData;
    using AppData = ZemAppProtocol::AppData;
    using GameRecommendationsData = ZemAppProtocol::GameRecommendationsData;
    using VersionData = ZemAppProtocol::VersionData;
    using GameVersionUpdateData = ZemAppProtocol::GameVersionUpdateData;
    using RecommendationsOnline = ZemAppProtocol::RecommendationsOnline;
    using RecommendationsOnlineData = ZemAppProtocol::RecommendationsOnlineData;
    using TrophiesData = ZemAppProtocol::TrophiesData;
    using GameSessionData = ZemAppProtocol::GameSessionData;
    using ReportSessionsData = ZemAppProtocol::ReportSessionsData;
    using ReportSessionsResultData = ZemAppProtocol::ReportSessionsResultData;
    using GameData = ZemAppProtocol::GameData;
    // What the device plugin keeps about the user logged in on the device (after the class).
    struct LoggedUserData;

    // ---- scene data
    int gameID = 0;
    bool debug = false;
    host::Sprite icon;

    // ---- class-wide state
    inline static std::optional<GameSessionData> currentGameSesion;  // none until the first session starts
    // None before the first session: texts handed over then are dropped.
    inline static std::optional<std::vector<std::string>> gameInfoStrings;
    inline static bool internetAvailable = false;
    inline static std::optional<PlayerData> _playerData;
    inline static bool _isInitialized = false;
    inline static const std::string VERSION_INFO = "v3.0.1";

    // ---- class-wide properties
    // The current player; the default player ("0", "Default") is made and kept when there is none.
    static const PlayerData& playerData();
    static std::string userName();
    static std::string userAvatar();
    static std::string userAge();
    // "ios", "windows", or "android" for every other platform.
    static std::string OperativeSystem();
    static bool isInitialized();
    // The registered manager's debug flag; false when there is no manager (never creates one).
    static bool debugEnabled();

    // ---- class-wide operations
    static void SetPlayerData(std::optional<PlayerData> playerData);
    // "{0}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}"; an empty or unreadable text reads as EarliestDate().
    static std::string DateTimeToPHPString(DateTime d);
    static DateTime PHPStringToDateTime(const std::string& phpString);
    static DateTime Now();  // the device clock's local time
    static DateTime EarliestDate();

    // ---- hooks
    // ZemApp.cpp: keeps the element across scenes, no session yet; caches the sessions of runs
    // that did not end.
    void Init() override;

    // ---- requests (ZemAppRequests.cpp). Each runs as a timed task of this component; a
    // callback receives the answer read into its record, or none when nothing could be read.
    void GetAppInfo(int appID, SimpleDelegate<std::optional<AppData>> getAppInfoDelegate);
    // A read answer makes its player_data the current player; a present player is stored in the
    // device plugin without its password.
    void UserLogin(const std::string& userName, const std::string& password,
                   SimpleDelegate<std::optional<UserLoginData>> userSessionResultDelegate);
    void UserRegistration(const std::string& userName, const std::string& passwordA, const std::string& passwordB,
                          int questionIndex, const std::string& answer, const std::string& age,
                          bool acceptedPrivacyPolicy,
                          SimpleDelegate<std::optional<UserRegistrationData>> userRegistrationResultDelegate);
    void PasswordResetStart(const std::string& userName,
                            SimpleDelegate<std::optional<RecoverProcessBeginData>> passwordResetStartDelegate);
    void PasswordResetEndMethod1(const std::string& userName, int questionID, const std::string& answer,
                                 SimpleDelegate<std::optional<RecoverProcessEndData>> passwordResetEndDelegate);
    void PasswordResetEndMethod2(const std::string& userName, const std::string& answer1, const std::string& answer2,
                                 const std::string& answer3,
                                 SimpleDelegate<std::optional<RecoverProcessEndData>> passwordResetEndDelegate);
    void PasswordReset(const std::string& userID, const std::string& passwordA, const std::string& passwordB,
                       SimpleDelegate<std::optional<PasswordResetData>> passwordResetDelegate);
    // Catalog texts: the service's answer (kept in ZemCache), else the cached one, else an empty
    // record — always a record.
    void GetSecurityQuestions(SimpleDelegate<SecurityCuestionData> securityQuestionDelegate);
    void GetTerms(SimpleDelegate<TermsData> termsDelegate);
    void GetPrivacyPolicy(SimpleDelegate<PrivacyData> privacyPolicyDelegate);
    // An empty record when the request failed or its text cannot be read; none for an empty text.
    void GameVersionUpdate(SimpleDelegate<std::optional<GameVersionUpdateData>> gameVersionUpdateDataDelegate);
    // dataSize comes back unchanged as the callback's second argument.
    void ReportSessions(const std::string& serializedReportSessions,
                        SimpleDelegate<std::optional<ReportSessionsResultData>, int> reportSessionsResultDelegate,
                        int dataSize);
    // The trophies request for gameID and the current player; hands the answer to
    // TrophiesReceived (none when it failed or cannot be read). Busy icon on once sent.
    void getTrophies();
    // The recommendations request; a failed one calls GetRecommendationsOffline, an answer goes
    // to RecommendationsOnlineReceived.
    void GetGameRecommendationsOnline();
    // The load request of LoadGameData: "/game/loadgame" with these fields; none without a
    // readable answer.
    void SendLoadGameRequest(const std::string& playerId, int gameId,
                             SimpleDelegate<std::optional<GameData>> loadedDelegate);

    // ---- flows (ZemAppFlows.cpp)
    static bool RecommendationsAvailable();
    static bool ishowingRecommendations();
    static bool isShowingTrophies();

    static void StartGameSession(int gameID);
    static void EndGameSession();
    // Also keeps the running session on the device (ZemSaveCache::KeepRunningSession).
    static void SetGameInfo(const std::string& gameInfoString);
    static void SaveGameData(const std::string& serializedGameData);
    // Calls appGameLoadDelegate exactly once with the progress text (empty when there is none).
    static void LoadGameData(SimpleDelegate<std::string> appGameLoadDelegate);
    static void ShowTrophies();
    static void ShowRecommendations();

    void Initialize(bool isInternetAvailable);
    void InternetConnectionOKDelegate();
    void InternetConnectionFailedDelegate();
    void CheckVersionInternetConnectionOKDelegate();
    void CheckVersionInternetConnectionFailedDelegate();
    void StartUpdated();
    void DownloadVersionDelegate(std::optional<GameVersionUpdateData> loadedData);
    void GetRecommendationsOffline();

    void onEnable() override;
    void onDisable() override;
    void onStart() override;  // starts StartUp
    void onApplicationPause(bool pauseStatus) override;
    void OnLevelFinishedLoading(int scene, int mode);

private:
    // Turns the companion UI's busy icon on or off, when the UI is there (ZemApp.cpp).
    static void SetAccessIcon(bool isEnabled);

    // The request tasks behind the operations above (ZemAppRequests.cpp).
    template <class Record>
    host::Task SendAndRead(std::string path, host::FormFields fields, bool isPost,
                           SimpleDelegate<std::optional<Record>> callback);
    host::Task UserLoginTask(std::string userName, std::string password,
                             SimpleDelegate<std::optional<UserLoginData>> callback);
    template <class Record>
    host::Task CatalogTask(std::string path, std::string cacheKey, std::string logName,
                           SimpleDelegate<Record> callback);
    host::Task GameVersionUpdateTask(SimpleDelegate<std::optional<GameVersionUpdateData>> callback);
    host::Task ReportSessionsTask(std::string serializedReportSessions,
                                  SimpleDelegate<std::optional<ReportSessionsResultData>, int> callback, int dataSize);
    host::Task TrophiesTask();
    host::Task RecommendationsTask();

    // ---- flows (ZemAppFlows.cpp)
    // Receives getTrophies' answer (none: failed or unreadable) and runs the rest of the trophies
    // flow, including turning the busy icon off.
    void TrophiesReceived(std::optional<TrophiesData> trophiesData);
    // Hands a recommendations answer (none for an empty text) to the online recommendations view;
    // may throw, which the request logs as "Error deserializing data".
    void RecommendationsOnlineReceived(std::optional<RecommendationsOnlineData> recommendationsData);
    host::Task StartUp();  // the start-up task begun on the first frame
    // The current session as EndGameSession fills it, ending now.
    static GameSessionData SessionSoFar();
    // Private helpers of the flows go here.
};

struct ZemApp::LoggedUserData {
    std::optional<PlayerData> playerData;
    std::string date_lastLogin;

    LoggedUserData() = default;
    LoggedUserData(PlayerData playerData_, std::string dateLastLogin)
        : playerData(std::move(playerData_)), date_lastLogin(std::move(dateLastLogin)) {}
};
BOOST_DESCRIBE_STRUCT(ZemApp::LoggedUserData, (), (playerData, date_lastLogin))

}  // namespace Orvex::Framework::Managers
