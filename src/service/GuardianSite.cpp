#include "service/GuardianSite.hpp"

#include "service/Secrets.hpp"

namespace service {

namespace {

using Data = GuardianPages::Data;
using Outcome = GuardianAccounts::Outcome;

constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The value of one cookie of a Cookie header; empty without it.
std::string cookieOf(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const auto end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
    }
    return {};
}

std::string cookieLine(std::string_view name, std::string_view value, std::string_view lifetime) {
    return std::string(name) + "=" + std::string(value) + "; Path=/; Secure; HttpOnly; SameSite=Strict" +
           std::string(lifetime);
}

SiteAnswer redirect(std::string_view to) {
    SiteAnswer out;
    out.status = 303;
    out.headers.emplace_back("Location", std::string(to));
    return out;
}

std::string pathOf(std::string_view page) { return std::string(GuardianSite::kBasePath) + std::string(page); }

}  // namespace

std::optional<std::string> SiteAnswer::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return std::nullopt;
}

struct GuardianSite::Visit {
    const SiteRequest& request;
    std::string language;
    std::string token;  // the session cookie's, empty without one
    std::optional<GuardianSessions::Session> session;
    std::string formCookie;
};

GuardianSite::GuardianSite(Database& database, const Clock& clock, ServiceLog& log, const GuardianPages& pages,
                           Settings settings)
    : pages_(pages),
      log_(log),
      settings_(settings),
      accounts_(database, clock, log, settings.accounts),
      sessions_(database, clock) {}

bool GuardianSite::fromOurPages(const SiteRequest& request) const {
    if (!request.fetchSite.empty() && request.fetchSite != "same-origin") return false;
    const std::string ours = std::string(settings_.secure ? "https://" : "http://") + request.host;
    return request.origin.empty() || request.origin == ours;
}

SiteAnswer GuardianSite::page(const Visit& visit, std::string_view name, Data data, int status) {
    SiteAnswer out;
    out.status = status;
    out.body = pages_.render(name, std::move(data), visit.language);
    return out;
}

SiteAnswer GuardianSite::refused(const Visit& visit, int status, std::string_view reason) {
    Data data;
    data.set("reason", pages_.text(visit.language, reason));
    return page(visit, "refused", std::move(data), status);
}

SiteAnswer GuardianSite::anonymousForm(const Visit& visit, std::string_view name, Data data, int status,
                                       std::string_view error) {
    // The form token lives as long as the browser keeps its cookie: one for all the forms.
    const std::string formToken =
        visit.formCookie.empty() ? Secrets::randomHex(GuardianSessions::kTokenBytes) : visit.formCookie;
    data.set("form", formToken);
    if (!error.empty()) data.set("error", pages_.text(visit.language, error));
    SiteAnswer out = page(visit, name, std::move(data), status);
    if (visit.formCookie.empty()) out.headers.emplace_back("Set-Cookie", cookieLine(kFormCookie, formToken, ""));
    return out;
}

SiteAnswer GuardianSite::signInPage(const Visit& visit, int status, std::string_view error) {
    return anonymousForm(visit, "signin", Data{}, status, error);
}

SiteAnswer GuardianSite::signUpPage(const Visit& visit, int status, std::string_view error) {
    Data data;
    data.set("shortest", std::to_string(GuardianAccounts::kShortestPassword));
    return anonymousForm(visit, "signup", std::move(data), status, error);
}

SiteAnswer GuardianSite::homePage(const Visit& visit, int status, std::string_view error) {
    const auto guardian = accounts_.byId(visit.session->guardianId);
    if (!guardian) return redirect(pathOf("/signin"));
    Data data;
    data.set("form", visit.session->formToken);
    data.set("name", guardian->name);
    data.set("teacher", guardian->role == GuardianAccounts::Role::Teacher);
    Data children(Data::type::list);
    for (const GuardianAccounts::Child& child : accounts_.children(guardian->id)) {
        Data entry;
        entry.set("id", std::to_string(child.id));
        entry.set("name", child.name);
        children.push_back(entry);
    }
    data.set("has_children", !children.is_empty_list());
    data.set("children", children);
    if (!error.empty()) data.set("error", pages_.text(visit.language, error));
    return page(visit, "home", std::move(data), status);
}

SiteAnswer GuardianSite::signedIn(const Visit& visit, std::int64_t guardianId) {
    const GuardianSessions::Started started = sessions_.start(guardianId, visit.token);
    SiteAnswer out = redirect(pathOf("/"));
    out.headers.emplace_back("Set-Cookie", cookieLine(kSessionCookie, started.token,
                                                      "; Max-Age=" + std::to_string(GuardianSessions::kLifetime)));
    return out;
}

SiteAnswer GuardianSite::signIn(const Visit& visit, const UrlEncodedForm& form) {
    const auto result =
        accounts_.signIn(form.field("name").value_or(""), form.field("password").value_or(""), visit.request.address);
    if (result.result == Outcome::Locked) return signInPage(visit, 429, "error_locked");
    if (result.result != Outcome::Ok) return signInPage(visit, 401, "error_signin");
    return signedIn(visit, result.guardian->id);
}

SiteAnswer GuardianSite::signUp(const Visit& visit, const UrlEncodedForm& form) {
    using Made = GuardianAccounts::Made;
    const auto role =
        form.field("role") == "teacher" ? GuardianAccounts::Role::Teacher : GuardianAccounts::Role::Parent;
    const auto made = accounts_.create(form.field("name").value_or(""), form.field("password").value_or(""),
                                       form.field("again").value_or(""), role);
    switch (made.result) {
        case Made::Ok: return signedIn(visit, made.guardian->id);
        case Made::ShortPassword: return signUpPage(visit, 400, "error_short_password");
        case Made::PasswordsDiffer: return signUpPage(visit, 400, "error_passwords_differ");
        case Made::Taken: return signUpPage(visit, 409, "error_taken");
        case Made::Incomplete: break;
    }
    return signUpPage(visit, 400, "error_incomplete");
}

SiteAnswer GuardianSite::signOut(const Visit& visit) {
    sessions_.end(visit.token);
    SiteAnswer out = redirect(pathOf("/signin"));
    out.headers.emplace_back("Set-Cookie", cookieLine(kSessionCookie, "", "; Max-Age=0"));
    return out;
}

SiteAnswer GuardianSite::link(const Visit& visit, const UrlEncodedForm& form) {
    const auto linked = accounts_.link(visit.session->guardianId, form, visit.request.address);
    if (linked.result == Outcome::Locked) return homePage(visit, 429, "error_child_locked");
    if (linked.result != Outcome::Ok) return homePage(visit, 401, "error_child");
    return redirect(pathOf("/"));
}

SiteAnswer GuardianSite::answer(const SiteRequest& request) {
    Visit visit{request, pages_.language(request.acceptLanguage), cookieOf(request.cookie, kSessionCookie),
                std::nullopt, cookieOf(request.cookie, kFormCookie)};
    if (!visit.token.empty()) visit.session = sessions_.find(visit.token);
    std::string_view page = std::string_view(request.path).substr(kBasePath.size());
    if (page.empty()) page = "/";

    SiteAnswer out;
    if (request.method == "GET" && page == "/style.css") {
        out.body = pages_.styleSheet();
        out.contentType = "text/css; charset=utf-8";
    } else if (request.method == "GET" && page == "/") {
        out = visit.session ? homePage(visit, 200, "") : redirect(pathOf("/signin"));
    } else if (request.method == "GET" && (page == "/signin" || page == "/signup")) {
        out = page == "/signin" ? signInPage(visit, 200, "") : signUpPage(visit, 200, "");
    } else if (request.method == "POST" &&
               (page == "/signin" || page == "/signup" || page == "/signout" || page == "/link")) {
        const bool anonymous = page == "/signin" || page == "/signup";
        const auto form =
            request.contentType.starts_with(kFormType) ? UrlEncodedForm::parse(request.body) : std::nullopt;
        if (!fromOurPages(request)) {
            log_.write("guardian form refused: from another site");
            out = refused(visit, 403, "refused_cross_site");
        } else if (!form) {
            out = refused(visit, 400, "refused_form");
        } else if (!anonymous && !visit.session) {
            out = refused(visit, 403, "refused_signed_out");
        } else {
            const std::string expected = anonymous ? visit.formCookie : visit.session->formToken;
            const std::string_view presented = form->field(kFormField).value_or("");
            if (expected.empty() || !Secrets::sameInConstantTime(expected, presented)) {
                log_.write("guardian form refused: its form token is not this browser's");
                out = refused(visit, 403, "refused_form_token");
            } else if (page == "/signin") {
                out = signIn(visit, *form);
            } else if (page == "/signup") {
                out = signUp(visit, *form);
            } else if (page == "/signout") {
                out = signOut(visit);
            } else {
                out = link(visit, *form);
            }
        }
    } else {
        out = refused(visit, 404, "refused_no_page");
    }
    // Pages of one person: never cached, never framed, never telling another site where they were.
    out.headers.emplace_back("Cache-Control", "no-store");
    out.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                             "frame-ancestors 'none'; base-uri 'none'");
    out.headers.emplace_back("X-Content-Type-Options", "nosniff");
    out.headers.emplace_back("Referrer-Policy", "no-referrer");
    return out;
}

}  // namespace service
