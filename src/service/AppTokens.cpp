/*
 * Issues, finds, lists and revokes the games' tokens in the app_tokens table. A new token is
 * stored as its first 8 digits, the selector, and a digest of all 40; a lookup finds the row by
 * selector, then compares digests. Revoking stamps the row instead of deleting it, so list still
 * shows it and its selector stays taken.
 */
#include "service/AppTokens.hpp"

#include "service/Secrets.hpp"

namespace service {

AppTokens::AppTokens(Database& database, const Clock& clock) : database_(database), clock_(clock) {
    Secrets::initialize();
}

std::string AppTokens::add(std::int64_t gameId) {
    for (;;) {
        // Each random byte gives two digits: 20 bytes make the 40.
        const std::string token = Secrets::randomHex(kTokenSize / 2);
        // RETURNING yields a row only if the insert took place, so an empty result means the
        // selector was already there, live or revoked.
        const bool stored = database_.write([&](SqlTransaction& tx) {
            return !tx.run(
                          "INSERT INTO app_tokens (selector, verifier_hash, game_id, created_at) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (selector) DO NOTHING RETURNING selector",
                          {token.substr(0, kSelectorSize), Secrets::digest(token), gameId, clock_.now()})
                        .empty();
        });
        if (stored) return token;  // else another token began with the same digits: draw again
    }
}

std::optional<std::int64_t> AppTokens::gameOf(std::string_view token) {
    if (token.size() != kTokenSize) return std::nullopt;
    const std::string selector(token.substr(0, kSelectorSize));
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run("SELECT verifier_hash, game_id FROM app_tokens WHERE selector = ? AND revoked_at IS NULL",
                      {selector});
    });
    // The digest of a wrong token differs from the stored one at an unpredictable place; the
    // constant-time compare tells even that to nobody.
    const std::string presented = Secrets::digest(token);
    if (rows.empty() || !Secrets::sameInConstantTime(rows.front().text(0), presented)) return std::nullopt;
    return rows.front().integer(1);
}

std::vector<AppTokens::Listed> AppTokens::list() {
    const SqlRows rows = database_.read([](SqlTransaction& tx) {
        return tx.run(
            "SELECT selector, game_id, created_at, CASE WHEN revoked_at IS NULL THEN 1 ELSE 0 END FROM app_tokens "
            "ORDER BY game_id, created_at");
    });
    std::vector<Listed> out;
    for (const SqlRow& row : rows) out.push_back({row.text(0), row.integer(1), row.integer(2), row.integer(3) != 0});
    return out;
}

bool AppTokens::revoke(std::string_view selector) {
    // The IS NULL condition makes a second revoke return false and leaves the first revocation
    // time as it was.
    return database_.write([&](SqlTransaction& tx) {
        return !tx.run(
                      "UPDATE app_tokens SET revoked_at = ? WHERE selector = ? AND revoked_at IS NULL "
                      "RETURNING selector",
                      {clock_.now(), std::string(selector)})
                    .empty();
    });
}

}  // namespace service
