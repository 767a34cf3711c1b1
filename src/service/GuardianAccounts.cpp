/*
 * Keeps guardians in a table of their own and links them to players through guardian_children.
 * Names are matched by their folded form, and the database's conflict handling settles sign-ups
 * that race. A sign-in runs in a fixed order: look up the name, ask the limits for leave, verify
 * the password, settle the attempt. Linking a child goes through the children's own login, and the
 * later questions about a child are answered from the stored link.
 */
#include "service/GuardianAccounts.hpp"

#include "companion/protocol/WholeNumber.hpp"
#include "service/Secrets.hpp"
#include "service/TextFolding.hpp"

namespace service {

namespace {

using Verdict = AbuseLimits::Verdict;

// The lockout's subject: apart from the children's, whose subjects are their bare ids.
std::string subjectOf(std::int64_t id) { return "guardian " + std::to_string(id); }

// Any stored name other than "teacher" reads as Parent, so a new role needs a branch here and in
// roleName.
GuardianAccounts::Role roleOf(const std::string& name) {
    return name == "teacher" ? GuardianAccounts::Role::Teacher : GuardianAccounts::Role::Parent;
}

}  // namespace

// Pairs the guardian with the password hash inside this class; the public results carry the
// Guardian alone, so the hash stays here.
struct GuardianAccounts::Stored {
    Guardian guardian;
    std::string passwordHash;
};

GuardianAccounts::GuardianAccounts(Database& database, const Clock& clock, ServiceLog& log,
                                   const Accounts::Settings& settings)
    : database_(database),
      clock_(clock),
      log_(log),
      hasher_(settings.hashCost),
      limits_(database, clock, settings.limits),
      children_(database, clock, log, settings) {
    Secrets::initialize();
}

std::string_view GuardianAccounts::roleName(Role role) { return role == Role::Teacher ? "teacher" : "parent"; }

// Looks up the folded name, the same form create stores in name_key; both must fold alike or an
// account could no longer be found.
std::optional<GuardianAccounts::Stored> GuardianAccounts::byName(std::string_view name) {
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run("SELECT id, username, role, password_hash FROM guardians WHERE name_key = ?",
                      {TextFolding::folded(name)});
    });
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    return Stored{{row.integer(0), row.text(1), roleOf(row.text(2))}, row.text(3)};
}

std::optional<GuardianAccounts::Guardian> GuardianAccounts::byId(std::int64_t id) {
    const SqlRows rows = database_.read(
        [&](SqlTransaction& tx) { return tx.run("SELECT username, role FROM guardians WHERE id = ?", {id}); });
    if (rows.empty()) return std::nullopt;
    return Guardian{id, rows.front().text(0), roleOf(rows.front().text(1))};
}

// The checks run from cheap to costly, and the first that fails decides the answer: a short
// password that also differs from its repeat is reported as short.
GuardianAccounts::Creation GuardianAccounts::create(std::string_view name, std::string_view password,
                                                    std::string_view again, Role role) {
    const std::string trimmed = TextFolding::trimmed(name);
    // Sizes are in bytes, so an accented letter in UTF-8 counts for more than one. The name is
    // measured after trimming, the password as given.
    if (trimmed.empty() || trimmed.size() > Accounts::kLongestName || password.empty() ||
        password.size() > Accounts::kLongestPassword)
        return {Made::Incomplete, std::nullopt};
    if (password.size() < kShortestPassword) return {Made::ShortPassword, std::nullopt};
    if (password != again) return {Made::PasswordsDiffer, std::nullopt};
    // Spares the hashing for a name already taken; it doesn't reserve the name, which the insert
    // below does.
    if (byName(trimmed)) return {Made::Taken, std::nullopt};

    Guardian guardian{0, trimmed, role};
    // Hashed once, before the loop and outside any transaction, so a retry with another id costs
    // no second hash and no write waits for it.
    const std::string hash = hasher_.hash(password);
    for (;;) {
        guardian.id = Secrets::randomId();
        // RETURNING gives a row only when the insert took place, so an empty result means a
        // conflict on the name or the id. The work just returns that answer, as a backend may run
        // it again.
        const bool stored = database_.write([&](SqlTransaction& tx) {
            return !tx.run(
                          "INSERT INTO guardians (id, username, name_key, password_hash, role, created_at) "
                          "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
                          {guardian.id, guardian.name, TextFolding::folded(trimmed), hash, std::string(roleName(role)),
                           clock_.now()})
                        .empty();
        });
        if (stored) break;
        // Taken by a sign-up that ran beside this one, or (rarely) an id already drawn.
        if (byName(trimmed)) return {Made::Taken, std::nullopt};
    }
    log_.write("guardian account " + std::to_string(guardian.id) + " made (" + std::string(roleName(role)) + ")");
    return {Made::Ok, guardian};
}

// Refused covers an unknown name and a wrong password alike, so the result doesn't tell which
// names exist.
GuardianAccounts::SignIn GuardianAccounts::signIn(std::string_view name, std::string_view password,
                                                  std::string_view address) {
    // Input out of range is refused before the limits are asked, so it isn't counted as an
    // attempt.
    if (name.size() > Accounts::kLongestName || password.empty() || password.size() > Accounts::kLongestPassword)
        return {};
    const std::optional<Stored> stored = byName(name);
    // An unknown name has no account to lock and passes an empty subject, which leaves the address
    // to be judged.
    const AbuseLimits::Attempt attempt = limits_.begin(stored ? subjectOf(stored->guardian.id) : "", address);
    if (attempt.verdict != Verdict::Allowed) {
        // Reading stored here relies on AccountLocked being given only for a subject that isn't
        // empty.
        log_.write(attempt.verdict == Verdict::AccountLocked
                       ? "guardian sign-in refused: account " + std::to_string(stored->guardian.id) + " locked"
                       : "guardian sign-in refused: too many failures from " + attempt.address);
        return {Outcome::Locked, std::nullopt};
    }
    bool accepted = false;
    // An unknown name still goes through the hasher, so that it isn't answered at once where a
    // known one takes the time of a hash; accepted stays false.
    if (stored)
        accepted = hasher_.verify(stored->passwordHash, password);
    else
        hasher_.verifyNothing(password);
    // Reached by each attempt that was allowed, right or wrong, so that what begin opened is
    // settled with its outcome.
    limits_.settle(attempt, accepted);
    if (!accepted) return {};
    // The plain password is at hand only during a sign-in, so this is the moment to replace a hash
    // made with older settings. stored has a value here, since accepted is set true only with one.
    if (hasher_.needsRehash(stored->passwordHash)) {
        const std::string stronger = hasher_.hash(password);
        database_.write([&](SqlTransaction& tx) {
            tx.run("UPDATE guardians SET password_hash = ? WHERE id = ?", {stronger, stored->guardian.id});
        });
    }
    return {Outcome::Ok, stored->guardian};
}

// Trusts guardianId to be the signed-in guardian's; the proof asked for here concerns the child
// alone.
GuardianAccounts::Linking GuardianAccounts::link(std::int64_t guardianId, const UrlEncodedForm& childLogin,
                                                 std::string_view address) {
    using Code = Accounts::Records::EUserSessionResult;
    const auto login = children_.login(childLogin, address);
    // A locked login is told apart from a refused one; every other failure falls to the next line
    // and comes back as Refused.
    if (login.s == static_cast<int>(Code::BlockedUser)) return {Outcome::Locked, std::nullopt};
    if (login.s != static_cast<int>(Code::Ok) || !login.player_data) return {};
    const Child child{*Orvex::Framework::Utils::ReadLongWholeNumber(login.player_data->id),
                      login.player_data->username};
    // Linking the same child again changes nothing, keeps the first linked_at and still answers
    // Ok.
    database_.write([&](SqlTransaction& tx) {
        tx.run(
            "INSERT INTO guardian_children (guardian_id, player_id, linked_at) VALUES (?, ?, ?) "
            "ON CONFLICT DO NOTHING",
            {guardianId, child.id, clock_.now()});
    });
    log_.write("guardian " + std::to_string(guardianId) + " follows player " + std::to_string(child.id));
    return {Outcome::Ok, child};
}

// The join drops links whose player no longer has a row, and the folded name gives the order.
std::vector<GuardianAccounts::Child> GuardianAccounts::children(std::int64_t guardianId) {
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run(
            "SELECT p.id, p.username FROM guardian_children g JOIN players p ON p.id = g.player_id "
            "WHERE g.guardian_id = ? ORDER BY p.name_key",
            {guardianId});
    });
    std::vector<Child> out;
    for (const SqlRow& row : rows) out.push_back({row.integer(0), row.text(1)});
    return out;
}

bool GuardianAccounts::follows(std::int64_t guardianId, std::int64_t playerId) {
    return childOf(guardianId, playerId).has_value();
}

// Both ids must match one link, so a player who exists but isn't linked gives the same none as one
// who doesn't.
std::optional<GuardianAccounts::Child> GuardianAccounts::childOf(std::int64_t guardianId, std::int64_t playerId) {
    const auto name = database_.read([&](SqlTransaction& tx) {
        return tx.value(
            "SELECT p.username FROM guardian_children g JOIN players p ON p.id = g.player_id "
            "WHERE g.guardian_id = ? AND g.player_id = ?",
            {guardianId, playerId});
    });
    if (!name) return std::nullopt;
    return Child{playerId, std::get<std::string>(*name)};
}

}  // namespace service
