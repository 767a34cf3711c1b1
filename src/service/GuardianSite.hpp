#pragma once
// The grown-ups' pages under /guardian: sign-up, sign-in and sign-out, linking a child's
// account, a child's page of figures with its downloads (CSV, JSON) and the erasure of the
// child's account, and a teacher's classes with the table of their children. Plain HTML forms, no
// script. Like CompanionService it knows of HTTP only a request's parts (ServiceServer carries them), so every answer
// can be tested whole.
//
// Every POST must come from these pages: a browser's Sec-Fetch-Site, when sent, says
// same-origin, an Origin, when sent, is the service's own, and the form carries its token
// back. Signed in, that token is the session's; before, it is the one in a cookie of its own
// (a form token for the sign-in and sign-up forms). Cookies are Secure, HttpOnly and
// SameSite=Strict, named __Host- so that no other site under the same domain can set them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/Accounts.hpp"
#include "service/Clock.hpp"
#include "service/Database.hpp"
#include "service/GuardianAccounts.hpp"
#include "service/GuardianChildPage.hpp"
#include "service/GuardianClasses.hpp"
#include "service/GuardianPages.hpp"
#include "service/GuardianSessions.hpp"
#include "service/LevelFamilies.hpp"
#include "service/PlayerRecords.hpp"
#include "service/ServiceLog.hpp"

namespace service {

struct SiteRequest {
    std::string method;
    std::string path;
    std::string host;  // the Host header, for the origin forms must come from
    std::string cookie;
    std::string origin;
    std::string fetchSite;  // Sec-Fetch-Site
    std::string acceptLanguage;
    std::string address;
    std::string contentType;
    std::string body;
};

struct SiteAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;

    std::optional<std::string> header(std::string_view name) const;
};

class GuardianSite {
public:
    struct Settings {
        Accounts::Settings accounts;
        bool secure = true;  // served over HTTPS: the origin's scheme
    };

    static constexpr std::string_view kBasePath = "/guardian";
    static constexpr std::string_view kSessionCookie = "__Host-fs-session";
    static constexpr std::string_view kFormCookie = "__Host-fs-form";
    static constexpr std::string_view kFormField = "form";

    GuardianSite(Database& database, const Clock& clock, ServiceLog& log, const GuardianPages& pages,
                 const LevelFamilies& families, Settings settings);

    SiteAnswer answer(const SiteRequest& request);

    GuardianAccounts& accounts() { return accounts_; }

private:
    struct Visit;

    // A page with a form posted before signing in, its token in a cookie of its own.
    SiteAnswer anonymousForm(const Visit& visit, std::string_view name, GuardianPages::Data data, int status,
                             std::string_view error);
    SiteAnswer signInPage(const Visit& visit, int status, std::string_view error);
    SiteAnswer signUpPage(const Visit& visit, int status, std::string_view error);
    SiteAnswer homePage(const Visit& visit, int status, std::string_view error);
    SiteAnswer refused(const Visit& visit, int status, std::string_view reason);

    SiteAnswer signIn(const Visit& visit, const UrlEncodedForm& form);
    SiteAnswer signUp(const Visit& visit, const UrlEncodedForm& form);
    SiteAnswer signOut(const Visit& visit);
    SiteAnswer link(const Visit& visit, const UrlEncodedForm& form);
    SiteAnswer signedIn(const Visit& visit, std::int64_t guardianId);
    SiteAnswer makeClass(const Visit& visit, const UrlEncodedForm& form);
    SiteAnswer classPage(const Visit& visit, std::int64_t classId, int status, std::string_view error);
    SiteAnswer addToClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form);

    SiteAnswer removeFromClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form);
    SiteAnswer eraseClassPage(const Visit& visit, std::int64_t classId, int status, std::string_view error);
    SiteAnswer eraseClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form);
    SiteAnswer unlink(const Visit& visit, std::int64_t playerId);
    SiteAnswer childPage(const Visit& visit, std::int64_t playerId);
    SiteAnswer download(const Visit& visit, std::int64_t playerId, bool asCsv);
    SiteAnswer erasePage(const Visit& visit, std::int64_t playerId, int status, std::string_view error);
    SiteAnswer erase(const Visit& visit, std::int64_t playerId, const UrlEncodedForm& form);
    SiteAnswer eraseAccountPage(const Visit& visit, int status, std::string_view error);
    SiteAnswer eraseAccount(const Visit& visit, const UrlEncodedForm& form);
    SiteAnswer get(const Visit& visit, std::string_view page);
    SiteAnswer post(const Visit& visit, std::string_view page);

    bool fromOurPages(const SiteRequest& request) const;
    SiteAnswer page(const Visit& visit, std::string_view name, GuardianPages::Data data, int status);
    // A signed-in page's form token, the name it is about and its error, if any.
    GuardianPages::Data signedInForm(const Visit& visit, std::string_view name, std::string_view error) const;
    // The page that asks for a name typed again before an erasure; its texts are those keyed
    // TEXTS_title, TEXTS_warning, TEXTS_confirm_label, TEXTS_button and TEXTS_cancel.
    SiteAnswer confirmErasePage(const Visit& visit, std::string_view texts, std::string_view name,
                                const std::string& action, const std::string& back, int status, std::string_view error);
    SiteAnswer donePage(const Visit& visit, std::string_view title, std::string_view done);

    const GuardianPages& pages_;
    ServiceLog& log_;
    Settings settings_;
    GuardianAccounts accounts_;
    GuardianSessions sessions_;
    GuardianClasses classes_;
    GuardianChildPage childPage_;
    PlayerRecords records_;
};

}  // namespace service
