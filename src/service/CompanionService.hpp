#pragma once
// The other end of the companion client's protocol: every request under /wsmobile/v1, read by
// name from its form, answered with the records the client reads. It knows nothing of HTTP
// beyond a request's parts (ServiceServer carries them), so every answer can be tested whole.
//
// Every request must carry a live application token in the client's header; the token tells the
// game, and a request about another game is refused. A POST body must be a well-formed form:
// one that is not is answered 400 with its family's refusal code. A form without the fields its
// request needs is answered with its family's NotEnoughData or MissingParameters code.
//
// Our choices where the client reads no code: the version check, the trophies and the save load
// answer in a family of their own, 600 (ok) and 601 (a field missing or about another game); the
// version check says "No hay version nueva" unless the game's app in the content has a newer
// version with a store link for the platform.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/Accounts.hpp"
#include "service/AppTokens.hpp"
#include "service/Clock.hpp"
#include "service/ContentStore.hpp"
#include "service/Database.hpp"
#include "service/ServiceLog.hpp"
#include "service/Sessions.hpp"

namespace service {

struct ServiceRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // without the query
    std::string token;   // the token header's value; empty without one
    std::string address;
    std::string contentType;
    std::string body;
};

struct ServiceAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int result = 0;  // the answer's `s`, 0 when it has none
};

class CompanionService {
public:
    struct Settings {
        Accounts::Settings accounts;
    };

    static constexpr std::string_view kBasePath = "/wsmobile/v1";
    static constexpr const char* kTokenHeader = "X-zemzemzem-app-token";
    // A report holds the client's whole session cache: 10 MB as UTF-16, more once URL-encoded.
    static constexpr std::size_t kReportBodyLimit = std::size_t{32} << 20;
    static constexpr std::size_t kFormBodyLimit = std::size_t{64} << 10;
    static constexpr std::string_view kReportPath = "/wsmobile/v1/game/reportsessions";

    CompanionService(Database& database, ContentStore& content, const Clock& clock, ServiceLog& log, Settings settings);

    // The most a request's body may hold on that path.
    static std::size_t bodyLimit(std::string_view path);
    std::optional<std::int64_t> gameOf(std::string_view token);

    // With the token checked here, or already checked to be `gameId`'s.
    ServiceAnswer answer(const ServiceRequest& request);
    ServiceAnswer answer(const ServiceRequest& request, std::int64_t gameId);

    // The database answers.
    bool healthy();

    AppTokens& tokens() { return tokens_; }

private:
    struct Call;
    struct Route;

    ServiceAnswer appInfo(const Call& call);
    ServiceAnswer login(const Call& call);
    ServiceAnswer registration(const Call& call);
    ServiceAnswer recoverBegin(const Call& call);
    ServiceAnswer recoverEnd(const Call& call);
    ServiceAnswer reset(const Call& call);
    ServiceAnswer questions(const Call& call);
    ServiceAnswer terms(const Call& call);
    ServiceAnswer privacy(const Call& call);
    ServiceAnswer versionCheck(const Call& call);
    ServiceAnswer recommendations(const Call& call);
    ServiceAnswer trophies(const Call& call);
    ServiceAnswer loadGame(const Call& call);
    ServiceAnswer reportSessions(const Call& call);

    Database& database_;
    ContentStore& content_;
    ServiceLog& log_;
    AppTokens tokens_;
    Accounts accounts_;
    Sessions sessions_;
};

}  // namespace service
