/*
 * Turns a request into an answer: the token gives the game, the method and path pick a row of the
 * route table, a POST body becomes a form, and the row's handler gets all of it in a Call.
 * Handlers ask the accounts, the sessions or the content and pass a record to json, which fills
 * the body, the HTTP status and the result code together. Except for an unknown app, which is a
 * 404, a handler's refusal goes out with status 200 and shows only in the record's code.
 */
#include "service/CompanionService.hpp"

#include <boost/describe.hpp>

#include <array>
#include <vector>

#include "companion/protocol/JsonRecords.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/protocol/WholeNumber.hpp"
#include "service/ResultRecord.hpp"
#include "service/UrlEncodedForm.hpp"

namespace service {

namespace {

using Keys = Orvex::Framework::Localization::ServiceMessageKeys;
using Records = Orvex::Framework::Managers::ZemAppProtocol;
using Orvex::Framework::Utils::JsonRecords;
using Orvex::Framework::Utils::ReadLongWholeNumber;

// The game requests' own family (see the header).
enum class GameResult : int { Ok = 600, IncompleteURL = 601 };

// Only a code and its message: what a refused body is answered with.
struct Refusal {
    int s = 0;
    std::string m;
};
// Reflection sees only the members named here, so one added to the struct must be added to this
// list too.
BOOST_DESCRIBE_STRUCT(Refusal, (), (s, m))

ServiceAnswer json(const Refusal& record, int status = 200);

// A record of a refusal is written without the account it would have carried: the client takes
// any player_data member, even one of empty texts, for a player.
template <class Record>
ServiceAnswer json(const Record& record, int status = 200) {
    // Decided at compile time: only a record type whose player_data has has_value() gets this
    // check, and the others go straight to the general path.
    if constexpr (requires { record.player_data.has_value(); })
        if (!record.player_data) return json(Refusal{record.s, record.m}, status);
    ServiceAnswer out;
    out.status = status;
    out.body = JsonRecords::ToJson(record);
    if constexpr (requires { record.s; }) out.result = record.s;
    return out;
}

// The catalog's texts in their record, by the names of its three variants.
template <class Record>
ServiceAnswer texts(const Content::Variants& variants, std::string Record::*others, std::string Record::*en,
                    std::string Record::*fr) {
    // The fields come as pointers to members, so the terms and the privacy records, whose fields
    // have different names, share this code.
    auto out = resultRecord<Record>(Records::ECatalogResult::Ok);
    out.*others = variants.others;
    out.*en = variants.en;
    out.*fr = variants.fr;
    return json(out);
}

ServiceAnswer json(const Refusal& record, int status) {
    ServiceAnswer out;
    out.status = status;
    out.body = JsonRecords::ToJson(record);
    out.result = record.s;
    return out;
}

// `code` is the protocol's result and `status` the HTTP one; the message is looked up from the
// code, so a caller can't pair a code with another's text.
ServiceAnswer refused(int code, int status = 200) {
    return json(Refusal{code, std::string(Keys::ForResult(code))}, status);
}

ServiceAnswer plain(int status, std::string text) {
    ServiceAnswer out;
    out.status = status;
    out.body = std::move(text);
    out.contentType = "text/plain; charset=utf-8";
    return out;
}

// Compares the media type without regard to case and lets parameters follow only a semicolon
// directly after it: "Application/X-WWW-Form-Urlencoded; charset=utf-8" passes, but a longer type
// name or a space before the semicolon does not.
bool isForm(std::string_view contentType) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (contentType.size() < kForm.size()) return false;
    for (std::size_t i = 0; i < kForm.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(contentType[i])) != kForm[i]) return false;
    return contentType.size() == kForm.size() || contentType[kForm.size()] == ';';
}

// The platforms the client names, and where each keeps its latest version and store link.
struct Platform {
    std::string_view so;
    std::string Records::AppData::*version;
    std::string Records::AppData::*link;
};
constexpr std::array<Platform, 3> kPlatforms{{
    {"android", &Records::AppData::android_version, &Records::AppData::googleplay},
    {"ios", &Records::AppData::ios_version, &Records::AppData::appstore},
    {"windows", &Records::AppData::windows_version, &Records::AppData::windows_store},
}};

// The match is exact, case included. A missing field equals no entry, so it gives null just as an
// unknown name does.
const Platform* platformOf(const std::optional<std::string_view>& so) {
    for (const Platform& p : kPlatforms)
        if (so == p.so) return &p;
    return nullptr;
}

// "1.10.2" as its numbers; none for anything else.
std::optional<std::vector<long>> versionNumbers(std::string_view text) {
    std::vector<long> out;
    while (true) {
        // "1.10.2" is read as 1, then 10, then 2; the last part has no dot after it, which ends
        // the loop. The digits test holds each part to plain digits, whatever else the number
        // reader may take.
        const auto dot = text.find('.');
        const auto part = Orvex::Framework::Utils::ReadLongWholeNumber(text.substr(0, dot));
        if (!part || *part < 0 || text.substr(0, dot).find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        out.push_back(static_cast<long>(*part));
        if (dot == std::string_view::npos) return out;
        text.remove_prefix(dot + 1);
    }
}

// A version the client can read that is later than the one it runs; an unreadable one is
// never later, so no player is held back by a version text of ours.
bool isNewer(std::string_view latest, std::string_view running) {
    auto a = versionNumbers(latest);
    auto b = versionNumbers(running);
    if (!a || !b) return false;
    // The shorter version is padded with zeros, so "1.2" and "1.2.0" are equal and neither is
    // newer. The vectors then compare number by number from the left: 1.10 is later than 1.9,
    // which a comparison of the texts would get wrong.
    a->resize(std::max(a->size(), b->size()));
    b->resize(a->size());
    return *a > *b;
}

}  // namespace

// What a handler gets for one request. It holds references and views into objects that live in
// answer(), or with its caller, so a handler must not keep it, or a view taken from it, after it
// returns.
struct CompanionService::Call {
    const UrlEncodedForm& form;
    // Comes from the token, never from the form.
    std::int64_t gameId;
    const ServiceRequest& request;
    const Content& content;
    std::string_view subpath;  // below the base path

    // The form's game_id, when it is the token's game.
    bool gameMatches() const {
        const auto named = ReadLongWholeNumber(form.field("game_id").value_or(""));
        return named && *named == gameId;
    }
};

// One row of the route table. The handlers share one signature, so answer() can call any of them
// through the member pointer.
struct CompanionService::Route {
    std::string_view method;
    std::string_view path;  // below the base path
    int refusal;            // the family's code for a body that is not a form
    ServiceAnswer (CompanionService::*handle)(const Call&);
};

// The database, content, clock and log are kept by reference, here or in the members built from
// them, so they must outlive the service.
CompanionService::CompanionService(Database& database, ContentStore& content, const Clock& clock, ServiceLog& log,
                                   Settings settings)
    : database_(database),
      content_(content),
      log_(log),
      tokens_(database, clock),
      accounts_(database, clock, log, settings.accounts),
      sessions_(database, clock, log) {}

// Takes the whole path, base included. Only an exact match gets the 32 MiB limit; any other path,
// known or not, gets 64 KiB.
std::size_t CompanionService::bodyLimit(std::string_view path) {
    return path == kReportPath ? kReportBodyLimit : kFormBodyLimit;
}

std::optional<std::int64_t> CompanionService::gameOf(std::string_view token) { return tokens_.gameOf(token); }

bool CompanionService::healthy() {
    // A database failure becomes false and a log line; an exception of another type still reaches
    // the caller.
    try {
        return database_.read([](SqlTransaction& tx) { return tx.value("SELECT 1").has_value(); });
    } catch (const DatabaseError& e) {
        log_.write(std::string("health check: ") + e.what());
        return false;
    }
}

ServiceAnswer CompanionService::answer(const ServiceRequest& request) {
    // The token is checked before the path, so a request without a live one gets 401 even where
    // the path does not exist.
    const auto game = gameOf(request.token);
    if (!game) return plain(401, "A live application token is needed.");
    return answer(request, *game);
}

// Does not look at the request's token: the caller must already have found gameId from it, as the
// overload above does.
ServiceAnswer CompanionService::answer(const ServiceRequest& request, std::int64_t gameId) {
    using Self = CompanionService;
    static const Route kRoutes[] = {
        {"POST", "/user/session", 203, &Self::login},
        {"POST", "/user/register", 303, &Self::registration},
        {"POST", "/user/recover/begin", 801, &Self::recoverBegin},
        {"POST", "/user/recover/end", 805, &Self::recoverEnd},
        {"POST", "/user/reset", 901, &Self::reset},
        {"GET", "/catalog/question", 401, &Self::questions},
        {"GET", "/catalog/terms", 401, &Self::terms},
        {"GET", "/catalog/privacy", 401, &Self::privacy},
        {"POST", "/game/validate_version", 601, &Self::versionCheck},
        {"POST", "/game/recomendations", 701, &Self::recommendations},
        {"POST", "/game/trophies", 601, &Self::trophies},
        {"POST", "/game/loadgame", 601, &Self::loadGame},
        {"POST", "/game/reportsessions", 1001, &Self::reportSessions},
        {"GET", "/appinfo/", 0, &Self::appInfo},  // "/appinfo/<id>/summary"
    };
    if (!std::string_view(request.path).starts_with(kBasePath)) return plain(404, "Not found.");
    // "/wsmobile/v1/user/session" leaves "/user/session", the form in which the table holds its
    // paths.
    const std::string_view subpath = std::string_view(request.path).substr(kBasePath.size());
    const Route* route = nullptr;
    bool pathKnown = false;
    for (const Route& r : kRoutes) {
        // The app summary is the one row with a variable part, so it is matched by its two ends;
        // every other row needs the whole subpath to be equal.
        const bool matches =
            r.path == "/appinfo/" ? subpath.starts_with(r.path) && subpath.ends_with("/summary") : subpath == r.path;
        if (!matches) continue;
        // Remembers a path that matched under another method, which turns the 404 into a 405.
        pathKnown = true;
        if (r.method == request.method) route = &r;
    }
    if (!route) return pathKnown ? plain(405, "Method not allowed.") : plain(404, "Not found.");

    // A GET keeps this form of an empty text, because the Call below dereferences the optional for
    // every method.
    std::optional<UrlEncodedForm> form = UrlEncodedForm::parse("");
    if (request.method == "POST") {
        form = isForm(request.contentType) ? UrlEncodedForm::parse(request.body) : std::nullopt;
        if (!form) {
            // Names the path but not the body, which can hold a password.
            log_.write("refused a body that is not a well-formed form on " + request.path);
            return refused(route->refusal, 400);
        }
    }
    // This shared pointer keeps the content alive until the handler returns, even if the store
    // moves on to a newer one meanwhile, and the whole request sees a single edition.
    const std::shared_ptr<const Content> content = content_.current();
    return (this->*route->handle)(Call{*form, gameId, request, *content, subpath});
}

ServiceAnswer CompanionService::appInfo(const Call& call) {
    constexpr std::string_view kPrefix = "/appinfo/", kSuffix = "/summary";
    // "/appinfo/42/summary" has 19 characters; less 9 and 8, that leaves the 2 of "42". In
    // "/appinfo/summary" the two ends share a slash, so the unsigned count wraps to its maximum
    // and the id becomes "summary", which the digits test below turns into a 404.
    const std::string_view id =
        call.subpath.substr(kPrefix.size(), call.subpath.size() - kPrefix.size() - kSuffix.size());
    const auto number = ReadLongWholeNumber(id);
    const Records::AppData* app =
        number && id.find_first_not_of("0123456789") == std::string_view::npos ? call.content.app(id) : nullptr;
    if (!app) return plain(404, "No such app.");
    return json(*app);
}

ServiceAnswer CompanionService::login(const Call& call) {
    return json(accounts_.login(call.form, call.request.address));
}

ServiceAnswer CompanionService::registration(const Call& call) {
    return json(accounts_.registration(call.form, call.content));
}

ServiceAnswer CompanionService::recoverBegin(const Call& call) {
    return json(accounts_.recoverBegin(call.form, call.content, call.request.address));
}

ServiceAnswer CompanionService::recoverEnd(const Call& call) {
    return json(accounts_.recoverEnd(call.form, call.content, call.request.address));
}

ServiceAnswer CompanionService::reset(const Call& call) { return json(accounts_.reset(call.form)); }

ServiceAnswer CompanionService::questions(const Call& call) {
    auto out = resultRecord<Records::SecurityCuestionData>(Records::ECatalogResult::Ok);
    // Questions no longer in use are sent as well, marked "0" instead of left out.
    for (const Content::Question& q : call.content.questions())
        out.cat_question.push_back({q.id, q.question, q.inUse ? "1" : "0"});
    return json(out);
}

ServiceAnswer CompanionService::terms(const Call& call) {
    using R = Records::TermsData;
    return texts(call.content.terms(), &R::terms, &R::terms_en, &R::terms_fr);
}

ServiceAnswer CompanionService::privacy(const Call& call) {
    using R = Records::PrivacyData;
    return texts(call.content.privacy(), &R::privacy, &R::privacy_en, &R::privacy_fr);
}

ServiceAnswer CompanionService::versionCheck(const Call& call) {
    const Platform* platform = platformOf(call.form.field("so"));
    const auto running = call.form.filled("version");
    if (!platform || !running || !call.gameMatches())
        return json(resultRecord<Records::GameVersionUpdateData>(GameResult::IncompleteURL));
    auto out = resultRecord<Records::GameVersionUpdateData>(GameResult::Ok);
    const Records::AppData* game = call.content.app(std::to_string(call.gameId));
    // An app missing from the content, or one without a link for this platform, counts as no new
    // version, not as an error.
    if (game && !(game->*platform->link).empty() && isNewer(game->*platform->version, *running)) {
        out.m = std::string(Keys::kNewVersion);
        // Filled by position, link before version, for all three platforms and not just the one
        // that asked.
        out.version.push_back({game->appstore, game->ios_version, game->googleplay, game->android_version,
                               game->windows_store, game->windows_version});
    } else {
        out.m = std::string(Keys::kNoNewVersion);
    }
    return json(out);
}

ServiceAnswer CompanionService::recommendations(const Call& call) {
    using Code = Records::ERecommendationsResult;
    const Platform* platform = platformOf(call.form.field("so"));
    if (!platform || !call.gameMatches())
        return json(resultRecord<Records::RecommendationsOnlineData>(Code::IncompleteURL));
    auto out = resultRecord<Records::RecommendationsOnlineData>(Code::Ok);
    const std::string own = std::to_string(call.gameId);
    for (const Records::AppData& app : call.content.apps()) {
        const std::string& link = app.*platform->link;
        // Leaves out the asking game itself and any app the player's platform has no link for. The
        // list may end up empty, and the answer is still Ok.
        if (app.id == own || link.empty()) continue;
        out.list_recom.push_back({app.icon, app.id, app.imagename, link, app.icon, app.title});
    }
    return json(out);
}

ServiceAnswer CompanionService::trophies(const Call& call) {
    const auto player = ReadLongWholeNumber(call.form.field("player_id").value_or(""));
    if (!player || !call.gameMatches()) return json(resultRecord<Records::TrophiesData>(GameResult::IncompleteURL));
    auto out = resultRecord<Records::TrophiesData>(GameResult::Ok);
    out.trophies = static_cast<int>(sessions_.trophies(*player, call.gameId));
    return json(out);
}

ServiceAnswer CompanionService::loadGame(const Call& call) {
    const auto player = ReadLongWholeNumber(call.form.field("player_id").value_or(""));
    if (!player || !call.gameMatches()) return json(resultRecord<Records::GameData>(GameResult::IncompleteURL));
    // A player without a save gets an empty record under the ok code. The code and message are set
    // afterwards, so they replace whatever the record held.
    Records::GameData out = sessions_.newestSave(*player, call.gameId).value_or(Records::GameData());
    out.s = static_cast<int>(GameResult::Ok);
    out.m = std::string(Keys::kGameOk);
    return json(out);
}

ServiceAnswer CompanionService::reportSessions(const Call& call) {
    // The sessions are reported under the token's game, with no game_id asked of the form. A
    // missing game_sessions field is passed on as an empty optional for report() to answer.
    return json(sessions_.report(call.gameId, call.form.field("game_sessions")));
}

}  // namespace service
