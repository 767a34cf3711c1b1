/*
 * Answers the requests of the grown-ups' site. answer gathers the cookies, language and session
 * into a Visit, sends it through get or post, and adds the common headers to whatever comes back.
 * get and post are the gates: they settle that a session exists, and post also checks the form
 * token, before a method that reads visit.session is called. Those methods then check that the
 * class or child belongs to the signed-in grown-up, do the work through the account, class and
 * record objects, and return a page or a redirect. A form that fails shows its page again with an
 * error and a fitting status.
 */
#include "service/GuardianSite.hpp"

#include "companion/protocol/WholeNumber.hpp"
#include "service/Secrets.hpp"
#include "service/TextFolding.hpp"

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
        // The name must be followed directly by "=", so looking for "ab" does not stop at "abc=1".
        // The first match wins.
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
    }
    return {};
}

// The lifetime is appended as it stands and so brings its own "; ". Left empty, it gives a cookie
// that ends with the browser's session.
std::string cookieLine(std::string_view name, std::string_view value, std::string_view lifetime) {
    return std::string(name) + "=" + std::string(value) + "; Path=/; Secure; HttpOnly; SameSite=Strict" +
           std::string(lifetime);
}

SiteAnswer redirect(std::string_view to) {
    SiteAnswer out;
    // 303 makes the browser fetch the target with GET, so reloading after a form does not send the
    // form again.
    out.status = 303;
    out.headers.emplace_back("Location", std::string(to));
    return out;
}

std::string pathOf(std::string_view page) { return std::string(GuardianSite::kBasePath) + std::string(page); }

std::optional<std::int64_t> idOf(std::string_view digits) {
    // Only digits pass, so signs and blanks are refused before the number is read.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return Orvex::Framework::Utils::ReadLongWholeNumber(digits);
}

// The id of a page named prefix, id, suffix ("/class/123/add"); none for any other page.
std::optional<std::int64_t> idIn(std::string_view page, std::string_view prefix, std::string_view suffix) {
    // The page must be longer than prefix and suffix together, so the two cannot overlap and the
    // id is not empty. "/class/123/add" has 14 characters; less 7 and 4, that leaves the 3 of
    // "123". With an empty suffix, "/class/123/erase" leaves "123/erase", which idOf refuses, so
    // the order of such routes does not matter.
    if (!page.starts_with(prefix) || !page.ends_with(suffix) || page.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    return idOf(page.substr(prefix.size(), page.size() - prefix.size() - suffix.size()));
}

// An erasure's confirmation: the name typed again, with case and spacing as they come, for one
// click never erases anything.
bool nameTypedAgain(const UrlEncodedForm& form, std::string_view name) {
    // A missing field counts as an empty text. Both sides are folded the same way, so the
    // comparison does not hang on how the name was first written.
    return TextFolding::folded(form.field("confirm").value_or("")) == TextFolding::folded(name);
}

}  // namespace

std::optional<std::string> SiteAnswer::header(std::string_view name) const {
    // Names are compared exactly, case included, and the first of several equal names is returned.
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return std::nullopt;
}

// What the methods need to know of one request. It refers to the request without copying it, so it
// must not outlive the call to answer that made it. The session is empty when the token is
// missing, unknown or expired, while the token keeps whatever the cookie held.
struct GuardianSite::Visit {
    const SiteRequest& request;
    std::string language;
    std::string token;  // the session cookie's, empty without one
    std::optional<GuardianSessions::Session> session;
    std::string formCookie;
};

GuardianSite::GuardianSite(Database& database, const Clock& clock, ServiceLog& log, const GuardianPages& pages,
                           const LevelFamilies& families, Settings settings)
    : pages_(pages),
      log_(log),
      settings_(settings),
      accounts_(database, clock, log, settings.accounts),
      sessions_(database, clock),
      classes_(database, clock),
      childPage_(database, pages, families),
      records_(database) {}

bool GuardianSite::fromOurPages(const SiteRequest& request) const {
    // Both headers may be absent, as not every browser sends them, and an absent one is let
    // through here; the form token is checked separately in post. A header that is present must
    // match.
    if (!request.fetchSite.empty() && request.fetchSite != "same-origin") return false;
    // An Origin is scheme and host, with the port when it is not the usual one, just as in the
    // Host header. The scheme comes from the settings because the request does not carry it here.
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
    // The reason is a key of the texts, not a text. An unknown key throws, as it does wherever
    // pages_.text is called.
    data.set("reason", pages_.text(visit.language, reason));
    return page(visit, "refused", std::move(data), status);
}

Data GuardianSite::signedInForm(const Visit& visit, std::string_view name, std::string_view error) const {
    Data data;
    // Needs a session, which get and post make sure of. This token is the one post expects back
    // from each form on the page.
    data.set("form", visit.session->formToken);
    data.set("name", std::string(name));
    if (!error.empty()) data.set("error", pages_.text(visit.language, error));
    return data;
}

SiteAnswer GuardianSite::confirmErasePage(const Visit& visit, std::string_view texts, std::string_view name,
                                          const std::string& action, const std::string& back, int status,
                                          std::string_view error) {
    Data data = signedInForm(visit, name, error);
    // Builds the keys from a common beginning: "class_erase" with "_title" reads
    // "class_erase_title". A new kind of erasure therefore needs all five lines below in the
    // texts, or the page throws.
    const auto text = [&](std::string_view suffix) {
        return pages_.text(visit.language, std::string(texts) + std::string(suffix));
    };
    data.set("title", text("_title"));
    data.set("warning", text("_warning"));
    data.set("label", text("_confirm_label"));
    data.set("button", text("_button"));
    data.set("cancel", text("_cancel"));
    data.set("action", action);
    data.set("back", back);
    return page(visit, "confirm-erase", std::move(data), status);
}

SiteAnswer GuardianSite::donePage(const Visit& visit, std::string_view title, std::string_view done) {
    Data data;
    data.set("title", pages_.text(visit.language, title));
    data.set("done", pages_.text(visit.language, done));
    return page(visit, "erased", std::move(data), 200);
}

SiteAnswer GuardianSite::anonymousForm(const Visit& visit, std::string_view name, Data data, int status,
                                       std::string_view error) {
    // The form token lives as long as the browser keeps its cookie: one for all the forms.
    const std::string formToken =
        visit.formCookie.empty() ? Secrets::randomHex(GuardianSessions::kTokenBytes) : visit.formCookie;
    data.set("form", formToken);
    if (!error.empty()) data.set("error", pages_.text(visit.language, error));
    SiteAnswer out = page(visit, name, std::move(data), status);
    // Sent only when the token is new.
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
    // The session can outlast its account, so a missing guardian leads to sign-in instead of a
    // page.
    if (!guardian) return redirect(pathOf("/signin"));
    Data data = signedInForm(visit, guardian->name, error);
    data.set("teacher", guardian->role == GuardianAccounts::Role::Teacher);
    Data children(Data::type::list);
    for (const GuardianAccounts::Child& child : accounts_.children(guardian->id)) {
        Data entry;
        entry.set("id", std::to_string(child.id));
        entry.set("name", child.name);
        children.push_back(entry);
    }
    Data classes(Data::type::list);
    // For a parent the list is still set, but empty, so the template finds the same names for both
    // roles.
    if (guardian->role == GuardianAccounts::Role::Teacher) {
        for (const GuardianClasses::Listed& listed : classes_.of(guardian->id)) {
            Data entry;
            entry.set("id", std::to_string(listed.id));
            entry.set("name", listed.name);
            entry.set("children", std::to_string(listed.children));
            classes.push_back(entry);
        }
    }
    data.set("classes", classes);
    // A Mustache section over a list repeats for each entry, so a heading or table around the
    // entries needs a flag of its own.
    data.set("has_children", !children.is_empty_list());
    data.set("children", children);
    return page(visit, "home", std::move(data), status);
}

SiteAnswer GuardianSite::signedIn(const Visit& visit, std::int64_t guardianId) {
    // The browser's old token is passed along, so its earlier session ends in the step that starts
    // the new one. A token that matches no session deletes nothing.
    const GuardianSessions::Started started = sessions_.start(guardianId, visit.token);
    SiteAnswer out = redirect(pathOf("/"));
    out.headers.emplace_back("Set-Cookie", cookieLine(kSessionCookie, started.token,
                                                      "; Max-Age=" + std::to_string(GuardianSessions::kLifetime)));
    return out;
}

SiteAnswer GuardianSite::signIn(const Visit& visit, const UrlEncodedForm& form) {
    const auto result =
        accounts_.signIn(form.field("name").value_or(""), form.field("password").value_or(""), visit.request.address);
    // Being locked has its own message; every other failure shares one, which does not say whether
    // the name or the password was wrong.
    if (result.result == Outcome::Locked) return signInPage(visit, 429, "error_locked");
    if (result.result != Outcome::Ok) return signInPage(visit, 401, "error_signin");
    return signedIn(visit, result.guardian->id);
}

SiteAnswer GuardianSite::signUp(const Visit& visit, const UrlEncodedForm& form) {
    using Made = GuardianAccounts::Made;
    // Any value but "teacher", and a missing field too, makes a parent.
    const auto role =
        form.field("role") == "teacher" ? GuardianAccounts::Role::Teacher : GuardianAccounts::Role::Parent;
    const auto made = accounts_.create(form.field("name").value_or(""), form.field("password").value_or(""),
                                       form.field("again").value_or(""), role);
    switch (made.result) {
        case Made::Ok: return signedIn(visit, made.guardian->id);
        case Made::ShortPassword: return signUpPage(visit, 400, "error_short_password");
        case Made::PasswordsDiffer: return signUpPage(visit, 400, "error_passwords_differ");
        case Made::Taken: return signUpPage(visit, 409, "error_taken");
        // Leaves the switch for the answer after it, which also gives the function a return on
        // every path.
        case Made::Incomplete: break;
    }
    return signUpPage(visit, 400, "error_incomplete");
}

SiteAnswer GuardianSite::signOut(const Visit& visit) {
    // Ends the session in the database as well as in the browser: removing only the cookie would
    // leave the token valid until it expired.
    sessions_.end(visit.token);
    SiteAnswer out = redirect(pathOf("/signin"));
    out.headers.emplace_back("Set-Cookie", cookieLine(kSessionCookie, "", "; Max-Age=0"));
    return out;
}

SiteAnswer GuardianSite::link(const Visit& visit, const UrlEncodedForm& form) {
    // Only success redirects. A failure shows the home page again under its own status, with the
    // error in it.
    const auto linked = accounts_.link(visit.session->guardianId, form, visit.request.address);
    if (linked.result == Outcome::Locked) return homePage(visit, 429, "error_child_locked");
    if (linked.result != Outcome::Ok) return homePage(visit, 401, "error_child");
    return redirect(pathOf("/"));
}

SiteAnswer GuardianSite::makeClass(const Visit& visit, const UrlEncodedForm& form) {
    const auto guardian = accounts_.byId(visit.session->guardianId);
    // The role is checked here because classes_.create takes any id as a teacher's.
    if (!guardian || guardian->role != GuardianAccounts::Role::Teacher)
        return refused(visit, 403, "refused_not_teacher");
    const auto made = classes_.create(guardian->id, form.field("name").value_or(""));
    // A blank, overlong or repeated name all come back as none and share this one message.
    if (!made) return homePage(visit, 400, "error_class_name");
    return redirect(pathOf("/class/" + std::to_string(*made)));
}

SiteAnswer GuardianSite::classPage(const Visit& visit, std::int64_t classId, int status, std::string_view error) {
    // Must come before classes_.table, which does not ask whose class it is. Another teacher's
    // class looks the same as one that does not exist.
    const auto name = classes_.nameOf(visit.session->guardianId, classId);
    if (!name) return refused(visit, 404, "refused_no_page");
    Data data = signedInForm(visit, *name, error);
    data.set("id", std::to_string(classId));
    data.set("class", std::to_string(classId));  // within a line, where "id" is the child's
    Data lines(Data::type::list);
    for (const GuardianClasses::Line& line : classes_.table(classId)) {
        Data entry;
        entry.set("id", std::to_string(line.playerId));
        entry.set("name", line.name);
        entry.set("level", std::to_string(line.highestLevel));
        entry.set("stars", std::to_string(line.stars));
        entry.set("right", std::to_string(line.right));
        entry.set("wrong", std::to_string(line.wrong));
        entry.set("week", GuardianChildPage::clockTime(line.secondsThisWeek));
        lines.push_back(entry);
    }
    data.set("has_lines", !lines.is_empty_list());
    data.set("lines", lines);
    return page(visit, "class", std::move(data), status);
}

SiteAnswer GuardianSite::addToClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form) {
    // Checked before linking, so that a wrong class id does not leave the child linked to the
    // teacher as a side effect.
    if (!classes_.nameOf(visit.session->guardianId, classId)) return refused(visit, 404, "refused_no_page");
    const auto linked = accounts_.link(visit.session->guardianId, form, visit.request.address);
    if (linked.result == Outcome::Locked) return classPage(visit, classId, 429, "error_child_locked");
    if (linked.result != Outcome::Ok) return classPage(visit, classId, 401, "error_child");
    // Must follow a successful link, because add only takes a child that is linked to the teacher.
    classes_.add(visit.session->guardianId, classId, linked.child->id);
    return redirect(pathOf("/class/" + std::to_string(classId)));
}

SiteAnswer GuardianSite::removeFromClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form) {
    // The child's id comes from the form, not from the path, so it goes through the same
    // digits-only check.
    const auto child = idOf(form.field("child").value_or(""));
    if (!child || !classes_.remove(visit.session->guardianId, classId, *child))
        return refused(visit, 404, "refused_no_page");
    return redirect(pathOf("/class/" + std::to_string(classId)));
}

SiteAnswer GuardianSite::eraseClassPage(const Visit& visit, std::int64_t classId, int status, std::string_view error) {
    const auto name = classes_.nameOf(visit.session->guardianId, classId);
    if (!name) return refused(visit, 404, "refused_no_page");
    const std::string classPath = pathOf("/class/" + std::to_string(classId));
    // The class's own path serves twice: with "/erase" as the form's target, and alone as the way
    // back.
    return confirmErasePage(visit, "class_erase", *name, classPath + "/erase", classPath, status, error);
}

SiteAnswer GuardianSite::eraseClass(const Visit& visit, std::int64_t classId, const UrlEncodedForm& form) {
    const auto name = classes_.nameOf(visit.session->guardianId, classId);
    if (!name) return refused(visit, 404, "refused_no_page");
    // A mismatch shows the confirmation again with an error, and nothing has been touched by then.
    if (!nameTypedAgain(form, *name)) return eraseClassPage(visit, classId, 400, "error_class_erase_name");
    // The class may have gone between the look-up of its name and this call, so the result is
    // checked again.
    if (!classes_.erase(visit.session->guardianId, classId)) return refused(visit, 404, "refused_no_page");
    return donePage(visit, "class_erase_title", "class_erase_done");
}

SiteAnswer GuardianSite::unlink(const Visit& visit, std::int64_t playerId) {
    if (!accounts_.unlink(visit.session->guardianId, playerId)) return refused(visit, 404, "refused_no_page");
    return redirect(pathOf("/"));
}

SiteAnswer GuardianSite::childPage(const Visit& visit, std::int64_t playerId) {
    // A child not linked to this grown-up is a page that does not exist, as one nobody has.
    if (!accounts_.follows(visit.session->guardianId, playerId)) return refused(visit, 404, "refused_no_page");
    // None here means the player was not found when the figures were read, although the link was
    // there a moment before.
    auto data = childPage_.data(playerId, visit.language);
    if (!data) return refused(visit, 404, "refused_no_page");
    // childPage_ knows nothing of sessions, so the token for the page's forms is added here.
    data->set("form", visit.session->formToken);
    return page(visit, "child", std::move(*data), 200);
}

SiteAnswer GuardianSite::download(const Visit& visit, std::int64_t playerId, bool asCsv) {
    // Both formats pass this one check; neither csv nor exportJson is told who is asking.
    if (!accounts_.follows(visit.session->guardianId, playerId)) return refused(visit, 404, "refused_no_page");
    const auto body = asCsv ? childPage_.csv(playerId) : records_.exportJson(playerId);
    if (!body) return refused(visit, 404, "refused_no_page");
    SiteAnswer out;
    out.body = *body;
    out.contentType = asCsv ? "text/csv; charset=utf-8" : "application/json; charset=utf-8";
    // The file name is built from the number alone, not from the child's name, so nothing in it
    // needs escaping inside the quotes.
    out.headers.emplace_back("Content-Disposition", "attachment; filename=\"fraction-shake-" +
                                                        std::to_string(playerId) + (asCsv ? ".csv\"" : ".json\""));
    return out;
}

SiteAnswer GuardianSite::erasePage(const Visit& visit, std::int64_t playerId, int status, std::string_view error) {
    // Gives the child only through this grown-up's link, and with it the name that has to be typed
    // again.
    const auto child = accounts_.childOf(visit.session->guardianId, playerId);
    if (!child) return refused(visit, 404, "refused_no_page");
    const std::string childPath = pathOf("/child/" + std::to_string(playerId));
    return confirmErasePage(visit, "erase", child->name, childPath + "/erase", childPath, status, error);
}

SiteAnswer GuardianSite::erase(const Visit& visit, std::int64_t playerId, const UrlEncodedForm& form) {
    const auto child = accounts_.childOf(visit.session->guardianId, playerId);
    if (!child) return refused(visit, 404, "refused_no_page");
    // The name comes from the look-up above, so the comparison has to happen while the child is
    // still stored.
    if (!nameTypedAgain(form, child->name)) return erasePage(visit, playerId, 400, "error_erase_name");
    records_.erase(playerId);
    // Written after the erasure, so the line stands for one that went through without throwing. It
    // holds ids only, no names.
    log_.write("player " + std::to_string(playerId) + " erased by guardian " +
               std::to_string(visit.session->guardianId));
    // The answer is a page of its own and not a redirect to the child's page, which would now be
    // refused.
    return donePage(visit, "erase_link", "erase_done");
}

SiteAnswer GuardianSite::eraseAccountPage(const Visit& visit, int status, std::string_view error) {
    const auto guardian = accounts_.byId(visit.session->guardianId);
    if (!guardian) return redirect(pathOf("/signin"));
    return confirmErasePage(visit, "account_erase", guardian->name, pathOf("/account/erase"), pathOf("/"), status,
                            error);
}

SiteAnswer GuardianSite::eraseAccount(const Visit& visit, const UrlEncodedForm& form) {
    const auto guardian = accounts_.byId(visit.session->guardianId);
    if (!guardian) return redirect(pathOf("/signin"));
    if (!nameTypedAgain(form, guardian->name)) return eraseAccountPage(visit, 400, "error_account_name");
    accounts_.erase(guardian->id);
    // The page needs only the visit's language, so it can still be made once the account is gone.
    SiteAnswer out = donePage(visit, "account_erase_link", "account_erase_done");
    // An empty value with Max-Age=0 makes the browser drop the session cookie at once.
    out.headers.emplace_back("Set-Cookie", cookieLine(kSessionCookie, "", "; Max-Age=0"));
    return out;
}

SiteAnswer GuardianSite::get(const Visit& visit, std::string_view page) {
    // Served before the session check because the sign-in and sign-up pages need them as well.
    if (page == "/style.css" || page == "/icon.svg") {
        SiteAnswer out;
        const bool style = page == "/style.css";
        out.body = style ? pages_.styleSheet() : pages_.icon();
        out.contentType = style ? "text/css; charset=utf-8" : "image/svg+xml";
        return out;
    }
    if (page == "/signin") return signInPage(visit, 200, "");
    if (page == "/signup") return signUpPage(visit, 200, "");
    // Must stay below the sign-in page, or a visitor without a session would be redirected to it
    // forever. Everything after this line may read visit.session.
    if (!visit.session) return redirect(pathOf("/signin"));
    if (page == "/") return homePage(visit, 200, "");
    if (const auto id = idIn(page, "/class/", "")) return classPage(visit, *id, 200, "");
    if (const auto id = idIn(page, "/class/", "/erase")) return eraseClassPage(visit, *id, 200, "");
    if (const auto id = idIn(page, "/child/", "")) return childPage(visit, *id);
    if (const auto id = idIn(page, "/child/", "/export.csv")) return download(visit, *id, true);
    if (const auto id = idIn(page, "/child/", "/export.json")) return download(visit, *id, false);
    if (const auto id = idIn(page, "/child/", "/erase")) return erasePage(visit, *id, 200, "");
    if (page == "/account/erase") return eraseAccountPage(visit, 200, "");
    return refused(visit, 404, "refused_no_page");
}

SiteAnswer GuardianSite::post(const Visit& visit, std::string_view page) {
    const SiteRequest& request = visit.request;
    const bool anonymous = page == "/signin" || page == "/signup";
    // Another content type and a body that does not parse both end as none, and both are refused
    // below as a bad form.
    const auto form = request.contentType.starts_with(kFormType) ? UrlEncodedForm::parse(request.body) : std::nullopt;
    if (!fromOurPages(request)) {
        log_.write("guardian form refused: from another site");
        return refused(visit, 403, "refused_cross_site");
    }
    if (!form) return refused(visit, 400, "refused_form");
    if (!anonymous && !visit.session) return refused(visit, 403, "refused_signed_out");
    // visit.session can be read here because the line above has turned away signed-in pages
    // without one. Sign-in and sign-up have no session yet and use the cookie's token instead.
    const std::string expected = anonymous ? visit.formCookie : visit.session->formToken;
    // An empty expectation is refused outright: without the cookie, a form with no token would
    // otherwise compare empty with empty and match.
    if (expected.empty() || !Secrets::sameInConstantTime(expected, form->field(kFormField).value_or(""))) {
        log_.write("guardian form refused: its form token is not this browser's");
        return refused(visit, 403, "refused_form_token");
    }
    // From here on the form is known to come from this browser, so the handlers do not check the
    // token again; a new form belongs below this point.
    if (page == "/signin") return signIn(visit, *form);
    if (page == "/signup") return signUp(visit, *form);
    if (page == "/signout") return signOut(visit);
    if (page == "/link") return link(visit, *form);
    if (page == "/classes") return makeClass(visit, *form);
    if (const auto id = idIn(page, "/class/", "/add")) return addToClass(visit, *id, *form);
    if (const auto id = idIn(page, "/class/", "/remove")) return removeFromClass(visit, *id, *form);
    if (const auto id = idIn(page, "/class/", "/erase")) return eraseClass(visit, *id, *form);
    if (const auto id = idIn(page, "/child/", "/erase")) return erase(visit, *id, *form);
    if (const auto id = idIn(page, "/child/", "/unlink")) return unlink(visit, *id);
    if (page == "/account/erase") return eraseAccount(visit, *form);
    return refused(visit, 404, "refused_no_page");
}

SiteAnswer GuardianSite::answer(const SiteRequest& request) {
    Visit visit{request, pages_.language(request.acceptLanguage), cookieOf(request.cookie, kSessionCookie),
                std::nullopt, cookieOf(request.cookie, kFormCookie)};
    // An expired or unknown token leaves the session empty but stays in the visit, so that a later
    // sign-in can hand it over as the one to replace.
    if (!visit.token.empty()) visit.session = sessions_.find(visit.token);
    // The path must start with the base path: its length is cut off without comparing, and substr
    // throws for a path shorter than that. The base path alone leaves nothing, which counts as
    // "/".
    std::string_view page = std::string_view(request.path).substr(kBasePath.size());
    if (page.empty()) page = "/";

    // Methods other than GET and POST, HEAD included, get 405. All three branches meet in one
    // answer, so redirects and refusals carry the headers below too.
    SiteAnswer out = request.method == "GET"    ? get(visit, page)
                     : request.method == "POST" ? post(visit, page)
                                                : refused(visit, 405, "refused_no_page");
    // Pages of one person: never cached, never framed, never telling another site where they were.
    out.headers.emplace_back("Cache-Control", "no-store");
    // With 'none' as the default and styles only from the site itself, a browser blocks every
    // script as well as inline styles, so templates and charts have to do without both.
    out.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                             "frame-ancestors 'none'; base-uri 'none'");
    out.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // "same-origin", not "no-referrer": under that the browser's forms tell their Origin as null.
    out.headers.emplace_back("Referrer-Policy", "same-origin");
    return out;
}

}  // namespace service
