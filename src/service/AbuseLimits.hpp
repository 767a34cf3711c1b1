#pragma once
// How many wrong passwords and answers the service takes. Per account: after 5 failures in 15
// minutes the account refuses every attempt for 15 minutes. Per address, loosely: 100 failures
// in 15 minutes, so a classroom behind one address still signs in its 30 children while one
// machine trying names and passwords is stopped.
//
// Everything is rows of the database, so services sharing it share the limits. An attempt
// counts as failed from its beginning until it succeeds: attempts sent side by side cannot
// pass the limit while their hashes are checked.

#include <cstdint>
#include <string>
#include <string_view>

#include "service/Clock.hpp"
#include "service/Database.hpp"

namespace service {

class AbuseLimits {
public:
    struct Policy {
        int accountFailures = 5;
        std::int64_t accountWindow = 15 * 60;
        std::int64_t accountLockout = 15 * 60;
        int addressFailures = 100;
        std::int64_t addressWindow = 15 * 60;
    };

    enum class Verdict { Allowed, AccountLocked, AddressLimited };

    struct Attempt {
        Verdict verdict = Verdict::Allowed;
        std::string id;
        std::string account;  // empty for a name nobody has
        std::string address;
    };

    AbuseLimits(Database& database, const Clock& clock, Policy policy);

    // Before a password or an answer is checked; an attempt not Allowed must not go on.
    Attempt begin(std::string_view account, std::string_view address);
    // A success clears the account's failures and takes the attempt back; a failure stays
    // counted, and the one that reaches the limit locks the account.
    void settle(const Attempt& attempt, bool succeeded);
    // A failure with nothing to check (a name nobody has): begun and settled at once.
    Verdict fail(std::string_view address);
    bool accountLocked(std::string_view account);
    bool addressLimited(std::string_view address);

private:
    Database& database_;
    const Clock& clock_;
    Policy policy_;
};

}  // namespace service
