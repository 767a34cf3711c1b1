/*
 * Counts failed attempts per account and per address in one table and keeps account locks in
 * another. A caller runs begin, makes its own check only if the verdict is Allowed, then hands the
 * same Attempt to settle with the outcome. begin stores the attempt as a failure straight away;
 * settle then deletes it or, once the account's count is at the limit, writes a lock. The two
 * yes-or-no queries read without recording anything.
 */
#include "service/AbuseLimits.hpp"

#include "service/Secrets.hpp"

namespace service {

namespace {

// Accounts and addresses share the tables, so a count must name its scope to keep equal subjects
// apart.
const std::string kAccount = "account";
const std::string kAddress = "address";

std::int64_t failuresSince(SqlTransaction& tx, const std::string& scope, std::string_view subject, std::int64_t since) {
    const auto count = tx.value("SELECT COUNT(*) FROM failed_attempts WHERE scope = ? AND subject = ? AND at > ?",
                                {scope, std::string(subject), since});
    return count ? std::get<std::int64_t>(*count) : 0;
}

// The lock is over in the very second stored in until: one set to 1900 holds at 1899 but not at
// 1900.
bool lockedAt(SqlTransaction& tx, std::string_view account, std::int64_t now) {
    return !tx.run("SELECT 1 FROM lockouts WHERE scope = ? AND subject = ? AND until > ?",
                   {kAccount, std::string(account), now})
                .empty();
}

}  // namespace

AbuseLimits::AbuseLimits(Database& database, const Clock& clock, Policy policy)
    : database_(database), clock_(clock), policy_(policy) {}

AbuseLimits::Attempt AbuseLimits::begin(std::string_view account, std::string_view address) {
    Attempt attempt{Verdict::Allowed, Secrets::randomHex(12), std::string(account), std::string(address)};
    // Counting and inserting share one write transaction. With a limit of 5 and 4 rows present,
    // this attempt becomes the fifth, and one begun before it settles is refused.
    attempt.verdict = database_.write([&](SqlTransaction& tx) {
        const std::int64_t now = clock_.now();
        // Nothing older than the windows counts, and an address is kept no longer than that.
        tx.run("DELETE FROM failed_attempts WHERE at <= ?",
               {now - std::max(policy_.accountWindow, policy_.addressWindow)});
        tx.run("DELETE FROM lockouts WHERE until <= ?", {now});
        if (failuresSince(tx, kAddress, address, now - policy_.addressWindow) >= policy_.addressFailures)
            return Verdict::AddressLimited;
        if (!account.empty() &&
            (lockedAt(tx, account, now) ||
             failuresSince(tx, kAccount, account, now - policy_.accountWindow) >= policy_.accountFailures))
            return Verdict::AccountLocked;
        // Refused attempts return above and add no row, so they do not prolong the count. Both
        // rows carry the same attempt id, by which settle finds them.
        const char* insert = "INSERT INTO failed_attempts (attempt, scope, subject, at) VALUES (?, ?, ?, ?)";
        tx.run(insert, {attempt.id, kAddress, attempt.address, now});
        if (!account.empty()) tx.run(insert, {attempt.id, kAccount, attempt.account, now});
        return Verdict::Allowed;
    });
    return attempt;
}

void AbuseLimits::settle(const Attempt& attempt, bool succeeded) {
    if (attempt.verdict != Verdict::Allowed) return;
    database_.write([&](SqlTransaction& tx) {
        if (succeeded) {
            // Takes back the address row as well; the address's other failures stay counted.
            tx.run("DELETE FROM failed_attempts WHERE attempt = ?", {attempt.id});
            if (!attempt.account.empty())
                tx.run("DELETE FROM failed_attempts WHERE scope = ? AND subject = ?", {kAccount, attempt.account});
            return;
        }
        if (attempt.account.empty()) return;
        const std::int64_t now = clock_.now();
        // The attempt's own row is already in this count, so with a limit of 5 the fifth failure
        // sets the lock.
        if (failuresSince(tx, kAccount, attempt.account, now - policy_.accountWindow) >= policy_.accountFailures)
            tx.run(
                "INSERT INTO lockouts (scope, subject, until) VALUES (?, ?, ?) "
                "ON CONFLICT (scope, subject) DO UPDATE SET until = excluded.until",
                {kAccount, attempt.account, now + policy_.accountLockout});
    });
}

// Without an account, begin stores just the address row and settle changes nothing.
AbuseLimits::Verdict AbuseLimits::fail(std::string_view address) {
    const Attempt attempt = begin({}, address);
    settle(attempt, false);
    return attempt.verdict;
}

bool AbuseLimits::addressLimited(std::string_view address) {
    return database_.read([&](SqlTransaction& tx) {
        return failuresSince(tx, kAddress, address, clock_.now() - policy_.addressWindow) >= policy_.addressFailures;
    });
}

bool AbuseLimits::accountLocked(std::string_view account) {
    return database_.read([&](SqlTransaction& tx) { return lockedAt(tx, account, clock_.now()); });
}

}  // namespace service
