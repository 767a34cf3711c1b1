#pragma once
// The grown-ups' accounts: parents and teachers, kept apart from the children's, with their
// passwords hashed as the children's are and their sign-ins under the same lockout. A grown-up
// sees a child's progress once they have proven to know the child's user name and password:
// that proof is the children's own login, with its lockout on the child's account.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/AbuseLimits.hpp"
#include "service/Accounts.hpp"
#include "service/Clock.hpp"
#include "service/Database.hpp"
#include "service/PasswordHasher.hpp"
#include "service/ServiceLog.hpp"

namespace service {

class GuardianAccounts {
public:
    enum class Role { Parent, Teacher };

    struct Guardian {
        std::int64_t id = 0;
        std::string name;
        Role role = Role::Parent;
    };

    struct Child {
        std::int64_t id = 0;
        std::string name;
    };

    enum class Made { Ok, Incomplete, ShortPassword, PasswordsDiffer, Taken };
    struct Creation {
        Made result = Made::Incomplete;
        std::optional<Guardian> guardian;
    };

    enum class Outcome { Ok, Refused, Locked };
    struct SignIn {
        Outcome result = Outcome::Refused;
        std::optional<Guardian> guardian;
    };
    struct Linking {
        Outcome result = Outcome::Refused;
        std::optional<Child> child;
    };

    static constexpr std::size_t kShortestPassword = 10;

    GuardianAccounts(Database& database, const Clock& clock, ServiceLog& log, const Accounts::Settings& settings);

    Creation create(std::string_view name, std::string_view password, std::string_view again, Role role);
    SignIn signIn(std::string_view name, std::string_view password, std::string_view address);
    std::optional<Guardian> byId(std::int64_t id);

    // The child's user name and password ("us", "ps"), as the game sends them to log in.
    Linking link(std::int64_t guardianId, const UrlEncodedForm& childLogin, std::string_view address);
    std::vector<Child> children(std::int64_t guardianId);
    bool follows(std::int64_t guardianId, std::int64_t playerId);
    // The child, none unless linked to the guardian.
    std::optional<Child> childOf(std::int64_t guardianId, std::int64_t playerId);

    static std::string_view roleName(Role role);

private:
    struct Stored;

    std::optional<Stored> byName(std::string_view name);

    Database& database_;
    const Clock& clock_;
    ServiceLog& log_;
    PasswordHasher hasher_;
    AbuseLimits limits_;
    Accounts children_;
};

}  // namespace service
