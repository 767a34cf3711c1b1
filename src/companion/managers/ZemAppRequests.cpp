// The web service requests of the companion manager and the reading of their answers.

#include "companion/managers/CompanionLog.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemCache.hpp"
#include "companion/managers/ZemComunications.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::Managers {

namespace {

using Utils::OrvexSerialization;

// A failed request counts as one that brought nothing, even when the service sent a body with
// its error status.
const std::string& answerText(const host::WebRequest& www) {
    // Static because the function returns a reference: a local empty string would be gone before
    // the caller could read it.
    static const std::string nothing;
    return www.error() ? nothing : www.text();
}

// The fields travel only with a POST. For a GET they are dropped, so whatever the service needs
// must already be in the path, as GetAppInfo does with its id.
std::shared_ptr<host::WebRequest> send(const std::string& path, const host::FormFields& fields, bool isPost) {
    return isPost ? ZemComunications::POST(path, fields) : ZemComunications::GET(path);
}

}  // namespace

// The shared course of the requests that need nothing but their answer read: send, wait, parse,
// hand over. The parameters are taken by value because the coroutine outlives the call that
// started it; references to the caller's strings would dangle after the co_await. The callback
// receives an optional, so it must be ready for nullopt, and it cannot tell a failed request from
// an unreadable answer.
template <class Record>
host::Task ZemApp::SendAndRead(std::string path, host::FormFields fields, bool isPost,
                               SimpleDelegate<std::optional<Record>> callback) {
    const auto www = send(path, fields, isPost);
    co_await www;
    const std::optional<Record> record = OrvexSerialization::TryFromJson<Record>(answerText(*www));
    if (callback) callback(record);
}

// The id becomes part of the path, so appID 7 asks for "/appinfo/7/summary" and the field list
// stays empty.
void ZemApp::GetAppInfo(int appID, SimpleDelegate<std::optional<AppData>> getAppInfoDelegate) {
    startTask(SendAndRead<AppData>("/appinfo/" + std::to_string(appID) + "/summary", {}, false,
                                   std::move(getAppInfoDelegate)));
}

void ZemApp::UserLogin(const std::string& userName, const std::string& password,
                       SimpleDelegate<std::optional<UserLoginData>> userSessionResultDelegate) {
    startTask(UserLoginTask(userName, password, std::move(userSessionResultDelegate)));
}

// Kept apart from SendAndRead because a login has effects of its own: the player data is set and
// the device's record written before the callback runs, so the callback already finds the new
// player in place.
host::Task ZemApp::UserLoginTask(std::string userName, std::string password,
                                 SimpleDelegate<std::optional<UserLoginData>> callback) {
    const auto www = ZemComunications::POST("/user/session", {{"us", userName}, {"ps", password}});
    co_await www;
    const auto record = OrvexSerialization::TryFromJson<UserLoginData>(
        answerText(*www), {.failureLine = "Wrong string coming from the server"});
    // A readable answer may still lack player_data. SetPlayerData is then called with the absent
    // value, while the user remembered on the device stays as it was.
    if (record) {
        SetPlayerData(record->player_data);
        if (record->player_data) {
            // The device keeps who is logged in, never how they logged in.
            PlayerData stored = *record->player_data;
            // Only the copy loses its password; the record passed to the callback below stays as
            // it was read.
            stored.password.clear();
            // The bridge blanks any password text it still finds and refuses what is not a JSON
            // object. With the password cleared here the text goes through unchanged. This runs
            // before the callback, with no suspension in between.
            ZemAppPluginBridge::SetLoggedUserInfo(
                OrvexSerialization::ToJson(LoggedUserData(std::move(stored), DateTimeToPHPString(Now()))));
        }
    }
    if (callback) callback(record);
}

// Every form value is text: the question index 2 is sent as "2", and the accepted policy as "True"
// or "False" with a capital letter. The two password entries are sent without being compared here.
void ZemApp::UserRegistration(const std::string& userName, const std::string& passwordA, const std::string& passwordB,
                              int questionIndex, const std::string& answer, const std::string& age,
                              bool acceptedPrivacyPolicy,
                              SimpleDelegate<std::optional<UserRegistrationData>> userRegistrationResultDelegate) {
    startTask(SendAndRead<UserRegistrationData>("/user/register",
                                                {{"us", userName},
                                                 {"psa", passwordA},
                                                 {"psb", passwordB},
                                                 {"qs", std::to_string(questionIndex)},
                                                 {"aw", answer},
                                                 {"ed", age},
                                                 {"pp", acceptedPrivacyPolicy ? "True" : "False"}},
                                                true, std::move(userRegistrationResultDelegate)));
}

void ZemApp::PasswordResetStart(const std::string& userName,
                                SimpleDelegate<std::optional<RecoverProcessBeginData>> passwordResetStartDelegate) {
    startTask(SendAndRead<RecoverProcessBeginData>("/user/recover/begin", {{"us", userName}}, true,
                                                   std::move(passwordResetStartDelegate)));
}

// Shares its path and answer type with PasswordResetEndMethod2; "tq" tells the two apart. This one
// sends "1" with a single question and its answer, so question 3 gives tq=1, qs=3 and the answer
// in "aw".
void ZemApp::PasswordResetEndMethod1(const std::string& userName, int questionID, const std::string& answer,
                                     SimpleDelegate<std::optional<RecoverProcessEndData>> passwordResetEndDelegate) {
    startTask(SendAndRead<RecoverProcessEndData>(
        "/user/recover/end", {{"us", userName}, {"tq", "1"}, {"qs", std::to_string(questionID)}, {"aw", answer}}, true,
        std::move(passwordResetEndDelegate)));
}

// With "tq" set to "2" the form carries three answers, "a1" to "a3", and no question id.
void ZemApp::PasswordResetEndMethod2(const std::string& userName, const std::string& answer1,
                                     const std::string& answer2, const std::string& answer3,
                                     SimpleDelegate<std::optional<RecoverProcessEndData>> passwordResetEndDelegate) {
    startTask(SendAndRead<RecoverProcessEndData>(
        "/user/recover/end", {{"us", userName}, {"tq", "2"}, {"a1", answer1}, {"a2", answer2}, {"a3", answer3}}, true,
        std::move(passwordResetEndDelegate)));
}

// Names the account by an id, sent as "pi", where the recovery requests above use the user name.
void ZemApp::PasswordReset(const std::string& userID, const std::string& passwordA, const std::string& passwordB,
                           SimpleDelegate<std::optional<PasswordResetData>> passwordResetDelegate) {
    startTask(SendAndRead<PasswordResetData>("/user/reset", {{"pi", userID}, {"psa", passwordA}, {"psb", passwordB}},
                                             true, std::move(passwordResetDelegate)));
}

// Tries three sources in turn: the service, the text cached under cacheKey, then a default-built
// record. The callback therefore takes a plain Record, not an optional, and needs no failure case.
// If the service is down and "Terms" was cached earlier, the request error leaves record empty,
// the cached text is parsed, and that goes to the callback.
template <class Record>
host::Task ZemApp::CatalogTask(std::string path, std::string cacheKey, std::string logName,
                               SimpleDelegate<Record> callback) {
    const auto www = ZemComunications::GET(path);
    co_await www;
    std::optional<Record> record;
    if (www->error()) {
        if (cacheKey == "Terms") CompanionLog::info("Entra en error != null");
    } else {
        record = OrvexSerialization::TryFromJson<Record>(www->text());
        // Only a readable answer replaces what is cached: a broken one would lose the last good text.
        if (record) {
            // The raw text is cached, not the parsed record, so the fallback below can read it
            // with the same parser. It is held in memory until ZemCache::SaveCache writes the
            // file.
            ZemCache::SetString(cacheKey, www->text());
            CompanionLog::debug(logName + " updated from server.");
        }
    }
    // Reached with no record both after a failed request and after an answer that could not be
    // parsed.
    if (!record) {
        record = OrvexSerialization::TryFromJson<Record>(ZemCache::GetString(cacheKey, ""));
        if (record) {
            CompanionLog::debug("Using cached version for " + logName + ".");
        } else {
            // Gives the dereference below a value to work on; without it an empty optional would
            // be read. Record must be default constructible for this.
            record.emplace();
            CompanionLog::debug("Using a clear version for " + logName + ".");
        }
    }
    if (callback) callback(*record);
}

// The second argument is the key in the stored cache file, so changing it would leave text saved
// under the old key unused. The third is only for the log.
void ZemApp::GetSecurityQuestions(SimpleDelegate<SecurityCuestionData> securityQuestionDelegate) {
    startTask(CatalogTask<SecurityCuestionData>("/catalog/question", "SecurityQuestion", "Security questions",
                                                std::move(securityQuestionDelegate)));
}

// CatalogTask compares the key with "Terms" for an extra log line on failure, so renaming it here
// alone would silence that line.
void ZemApp::GetTerms(SimpleDelegate<TermsData> termsDelegate) {
    startTask(CatalogTask<TermsData>("/catalog/terms", "Terms", "Terms", std::move(termsDelegate)));
}

void ZemApp::GetPrivacyPolicy(SimpleDelegate<PrivacyData> privacyPolicyDelegate) {
    startTask(CatalogTask<PrivacyData>("/catalog/privacy", "PrivacyPolicy", "Privacy Policy",
                                       std::move(privacyPolicyDelegate)));
}

void ZemApp::GameVersionUpdate(SimpleDelegate<std::optional<GameVersionUpdateData>> gameVersionUpdateDataDelegate) {
    startTask(GameVersionUpdateTask(std::move(gameVersionUpdateDataDelegate)));
}

// A failed request and a non-empty answer that cannot be read both end in a default-built record.
// An empty body that yields no record stays nullopt, so the callback still has to check for it.
host::Task ZemApp::GameVersionUpdateTask(SimpleDelegate<std::optional<GameVersionUpdateData>> callback) {
    const std::string so = OperativeSystem();
    const std::string gameId = std::to_string(gameID);
    const std::string version = host().platform().versionText();
    CompanionLog::debug("Sending: ----> OS: " + so + ", GameID: " + gameId + ", version: " + version);
    const auto www =
        ZemComunications::POST("/game/validate_version", {{"so", so}, {"game_id", gameId}, {"version", version}});
    // Switched on before the wait and off after it. No path in between leaves the coroutine early,
    // so an added co_return would have to switch it off too.
    SetAccessIcon(true);
    co_await www;
    std::optional<GameVersionUpdateData> result;
    if (www->error()) {
        CompanionLog::error("Error request version update");
        result.emplace();
    } else {
        CompanionLog::info("Request version received: " + www->text());
        result = OrvexSerialization::TryFromJson<GameVersionUpdateData>(www->text(),
                                                                        {.failureLine = "Error deserializing data"});
        // An answer that cannot be read tells of no newer version.
        if (!result && !www->text().empty()) result.emplace();
    }
    SetAccessIcon(false);
    if (callback) callback(result);
}

// dataSize is not sent to the service. It is carried past the wait and returned beside the result,
// also when the request failed: a call with 5 gets its callback with 5.
void ZemApp::ReportSessions(const std::string& serializedReportSessions,
                            SimpleDelegate<std::optional<ReportSessionsResultData>, int> reportSessionsResultDelegate,
                            int dataSize) {
    startTask(ReportSessionsTask(serializedReportSessions, std::move(reportSessionsResultDelegate), dataSize));
}

host::Task ZemApp::ReportSessionsTask(std::string serializedReportSessions,
                                      SimpleDelegate<std::optional<ReportSessionsResultData>, int> callback,
                                      int dataSize) {
    const auto www = ZemComunications::POST("/game/reportsessions", {{"game_sessions", serializedReportSessions}});
    co_await www;
    const auto record = OrvexSerialization::TryFromJson<ReportSessionsResultData>(answerText(*www));
    if (callback) callback(record, dataSize);
}

void ZemApp::getTrophies() { startTask(TrophiesTask()); }

host::Task ZemApp::TrophiesTask() {
    const std::string gameId = std::to_string(gameID);
    // Copied before the wait, so a change of player while the request runs does not alter whom it
    // asks about.
    const std::string playerId = playerData().id;
    CompanionLog::debug("Sending: ----> GameID: " + gameId + ", playerID: " + playerId);
    const auto www = ZemComunications::POST("/game/trophies", {{"game_id", gameId}, {"player_id", playerId}});
    SetAccessIcon(true);
    co_await www;
    std::optional<TrophiesData> record;
    if (!www->error())
        record = OrvexSerialization::TryFromJson<TrophiesData>(www->text(),
                                                               {.failureLine = "Wrong string coming from the server"});
    // Called after a failure as well, then with an empty optional. There is no callback parameter;
    // the outcome goes to this method alone.
    TrophiesReceived(record);
}

void ZemApp::GetGameRecommendationsOnline() { startTask(RecommendationsTask()); }

// The offline recommendations stand in for a failed request only. An answer that arrives but
// cannot be read ends with a log line.
host::Task ZemApp::RecommendationsTask() {
    const std::string so = OperativeSystem();
    const std::string gameId = std::to_string(gameID);
    CompanionLog::debug("Sending: -----> SO: " + so + " GameID: " + gameId);
    const auto www = ZemComunications::POST("/game/recomendations", {{"so", so}, {"game_id", gameId}});
    co_await www;
    if (www->error()) {
        GetRecommendationsOffline();
        // Without this return the body of a failed request would be logged and parsed as if it
        // were an answer.
        co_return;
    }
    CompanionLog::info("Request recommendations received: " + www->text());
    if (auto read = OrvexSerialization::TryFromJson<RecommendationsOnlineData>(www->text()))
        RecommendationsOnlineReceived(std::move(read));
    else
        CompanionLog::error("Error deserializing data");
}

// The game is the gameId argument, not the gameID member that the version, trophies and
// recommendations requests send. The names differ only in the last letter's case.
void ZemApp::SendLoadGameRequest(const std::string& playerId, int gameId,
                                 SimpleDelegate<std::optional<GameData>> loadedDelegate) {
    startTask(SendAndRead<GameData>("/game/loadgame", {{"player_id", playerId}, {"game_id", std::to_string(gameId)}},
                                    true, std::move(loadedDelegate)));
}

}  // namespace Orvex::Framework::Managers
