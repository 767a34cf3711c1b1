#pragma once
// Players' accounts: registration, login, the two ways to recover a forgotten password and
// the reset that ends a recovery.
//
// An account keeps the minimum a child's account needs: the user name as typed (and its folded
// form, which makes it unique), the age, the security question, the consent to the privacy
// notice with its time, and the password and the answer as argon2id hashes, nothing else.
//
// The recovery method is chosen at registration, while the answer is still known: an answer
// among the choices the content offers for its question can be picked from them again (method
// 1); any other can never be shown again, so that account proves itself by three things the
// service keeps anyway (method 2): its age when it was made, which question it chose, and the
// year it was made. A recovery that ends well lets the account's password be reset once within
// 15 minutes: the reset names the account by id alone, and without that ticket anyone knowing
// an id could set its password.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "companion/protocol/ZemAppProtocol.hpp"
#include "service/AbuseLimits.hpp"
#include "service/Clock.hpp"
#include "service/Content.hpp"
#include "service/Database.hpp"
#include "service/PasswordHasher.hpp"
#include "service/ServiceLog.hpp"
#include "service/UrlEncodedForm.hpp"

namespace service {

class Accounts {
public:
    using Records = Orvex::Framework::Managers::ZemAppProtocol;

    struct Settings {
        PasswordHasher::Cost hashCost = PasswordHasher::kStandard;
        AbuseLimits::Policy limits;
        std::int64_t recoveryTicketLife = 15 * 60;
    };

    // What a form may hold, in bytes; the ages the service takes.
    static constexpr std::size_t kLongestName = 100;
    static constexpr std::size_t kLongestPassword = 1024;
    static constexpr std::size_t kLongestAnswer = 200;
    static constexpr int kOldestAge = 99;

    Accounts(Database& database, const Clock& clock, ServiceLog& log, Settings settings);

    Records::UserLoginData login(const UrlEncodedForm& form, std::string_view address);
    Records::UserRegistrationData registration(const UrlEncodedForm& form, const Content& content);
    Records::RecoverProcessBeginData recoverBegin(const UrlEncodedForm& form, const Content& content,
                                                  std::string_view address);
    Records::RecoverProcessEndData recoverEnd(const UrlEncodedForm& form, const Content& content,
                                              std::string_view address);
    Records::PasswordResetData reset(const UrlEncodedForm& form);

private:
    struct Account;

    std::optional<Account> byName(std::string_view userName);
    bool provesMethod1(const Account& account, const UrlEncodedForm& form, const Content& content) const;
    bool provesMethod2(const Account& account, const UrlEncodedForm& form, const Content& content) const;

    Database& database_;
    const Clock& clock_;
    ServiceLog& log_;
    Settings settings_;
    PasswordHasher hasher_;
    AbuseLimits limits_;
};

}  // namespace service
