/*
 * Starts, finds and ends sign-in sessions kept as database rows under the digest of their token.
 * The plain token leaves only through start's result; find and end digest what the browser
 * presents and look for that. Expired rows are ignored by find and cleared away by the next start,
 * whoever signs in.
 */
#include "service/GuardianSessions.hpp"

#include "service/Secrets.hpp"

namespace service {

GuardianSessions::GuardianSessions(Database& database, const Clock& clock) : database_(database), clock_(clock) {
    Secrets::initialize();
}

GuardianSessions::Started GuardianSessions::start(std::int64_t guardianId, std::string_view replaced) {
    // Two independent random values: the first goes into the cookie, the second into the forms.
    Started out{Secrets::randomHex(kTokenBytes), {guardianId, Secrets::randomHex(kTokenBytes)}};
    database_.write([&](SqlTransaction& tx) {
        const std::int64_t now = clock_.now();
        // The exact opposite of find's condition. A session created at 1000 is over at 44200,
        // since 44200 - 43200 = 1000: find no longer accepts it and this deletes it.
        tx.run("DELETE FROM guardian_sessions WHERE created_at <= ?", {now - kLifetime});
        if (!replaced.empty())
            tx.run("DELETE FROM guardian_sessions WHERE token_hash = ?", {Secrets::digest(replaced)});
        tx.run("INSERT INTO guardian_sessions (token_hash, guardian_id, form_token, created_at) VALUES (?, ?, ?, ?)",
               {Secrets::digest(out.token), guardianId, out.session.formToken, now});
    });
    return out;
}

std::optional<GuardianSessions::Session> GuardianSessions::find(std::string_view token) {
    // Hex takes two characters a byte, so a token has 64; any other length is turned away without
    // asking the database.
    if (token.size() != 2 * kTokenBytes) return std::nullopt;
    // Found by the hash of the token: what a lookup's time could tell is of the hash alone.
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run("SELECT guardian_id, form_token FROM guardian_sessions WHERE token_hash = ? AND created_at > ?",
                      {Secrets::digest(token), clock_.now() - kLifetime});
    });
    if (rows.empty()) return std::nullopt;
    return Session{rows.front().integer(0), rows.front().text(1)};
}

void GuardianSessions::end(std::string_view token) {
    database_.write([&](SqlTransaction& tx) {
        tx.run("DELETE FROM guardian_sessions WHERE token_hash = ?", {Secrets::digest(token)});
    });
}

bool GuardianSessions::formTokenMatches(const Session& session, std::string_view presented) {
    return Secrets::sameInConstantTime(session.formToken, presented);
}

}  // namespace service
