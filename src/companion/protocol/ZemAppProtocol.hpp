/*
 * Declares the records exchanged with the web service and the numeric codes its replies carry in
 * s. The outer struct only gives the nested types a common scope; each is defined after it and
 * then described, which is what lets JsonRecords read and write it without code of its own.
 * Replies share a pattern: s holds the code, m the message key, and the payload follows. Reports
 * travel the other way, as a list of sessions.
 */
#pragma once
// The web service's records and result codes, which the companion's ZemApp names as its own and
// the service answers with. Member names are the service's JSON names; the declaration order is
// the order in which they are written. Nothing here stands on the host.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::Framework::Managers {

// The nested types are only declared here, so the order of the definitions below matters: a record
// held by value, in an optional or as a described member, has to be complete by then. PlayerData
// therefore precedes UserLoginData.
struct ZemAppProtocol {
    enum class EUserSessionResult : int;
    enum class EUserRegistrationResult : int;
    enum class ECatalogResult : int;
    enum class ERecommendationsResult : int;
    enum class ERecoverProcessResult : int;
    enum class EResetPasswordResult : int;
    enum class EReportSessionsResult : int;

    struct PlayerData;
    struct UserLoginData;
    struct UserRegistrationData;
    struct TermsData;
    struct PrivacyData;
    struct QuestionData;
    struct AnswerData;
    struct SecurityCuestionData;
    struct RecoverProcessBeginData;
    struct RecoverProcessEndData;
    struct PasswordResetData;
    struct AppData;
    struct GameRecommendationsData;
    struct VersionData;
    struct GameVersionUpdateData;
    struct RecommendationsOnline;
    struct RecommendationsOnlineData;
    struct TrophiesData;
    struct GameData;
    struct GameSessionData;
    struct ReportSessionsData;
    struct ReportSessionsResultData;
};

// The records keep s as a plain int, so a code outside these enumerations still reads without
// error. The values have to match the table in ServiceMessageKeys, which pairs each code with its
// key.
enum class ZemAppProtocol::EUserSessionResult : int {
    Ok = 200,
    BlockedUser = 201,
    IncompleteURL = 202,
    NotEnoughData = 203
};
enum class ZemAppProtocol::EUserRegistrationResult : int {
    Ok = 300,
    UserAlreadyExists = 301,
    NoMatchingPasswords = 302,
    NotEnoughData = 303,
    CapturingError = 304
};
// Each family has its own hundred, so a code names its family by itself. The 600 codes in
// ServiceMessageKeys have no enumeration here.
enum class ZemAppProtocol::ECatalogResult : int { Ok = 400, IncompleteURL = 401 };
enum class ZemAppProtocol::ERecommendationsResult : int { Ok = 700, IncompleteURL = 701 };
enum class ZemAppProtocol::ERecoverProcessResult : int {
    Ok = 800,
    NotEnoughData = 801,
    MissingUser = 802,
    MissingData = 803,
    NoTypeQuestion = 804,
    MissingParameters = 805,
    NonExistingUser = 806,
    WrongAnswer = 807
};
enum class ZemAppProtocol::EResetPasswordResult : int { Ok = 900, MissingParameters = 901, NoMatchingPasswords = 902 };
enum class ZemAppProtocol::EReportSessionsResult : int { Ok = 1000, MissingParameters = 1001 };

// Every field is a text, edad and id included. JsonRecords fills a text only from a JSON string,
// so a reply with "id": 12 leaves id empty rather than failing.
struct ZemAppProtocol::PlayerData {
    std::string id;
    std::string username;
    std::string password;
    std::string avatar;
    std::string edad;
    std::string status;

    // Has to be spelled out because the other constructor suppresses the implicit one, and
    // JsonRecords creates records without arguments before filling them.
    PlayerData() = default;
    PlayerData(std::string id_, std::string username_) : id(std::move(id_)), username(std::move(username_)) {}
};
// The names listed here become the JSON names, in this order. A field added to the struct but not
// to the list still compiles, yet is neither written nor read.
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::PlayerData, (), (id, username, password, avatar, edad, status))

struct ZemAppProtocol::UserLoginData {
    // 0 is none of the service's codes, so a reply lacking s is not mistaken for a success.
    int s = 0;
    std::string m;
    // Stays empty when the reply has no player_data or a null one. Writing does not keep that
    // difference: an empty optional goes out as an object of empty texts, which reads back as a
    // player that is present.
    std::optional<PlayerData> player_data;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::UserLoginData, (), (s, m, player_data))

struct ZemAppProtocol::UserRegistrationData {
    int s = 0;
    std::string m;
    std::optional<PlayerData> player_data;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::UserRegistrationData, (), (s, m, player_data))

struct ZemAppProtocol::TermsData {
    // Each text is read on its own: a missing terms_en stays empty and does not take over terms.
    int s = 0;
    std::string m;
    std::string terms;
    std::string terms_en;
    std::string terms_fr;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::TermsData, (), (s, m, terms, terms_en, terms_fr))

struct ZemAppProtocol::PrivacyData {
    int s = 0;
    std::string m;
    std::string privacy;
    std::string privacy_en;
    std::string privacy_fr;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::PrivacyData, (), (s, m, privacy, privacy_en, privacy_fr))

struct ZemAppProtocol::QuestionData {
    std::string id;
    std::string question;
    std::string status;  // "1": in use
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::QuestionData, (), (id, question, status))

struct ZemAppProtocol::AnswerData {
    std::string id;
    std::string answer;
    std::string status;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::AnswerData, (), (id, answer, status))

struct ZemAppProtocol::SecurityCuestionData {
    int s = 0;
    std::string m;
    // An array item that is not an object still adds a default QuestionData, so the positions
    // match those of the array.
    std::vector<QuestionData> cat_question;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::SecurityCuestionData, (), (s, m, cat_question))

struct ZemAppProtocol::RecoverProcessBeginData {
    int s = 0;
    std::string m;
    std::vector<QuestionData> qs;
    std::vector<AnswerData> n1;
    std::vector<AnswerData> n2;
    std::vector<AnswerData> n3;
    std::vector<AnswerData> n4;
    std::vector<AnswerData> a1;
    std::vector<AnswerData> a2;
    std::vector<AnswerData> a3;
    // Stays 0, which is neither method, when the reply has no tq.
    int tq = 0;  // the recovery method the service chose: 1 one question, 2 three answers
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::RecoverProcessBeginData, (), (s, m, qs, n1, n2, n3, n4, a1, a2, a3, tq))

struct ZemAppProtocol::RecoverProcessEndData {
    int s = 0;
    std::string m;
    std::optional<PlayerData> player_data;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::RecoverProcessEndData, (), (s, m, player_data))

struct ZemAppProtocol::PasswordResetData {
    int s = 0;
    std::string m;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::PasswordResetData, (), (s, m))

struct ZemAppProtocol::AppData {
    std::string id;
    std::string slug;
    std::string title;
    std::string brief;
    std::string imagename;
    std::string appstore;
    std::string googleplay;
    std::string windows_store;
    std::string apk;
    std::string icon;
    // Versions are texts, so 1.10 and 1.1 stay distinct. Comparing them as strings would put 1.10
    // before 1.9.
    std::string ios_version;
    std::string android_version;
    std::string windows_version;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::AppData, (),
                      (id, slug, title, brief, imagename, appstore, googleplay, windows_store, apk, icon, ios_version,
                       android_version, windows_version))

struct ZemAppProtocol::GameRecommendationsData {
    int s = 0;
    std::string m;
    std::vector<AppData> list_recom;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::GameRecommendationsData, (), (s, m, list_recom))

struct ZemAppProtocol::VersionData {
    std::string appstore;
    std::string ios_version;
    std::string googleplay;
    std::string android_version;
    std::string windows_store;
    std::string windows_version;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::VersionData, (),
                      (appstore, ios_version, googleplay, android_version, windows_store, windows_version))

struct ZemAppProtocol::GameVersionUpdateData {
    int s = 0;
    std::string m;
    // Check for empty before taking the first item, since a missing member also leaves the list
    // empty.
    std::vector<VersionData> version;  // empty when there is nothing newer; only the first counts
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::GameVersionUpdateData, (), (s, m, version))

struct ZemAppProtocol::RecommendationsOnline {
    std::string icon;
    std::string id;
    std::string imagename;
    std::string link_descarga;
    std::string mobile_icon;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::RecommendationsOnline, (),
                      (icon, id, imagename, link_descarga, mobile_icon, title))

struct ZemAppProtocol::RecommendationsOnlineData {
    int s = 0;
    std::string m;
    // Shares its JSON name with the list in GameRecommendationsData, though the items differ.
    // Unknown members are ignored, so reading a reply as the wrong one of the two raises no error
    // and just leaves texts empty.
    std::vector<RecommendationsOnline> list_recom;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::RecommendationsOnlineData, (), (s, m, list_recom))

struct ZemAppProtocol::TrophiesData {
    int s = 0;
    std::string m;
    // 3 and 3.0 both read as 3. A fraction such as 2.5, or 3000000000, which exceeds 32 bits,
    // makes JsonRecords throw and so loses the whole reply, while the string "3" leaves 0.
    int trophies = 0;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::TrophiesData, (), (s, m, trophies))

struct ZemAppProtocol::GameData {
    int s = 0;
    std::string m;
    // A text, not a nested record: JSON stored here is written as a quoted string with its quotes
    // escaped, and has to be parsed separately after reading.
    std::string game_data;
    std::string date_end;

    GameData() = default;
    // Leaves s at 0 and m empty, so a record built this way carries no result code until one is
    // set.
    GameData(std::string serializedGameData, std::string dateEnd)
        : game_data(std::move(serializedGameData)), date_end(std::move(dateEnd)) {}
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::GameData, (), (s, m, game_data, date_end))

struct ZemAppProtocol::GameSessionData {
    std::string player_id;
    int game_id = 0;
    // An item that is not a string becomes an empty text and keeps its place, so later positions
    // do not shift.
    std::vector<std::string> game_info;
    std::string game_data;
    // Reading the record does not check the dates; ServiceDate::Read gives none for a text it
    // cannot take apart.
    std::string date_start;
    std::string date_end;
    std::string user_agent;

    // Copies only the saved data and the end date; the player, the game and the start date are not
    // carried over.
    GameData ToGameData() const { return GameData(game_data, date_end); }
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::GameSessionData, (),
                      (player_id, game_id, game_info, game_data, date_start, date_end, user_agent))

// The body of a report and the content of a session cache file; oldest session first.
struct ZemAppProtocol::ReportSessionsData {
    // Nothing here sorts: the order is that of the array, so a newer session has to be added at
    // the end. With no sessions the record is written as {"game_sessions":[]}.
    std::vector<GameSessionData> game_sessions;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::ReportSessionsData, (), (game_sessions))

struct ZemAppProtocol::ReportSessionsResultData {
    int s = 0;
    std::string m;
    // A counter the reply leaves out stays 0, the same as one sent as 0, so s has to tell whether
    // the report was accepted.
    int processed = 0;
    int noprocessed = 0;
    int trophies = 0;
};
BOOST_DESCRIBE_STRUCT(ZemAppProtocol::ReportSessionsResultData, (), (s, m, processed, noprocessed, trophies))

}  // namespace Orvex::Framework::Managers
