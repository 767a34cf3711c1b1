#pragma once
// Signed-in browsers of the grown-ups. The cookie carries a random token; the database keeps
// only its hash, so a copy of the database signs nobody in, and every service sharing it knows
// the session. A session ends at sign-out and 12 hours after sign-in; a sign-in always starts
// a new one and ends the one the browser held, so a token planted before it is worth nothing.
// Each session has a form token of its own, which every form it posts must carry back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/Clock.hpp"
#include "service/Database.hpp"

namespace service {

class GuardianSessions {
public:
    static constexpr std::int64_t kLifetime = 12 * 60 * 60;
    static constexpr std::size_t kTokenBytes = 32;

    struct Session {
        std::int64_t guardianId = 0;
        std::string formToken;
    };
    struct Started {
        std::string token;  // for the cookie, never kept
        Session session;
    };

    GuardianSessions(Database& database, const Clock& clock);

    // Ends `replaced` (the browser's earlier token, if any) in the same transaction.
    Started start(std::int64_t guardianId, std::string_view replaced);
    // None for a token that is unknown, ended or older than the lifetime.
    std::optional<Session> find(std::string_view token);
    void end(std::string_view token);

    // The form token matches the session's, compared in constant time.
    static bool formTokenMatches(const Session& session, std::string_view presented);

private:
    Database& database_;
    const Clock& clock_;
};

}  // namespace service
