// The grown-ups' pages: their accounts and signed-in cookies, the refusal of forms from
// anywhere but these pages, the lockout of sign-ins and linking a child by the child's login.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "service/GuardianPages.hpp"
#include "service/GuardianSite.hpp"
#include "service/ServiceProgram.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;
using service::SiteAnswer;
using service::SiteRequest;

// The host carries no scheme and the origin is the same host with https. Requests are sent to
// kHost, so the two must change together or the forms that should be taken would be refused as
// coming from another origin.
constexpr const char* kHost = "fractions.example";
constexpr const char* kOrigin = "https://fractions.example";
// Long enough for the rule on password length, which GuardianAddReadsThePasswordFromStandardInput
// checks with a shorter one. The lockout test also searches the log for this text, so it should
// stay something that no ordinary log line contains.
constexpr const char* kPassword = "long enough 1";

// One browser: its cookies, kept as the answers set them.
struct Browser {
    // One value per name, so a later Set-Cookie of the same name replaces the earlier one, as a
    // sign-in does to the session token.
    std::map<std::string, std::string> cookies;

    // Joins the cookies as a Cookie header does, for example "a=1; b=2". Without cookies the
    // result is empty, which is how a browser that never signed in looks to the site.
    std::string header() const {
        std::string out;
        for (const auto& [name, value] : cookies) out += (out.empty() ? "" : "; ") + name + "=" + value;
        return out;
    }
    // Applies each Set-Cookie header in turn. Attributes such as Max-Age are dropped, so a cookie
    // leaves this browser only when the site sends it empty. An expired session is therefore still
    // presented, and its refusal must come from the site.
    void keep(const SiteAnswer& answer) {
        for (const auto& [name, value] : answer.headers) {
            if (name != "Set-Cookie") continue;
            // For "__Host-fs-session=ab12; Secure" the equals sign is at 17 and the semicolon at
            // 22, so the content is the 22 - 17 - 1 = 4 characters "ab12". Without a semicolon the
            // length becomes huge and substr stops at the end of the text.
            const auto equals = value.find('=');
            const std::string cookie = value.substr(0, equals);
            const std::string content = value.substr(equals + 1, value.find(';') - equals - 1);
            // An empty value is how the site takes a cookie back at sign-out and when the account
            // is erased. Keeping it as an empty entry would make the tests' contains() checks
            // answer wrongly.
            if (content.empty())
                cookies.erase(cookie);
            else
                cookies[cookie] = content;
        }
    }
};

// The value of the form's hidden token on a page.
std::string formTokenOf(const std::string& page) {
    // The name must stand directly before the value in the page's markup. A template that swaps
    // the two attributes makes every token here empty.
    const std::string marker = "name=\"form\" value=\"";
    const auto at = page.find(marker);
    // A page without a form, such as a redirect, gives an empty token. A post made with it is then
    // refused with 403, so a missing sign-in shows up as that status.
    if (at == std::string::npos) return {};
    return page.substr(at + marker.size(), page.find('"', at + marker.size()) - at - marker.size());
}

// A level's statistics as the game hands them to the client.
std::string levelRecord(int level, int totalSeconds, int rightInGame, int wrongInGame, int stars, bool leftForMenu) {
    // The seconds and the right and wrong orders are running totals of the whole game, not of the
    // level. A level's own figures are the difference from the record before: 120 and then 200
    // seconds mean 80 seconds for the second one. The counters fixed at 0 play no part in the
    // figures the tests expect.
    return "[{}, {\"NivelMaximoSesion\":" + std::to_string(level) +
           ",\"TiempoJuegoEfectivo\":" + std::to_string(totalSeconds) +
           ",\"OrdenesCorrectasNivel\":0,\"OrdenesCorrectasSesion\":" + std::to_string(rightInGame) +
           ",\"OrdenesIncorrectasNivel\":0,\"OrdenesIncorrectasSesion\":" + std::to_string(wrongInGame) +
           ",\"EstrellasNivel\":" + std::to_string(stars) +
           ",\"Score\":0,\"TiempoInvertidoNivel\":0,\"HighScore\":0,\"BackToMenu\":" +
           (leftForMenu ? "true" : "false") + "}]";
}

// Runs the site in process: a test builds a SiteRequest, hands it to site.answer and reads the
// SiteAnswer, with no network between. The database, clock and log come from ServiceFixture, so a
// test can look at the stored rows, move time forward and search the log after a request.
class GuardianSiteTest : public ServiceFixture {
protected:
    // Takes the account settings of the fixture's own quick settings, so that grown-ups' accounts
    // and the game's service are tested under the same ones.
    static service::GuardianSite::Settings quickGuardians() { return {quickSettings().accounts, true}; }

    // Leaves the origin, Sec-Fetch-Site, content type and body unset. That is a plain GET, and
    // also the base for tests that forge a form and need to choose those parts one by one. Pages
    // are given without "/guardian", which is added here.
    SiteRequest requestOf(const Browser& browser, const std::string& method, const std::string& page) const {
        SiteRequest r;
        r.method = method;
        r.path = "/guardian" + page;
        r.host = kHost;
        r.cookie = browser.header();
        r.address = kAddress;
        return r;
    }
    // Keeps the cookies of a GET as well, because the forms for signing in and up are checked
    // against a cookie that has to be in the browser before the form is posted.
    SiteAnswer get(Browser& browser, const std::string& page) {
        const SiteAnswer answer = site.answer(requestOf(browser, "GET", page));
        browser.keep(answer);
        return answer;
    }
    // A form sent as a browser sends it from these pages: same origin, the page's form token.
    SiteAnswer post(Browser& browser, const std::string& page, Fields fields, const std::string& formToken) {
        SiteRequest r = requestOf(browser, "POST", page);
        r.origin = kOrigin;
        r.fetchSite = "same-origin";
        r.contentType = "application/x-www-form-urlencoded";
        // The field is sent even when the token is empty. A test that needs the field left out
        // altogether builds its request by hand, as FormsFromAnywhereButThesePagesAreRefused does.
        fields.emplace_back("form", formToken);
        r.body = encodeForm(fields);
        const SiteAnswer answer = site.answer(r);
        browser.keep(answer);
        return answer;
    }
    // Signs up from the sign-up page; the browser is then signed in.
    SiteAnswer signUp(Browser& browser, const std::string& name, const std::string& role = "parent") {
        // The page is fetched in a statement of its own before the post, since the post must carry
        // both the token on the page and the cookies that came with it.
        const std::string formToken = formTokenOf(get(browser, "/signup").body);
        return post(browser, "/signup", {{"name", name}, {"password", kPassword}, {"again", kPassword}, {"role", role}},
                    formToken);
    }
    SiteAnswer signIn(Browser& browser, const std::string& name, const std::string& password) {
        // Each attempt fetches the page again, so repeated wrong passwords are refused for the
        // password and not for a stale form token.
        const std::string formToken = formTokenOf(get(browser, "/signin").body);
        return post(browser, "/signin", {{"name", name}, {"password", password}}, formToken);
    }
    // Works only for a signed-in browser; otherwise the home page answers with a redirect and the
    // token is empty. Used as an argument of post, it is fetched before post builds its request,
    // so that request has the newest cookies.
    std::string homeToken(Browser& browser) { return formTokenOf(get(browser, "/").body); }
    // A class made from the home page; its page ("/class/ID").
    std::string makeClass(Browser& browser, const std::string& name) {
        // The Location is "/guardian/class/ID" and the helpers add "/guardian" themselves, so
        // those 9 characters are cut off. If the class was refused and there is no Location,
        // substr throws std::out_of_range on the empty text and the test stops here instead of
        // going on with a wrong page.
        return post(browser, "/classes", {{"name", name}}, homeToken(browser))
            .header("Location")
            .value_or("")
            .substr(std::string("/guardian").size());
    }
    // Three sessions of one child. The fixture's day is Friday 2027-01-01: the week began on
    // Monday 2026-12-28. The game started again on the 29th; level 2 was left for the menu and
    // won later. So: highest level 2; stars 3 (level 1's best) + 2; right 3 + 3 + 1 + 2 and
    // wrong 2 + 0 + 1 + 0; 300 + 120 + 80 + 60 seconds, the last three this week.
    void reportLunasWeek(const std::string& player) {
        // Each session starts and ends at the same moment, so the playing time on the pages can
        // come only from the level records and not from the dates.
        const auto sessionOf = [&](const std::string& dateEnd, std::vector<std::string> info) {
            Records::GameSessionData s;
            s.player_id = player;
            s.game_id = static_cast<int>(kGameId);
            s.game_info = std::move(info);
            s.date_start = dateEnd;
            s.date_end = dateEnd;
            s.user_agent = "test";
            return s;
        };
        Records::ReportSessionsData report;
        // The totals run on across sessions until they fall. From 300 to 120 seconds they fall, so
        // the 29th counts from zero: 120 seconds, then 200 - 120 = 80 with 4 - 3 = 1 right and 1 -
        // 0 = 1 wrong. The 31st goes on from there: 260 - 200 = 60 seconds, 6 - 4 = 2 right and 1
        // - 1 = 0 wrong.
        report.game_sessions = {
            sessionOf("2026-12-20 10:00:00", {levelRecord(1, 300, 3, 2, 1, false)}),
            sessionOf("2026-12-29 10:00:00", {levelRecord(1, 120, 3, 0, 3, false), levelRecord(2, 200, 4, 1, 0, true)}),
            sessionOf("2026-12-31 10:00:00", {levelRecord(2, 260, 6, 1, 2, false)}),
        };
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks then fail as well; the first failure reported is the one to read. ASSERT also
        // requires the helper to return void.
        ASSERT_EQ(postRead<Records::ReportSessionsResultData>("/game/reportsessions",
                                                              {{"game_sessions", JsonRecords::ToJson(report)}})
                      .s,
                  1000);
    }
    // The table's name is joined into the statement as it stands, so pass only names written in
    // the tests. COUNT(*) gives one row even for an empty table, which is why the value is
    // dereferenced without a check.
    std::int64_t count(const std::string& table) {
        return database->read([&](service::SqlTransaction& tx) {
            return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM " + table));
        });
    }

    // The order of these three members matters: they are constructed as declared, and the site's
    // constructor takes the pages and the families. Moving the site above them would hand it
    // objects that do not exist yet.
    service::GuardianPages pages{FS_SERVICE_PAGES_DIR};
    service::LevelFamilies families{FS_SERVICE_LEVELS_FILE};
    service::GuardianSite site{*database, clock, log, pages, families, quickGuardians()};
};

TEST_F(GuardianSiteTest, SignUpSignsInWithAStrictCookieWhoseTokenIsKeptOnlyAsAHash) {
    Browser browser;
    // Without a session the home page is a redirect, not an error. Later tests read a 303 from "/"
    // as "not signed in" and a 200 as "signed in".
    EXPECT_EQ(get(browser, "/").status, 303);
    // The spaces around the name are there on purpose: the last check of this test signs up the
    // bare name in small letters and expects it to be taken.
    const SiteAnswer made = signUp(browser, "  Ana Pérez ");
    ASSERT_EQ(made.status, 303) << made.body;
    EXPECT_EQ(made.header("Location"), "/guardian/");
    const std::string cookie = made.header("Set-Cookie").value_or("");
    // Browsers accept a cookie with the __Host- prefix only if it is Secure, has the path "/" and
    // names no domain, so the prefix and the attributes checked below belong together. The Max-Age
    // of 43200 seconds is 12 hours, the same span after which the site ends the session.
    EXPECT_TRUE(cookie.starts_with("__Host-fs-session=")) << cookie;
    for (const char* part : {"; Secure", "; HttpOnly", "; SameSite=Strict", "; Path=/", "; Max-Age=43200"})
        EXPECT_NE(cookie.find(part), std::string::npos) << part << " in " << cookie;

    const SiteAnswer home = get(browser, "/");
    EXPECT_EQ(home.status, 200);
    EXPECT_NE(home.body.find("Ana Pérez"), std::string::npos) << home.body;
    // With no-store a browser keeps no copy of a page that shows a child's data, for instance on a
    // shared computer after signing out.
    EXPECT_EQ(home.header("Cache-Control"), "no-store");

    const std::string sessionToken = browser.cookies.at("__Host-fs-session");
    const auto stored = database->read(
        [](service::SqlTransaction& tx) { return tx.run("SELECT token_hash, form_token FROM guardian_sessions"); });
    ASSERT_EQ(stored.size(), 1u);
    // The stored value must differ from the cookie, so a reader of the table cannot present it as
    // a session. The form token is stored as it is, because pages have to print it again on each
    // visit.
    EXPECT_NE(stored[0].text(0), sessionToken);
    EXPECT_EQ(stored[0].text(1), homeToken(browser));
    const auto hash =
        database->read([](service::SqlTransaction& tx) { return tx.run("SELECT password_hash, role FROM guardians"); });
    ASSERT_EQ(hash.size(), 1u);
    // The encoded form of an Argon2id hash starts with the algorithm's name, so this shows both
    // that the password is hashed and with what.
    EXPECT_TRUE(hash[0].text(0).starts_with("$argon2id$")) << hash[0].text(0);
    EXPECT_EQ(hash[0].text(1), "parent");

    // The same name, however written, is taken.
    Browser other;
    EXPECT_EQ(signUp(other, "ana pérez").status, 409);
}

TEST_F(GuardianSiteTest, ASignInRotatesTheTokenAndSessionsEndAtSignOutAndAfterTwelveHours) {
    Browser browser;
    ASSERT_EQ(signUp(browser, "Ana").status, 303);
    const std::string first = browser.cookies.at("__Host-fs-session");
    // The browser still has its first session when it signs in again. The site ends that one
    // instead of adding a second, so the count below is 1.
    ASSERT_EQ(signIn(browser, "ana", kPassword).status, 303);
    const std::string second = browser.cookies.at("__Host-fs-session");
    EXPECT_NE(first, second);
    // A separate browser holding the old token, since the first browser's cookie has already been
    // replaced by the new one.
    Browser stale{{{"__Host-fs-session", first}}};
    EXPECT_EQ(get(stale, "/").status, 303) << "the token before the sign-in still works";
    EXPECT_EQ(count("guardian_sessions"), 1);

    const SiteAnswer out = post(browser, "/signout", {}, homeToken(browser));
    EXPECT_EQ(out.status, 303);
    // Position 0 means the header begins with the cookie's name and an empty value, which
    // Browser::keep takes as removal.
    EXPECT_EQ(out.header("Set-Cookie").value_or("").find("__Host-fs-session=;"), 0u);
    // The signed-out browser has lost its cookie, so only a copy can show that the session is gone
    // on the site's side as well.
    Browser copied{{{"__Host-fs-session", second}}};
    EXPECT_EQ(get(copied, "/").status, 303) << "a copy of the cookie outlives the sign-out";
    EXPECT_EQ(count("guardian_sessions"), 0);

    ASSERT_EQ(signIn(browser, "Ana", kPassword).status, 303);
    // The limit is exact: at 43199 seconds the session is good and at 43200 it is over. The visit
    // in between also shows that using a session does not prolong it; the twelve hours run from
    // the sign-in.
    clock.advance(12 * 60 * 60 - 1);
    EXPECT_EQ(get(browser, "/").status, 200);
    clock.advance(1);
    EXPECT_EQ(get(browser, "/").status, 303);
}

TEST_F(GuardianSiteTest, FormsFromAnywhereButThesePagesAreRefused) {
    // The child exists and the forged forms carry the right login, so a refusal can come only from
    // the check on the form and not from a failed login.
    const std::string child = registerPlayer("luna");
    Browser browser;
    ASSERT_EQ(signUp(browser, "Ana").status, 303);
    const std::string formToken = homeToken(browser);
    Browser intruder;
    ASSERT_EQ(signUp(intruder, "Eve").status, 303);
    // A real token of a live session, but not of the session whose cookie is sent. It shows that a
    // token is compared with its own session and not just looked up among the valid ones.
    const std::string intrudersToken = homeToken(intruder);

    // The first four cases carry the right token and fail on where the form comes from; the other
    // four fail on the token. An empty fetchSite or origin stands for a header that was not sent,
    // so the plain HTTP case is judged by its origin alone and the short token by its token alone.
    const struct {
        const char* name;
        std::string fetchSite;
        std::string origin;
        std::optional<std::string> formToken;
    } cases[] = {
        {"another site, by Sec-Fetch-Site", "cross-site", kOrigin, formToken},
        {"a sibling site", "same-site", kOrigin, formToken},
        {"another origin", "same-origin", "https://evil.example", formToken},
        {"the origin over plain HTTP", "", "http://fractions.example", formToken},
        {"no form token", "same-origin", kOrigin, std::nullopt},
        {"an empty form token", "same-origin", kOrigin, ""},
        {"a token one character short", "", "", formToken.substr(1)},
        {"another session's token", "same-origin", kOrigin, intrudersToken},
    };
    for (const auto& c : cases) {
        SiteRequest r = requestOf(browser, "POST", "/link");
        r.fetchSite = c.fetchSite;
        r.origin = c.origin;
        r.contentType = "application/x-www-form-urlencoded";
        Fields fields{{"us", "luna"}, {"ps", "sesamo42"}};
        // A missing field and an empty one are different inputs, so nullopt leaves the field out
        // while "" sends it without content.
        if (c.formToken) fields.emplace_back("form", *c.formToken);
        r.body = encodeForm(fields);
        EXPECT_EQ(site.answer(r).status, 403) << c.name;
    }
    // The status alone would not show whether the child was linked before the refusal, so the
    // table is checked too.
    EXPECT_EQ(count("guardian_children"), 0);

    // Sign-in and sign-up forms carry the token of their own cookie; a forged one signs nobody in.
    Browser stranger;
    // This browser has never opened the sign-in page, so there is no form cookie to compare the
    // token with. The login itself is right, yet it is refused.
    EXPECT_EQ(post(stranger, "/signin", {{"name", "Ana"}, {"password", kPassword}}, "00").status, 403);
    // The cookie and the token have the same length and kind of characters and differ only in
    // content, so the refusal below is for the mismatch and not for the shape of the token.
    stranger.cookies["__Host-fs-form"] = std::string(64, 'a');
    EXPECT_EQ(post(stranger, "/signin", {{"name", "Ana"}, {"password", kPassword}}, std::string(64, 'b')).status, 403);
    EXPECT_FALSE(stranger.cookies.contains("__Host-fs-session"));

    // The browser's own form, without the headers an old browser does not send, is taken.
    SiteRequest plain = requestOf(browser, "POST", "/link");
    plain.contentType = "application/x-www-form-urlencoded";
    plain.body = encodeForm({{"us", "luna"}, {"ps", "sesamo42"}, {"form", formToken}});
    EXPECT_EQ(site.answer(plain).status, 303);
    EXPECT_EQ(count("guardian_children"), 1);
    EXPECT_NE(get(browser, "/").body.find("luna"), std::string::npos);
    // The log gives the reason for a refusal but must not hold the token, which would let a reader
    // of the log make a form that the site takes.
    EXPECT_TRUE(logged("guardian form refused: from another site"));
    EXPECT_FALSE(logged(formToken));
}

TEST_F(GuardianSiteTest, WrongPasswordsLockTheAccountAsChildrensLoginsDo) {
    Browser browser;
    ASSERT_EQ(signUp(browser, "Ana").status, 303);
    Browser attacker;
    // The five wrong passwords are each answered with 401, the fifth included. The sixth attempt
    // has the right password and still gets 429, so a lock is reported whatever the password is.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn(attacker, "Ana", "wrong password").status, 401) << i;
    EXPECT_EQ(signIn(attacker, "Ana", kPassword).status, 429);
    EXPECT_FALSE(attacker.cookies.contains("__Host-fs-session"));
    EXPECT_TRUE(logged("locked"));
    // The lockout is the account's, not the browser's; it ends after 15 minutes.
    Browser fresh;
    EXPECT_EQ(signIn(fresh, "Ana", kPassword).status, 429);
    // One second past the fifteen minutes, so the test does not depend on which side the exact
    // limit falls.
    clock.advance(15 * 60 + 1);
    EXPECT_EQ(signIn(fresh, "Ana", kPassword).status, 303);
    for (const std::string& line : logSnapshot()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

TEST_F(GuardianSiteTest, AChildIsLinkedByTheirOwnLoginOnceAndShownEscaped) {
    // The name is markup so that the home page shows whether names are escaped. It is an ordinary
    // name for the login, which must accept it as typed.
    registerPlayer("<b>Luna</b>", "sesamo42");
    const std::string other = registerPlayer("sol", "sesamo42");
    Browser browser;
    ASSERT_EQ(signUp(browser, "Ana", "teacher").status, 303);
    const std::string formToken = homeToken(browser);

    // A password's capitals count, while a name's do not, as the link with "<B>luna</B>" further
    // down shows. A wrong password and an unknown name both get 401, so the page does not tell
    // which names exist.
    EXPECT_EQ(post(browser, "/link", {{"us", "<b>Luna</b>"}, {"ps", "Sesamo42"}}, formToken).status, 401);
    EXPECT_EQ(post(browser, "/link", {{"us", "nadie"}, {"ps", "sesamo42"}}, formToken).status, 401);
    EXPECT_EQ(count("guardian_children"), 0);
    EXPECT_EQ(post(browser, "/link", {{"us", " <B>luna</B>"}, {"ps", "sesamo42"}}, formToken).status, 303);
    // Linking the same child again is answered like the first time but adds no row, so a form sent
    // twice does no harm.
    EXPECT_EQ(post(browser, "/link", {{"us", "<b>Luna</b>"}, {"ps", "sesamo42"}}, formToken).status, 303);
    EXPECT_EQ(count("guardian_children"), 1);
    const std::string home = get(browser, "/").body;
    EXPECT_NE(home.find("&lt;b&gt;Luna&lt;/b&gt;"), std::string::npos) << home;
    EXPECT_EQ(home.find("<b>Luna"), std::string::npos);

    // Asks the accounts directly, past the pages, since the role and the exact list of children
    // are easier to check there than in the markup.
    const auto ana = site.accounts().signIn("Ana", kPassword, kAddress).guardian;
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->role, service::GuardianAccounts::Role::Teacher);
    ASSERT_EQ(site.accounts().children(ana->id).size(), 1u);
    // The game's protocol has player ids as text and the accounts use numbers, hence the
    // conversion. The child "sol" exists but was not linked, so being registered is not enough to
    // be followed.
    EXPECT_FALSE(site.accounts().follows(ana->id, std::stoll(other)));

    // Guessing a child's password from the page locks the child's account as the game's login does.
    for (int i = 0; i < 5; ++i) post(browser, "/link", {{"us", "sol"}, {"ps", "guess"}}, formToken);
    // The right password no longer helps after five guesses. The game's own login then reports the
    // same child as blocked, so both ways in count towards one lock and the page gives no extra
    // guesses.
    EXPECT_EQ(post(browser, "/link", {{"us", "sol"}, {"ps", "sesamo42"}}, formToken).status, 429);
    EXPECT_EQ(login("sol", "sesamo42").s, static_cast<int>(Records::EUserSessionResult::BlockedUser));
}

TEST_F(GuardianSiteTest, ATeachersClassTableShowsEachChildsFiguresFromTheStoredSessions) {
    const std::string luna = registerPlayer("luna");
    registerPlayer("sol");
    registerPlayer("mar");
    reportLunasWeek(luna);

    Browser teacher;
    ASSERT_EQ(signUp(teacher, "Profe Rosa", "teacher").status, 303);
    const SiteAnswer made = post(teacher, "/classes", {{"name", "4º B"}}, homeToken(teacher));
    ASSERT_EQ(made.status, 303) << made.body;
    const std::string classPage = made.header("Location").value_or("").substr(std::string("/guardian").size());
    ASSERT_TRUE(classPage.starts_with("/class/")) << classPage;
    // The same class name with other spaces and capitals is refused with 400, whereas a grown-up's
    // name already taken gets 409.
    EXPECT_EQ(post(teacher, "/classes", {{"name", " 4º b "}}, homeToken(teacher)).status, 400);
    // "sol" is added before "luna", so the order of the table checked below can only come from
    // sorting by name and not from the order of adding.
    for (const char* child : {"sol", "luna"})
        EXPECT_EQ(post(teacher, classPage + "/add", {{"us", child}, {"ps", "sesamo42"}}, homeToken(teacher)).status,
                  303);
    EXPECT_EQ(post(teacher, classPage + "/add", {{"us", "mar"}, {"ps", "wrong"}}, homeToken(teacher)).status, 401);

    const std::string table = get(teacher, classPage).body;
    // In name order, with the figures of reportLunasWeek.
    const auto lunaRow = table.find("<a href=\"/guardian/child/" + luna + "\">luna</a>");
    ASSERT_NE(lunaRow, std::string::npos) << table;
    // Cut at the end of the row, so that the figures found are this child's and not those of a row
    // further down.
    const std::string row = table.substr(lunaRow, table.find("</tr>", lunaRow) - lunaRow);
    // Highest level, stars, right, wrong and this week's time. The time is 120 + 80 + 60 = 260
    // seconds, that is 4 minutes 20, shown in whole minutes as 0:04; the 300 seconds of the 20th
    // lie before the week. The other figures count all sessions.
    EXPECT_NE(row.find("<td>2</td><td>5</td><td>9</td><td>3</td><td>0:04</td>"), std::string::npos) << row;
    // A child without sessions still has a row, filled with zeros.
    EXPECT_NE(table.find(">sol</a></th><td>0</td><td>0</td><td>0</td><td>0</td><td>0:00</td>"), std::string::npos)
        << table;
    EXPECT_LT(lunaRow, table.find(">sol</a>"));
    EXPECT_EQ(table.find(">mar</a>"), std::string::npos);
    EXPECT_NE(get(teacher, "/").body.find("4º B"), std::string::npos);

    // Another grown-up, even a teacher, finds no such class; a parent has none.
    Browser other;
    ASSERT_EQ(signUp(other, "Profe Eva", "teacher").status, 303);
    // A class of someone else gets 404, just as an id that is not a number does, so the answer
    // does not reveal that the class exists. A parent who tries to make a class gets 403 instead,
    // because there the role is what is refused.
    EXPECT_EQ(get(other, classPage).status, 404);
    EXPECT_EQ(post(other, classPage + "/add", {{"us", "mar"}, {"ps", "sesamo42"}}, homeToken(other)).status, 404);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Ana").status, 303);
    EXPECT_EQ(post(parent, "/classes", {{"name", "Casa"}}, homeToken(parent)).status, 403);
}

TEST_F(GuardianSiteTest, AChildsPageShowsTheFiguresOfTheStoredSessionsToTheirGuardiansOnly) {
    const std::string luna = registerPlayer("luna");
    reportLunasWeek(luna);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Ana").status, 303);
    ASSERT_EQ(post(parent, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);
    const SiteAnswer page = get(parent, "/child/" + luna);
    ASSERT_EQ(page.status, 200) << page.body;
    const std::string& body = page.body;
    // The time here covers all sessions, unlike the class table's week: 300 + 120 + 80 + 60 = 560
    // seconds, that is 9 minutes 20, shown as 0:09.
    for (const char* figure : {"\"figure-level\">2<", "\"figure-stars\">5<", "\"figure-right\">9<",
                               "\"figure-wrong\">3<", "\"figure-time\">0:09<"})
        EXPECT_NE(body.find(figure), std::string::npos) << figure;

    // Each chart is an image with its title, its bars labelled with their values.
    const auto chart = [&](const std::string& id) {
        // A missing chart is reported here by its id and then returned as empty text, so the
        // checks that follow fail as well instead of searching from npos.
        const auto at = body.find("aria-labelledby=\"" + id + "-title\"");
        EXPECT_NE(at, std::string::npos) << id;
        return at == std::string::npos ? std::string() : body.substr(at, body.find("</svg>", at) - at);
    };
    const auto values = [](const std::string& svg) {
        std::vector<std::string> out;
        // Each bar's label is the text between the end of the tag with class "value" and the next
        // "<". The labels come out in the order of the page, so the comparisons below also fix the
        // order of the bars.
        for (auto at = svg.find("class=\"value\""); at != std::string::npos; at = svg.find("class=\"value\"", at + 1)) {
            const auto start = svg.find('>', at) + 1;
            out.push_back(svg.substr(start, svg.find('<', start) - start));
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    // Level 1: right 3 + 3, wrong 2 + 0; level 2: right 1 + 2, wrong 1 + 0. Level 1 plays halves to
    // eighths, level 2 thirds and sixths (assets/levels.json).
    EXPECT_EQ(values(chart("per-level")), (Texts{"6", "2", "3", "1"}));
    EXPECT_EQ(values(chart("per-family")), (Texts{"6", "2", "3", "1"}));
    EXPECT_NE(chart("per-family").find(">Thirds, sixths<"), std::string::npos);
    // The highest level on each day played: the 20th, the 29th and the 31st. Days without a
    // session have no bar. The chart of days below has the same three: 300, 200 and 60 seconds.
    EXPECT_EQ(values(chart("levels")), (Texts{"1", "2", "2"}));
    EXPECT_EQ(values(chart("days")), (Texts{"0:05", "0:03", "0:01"}));
    EXPECT_NE(chart("days").find(">12-29<"), std::string::npos);
    // The wrong orders' bars are filled with a pattern, so they can be told from the right ones
    // without relying on colour.
    EXPECT_NE(chart("per-level").find("url(#per-level-p1)"), std::string::npos) << "wrong orders are not hatched";
    // Each chart's values again as a table out of sight, in their machine-readable form too.
    const auto table = [&](const std::string& id) {
        const auto at = body.find("<table class=\"visually-hidden\" id=\"" + id + "-data\">");
        EXPECT_NE(at, std::string::npos) << id;
        return at == std::string::npos ? std::string() : body.substr(at, body.find("</table>", at) - at);
    };
    // The text is what a person reads and the value attribute the exact figure: "0:03" stands for
    // 200 seconds, 120 + 80 on the 29th.
    const struct {
        const char* chart;
        const char* line;
    } lines[] = {
        {"days",
         "<tr><th scope=\"row\"><data value=\"2026-12-29\">12-29</data></th>"
         "<td><data value=\"200\">0:03</data></td></tr>"},
        {"levels", "<caption>Highest level reached each day</caption>"},
        {"per-level", "<th scope=\"col\">Right</th><th scope=\"col\">Wrong</th>"},
        {"per-level",
         "<tr><th scope=\"row\"><data value=\"2\">Level 2</data></th><td><data value=\"3\">3</data></td>"
         "<td><data value=\"1\">1</data></td></tr>"},
        {"per-family", "<tr><th scope=\"row\"><data value=\"sixths\">Thirds, sixths</data></th>"},
    };
    for (const auto& line : lines) EXPECT_NE(table(line.chart).find(line.line), std::string::npos) << line.line;

    // The sessions newest first.
    const auto newest = body.find("<td>2026-12-31 10:00:00</td>");
    ASSERT_NE(newest, std::string::npos);
    EXPECT_LT(newest, body.find("<td>2026-12-20 10:00:00</td>"));
    // One row for the whole session of the 29th, though it has two level records: levels 1 to 2,
    // right 3 + 1 = 4, wrong 0 + 1 = 1 and 200 seconds.
    EXPECT_NE(body.find("<td>2026-12-29 10:00:00</td><td>1–2</td><td>4</td><td>1</td><td>0:03</td>"), std::string::npos)
        << body;

    Browser other;
    ASSERT_EQ(signUp(other, "Eve").status, 303);
    // A child who is not followed and an id that does not exist get the same 404, so ids cannot be
    // tried out to find children.
    EXPECT_EQ(get(other, "/child/" + luna).status, 404);
    EXPECT_EQ(get(parent, "/child/1234567890").status, 404);
}

TEST_F(GuardianSiteTest, AGuardianDownloadsAChildsRecordsAndErasesThemAfterConfirming) {
    const std::string luna = registerPlayer("Luna");
    reportLunasWeek(luna);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Ana", "teacher").status, 303);
    // The child is linked and also put in a class, so that the erasure has rows to remove in both
    // tables. Making a class needs the teacher role given above.
    ASSERT_EQ(post(parent, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);
    const std::string classPage = makeClass(parent, "4º B");
    ASSERT_EQ(post(parent, classPage + "/add", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);

    const SiteAnswer csv = get(parent, "/child/" + luna + "/export.csv");
    ASSERT_EQ(csv.status, 200);
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    EXPECT_EQ(csv.header("Content-Disposition"), "attachment; filename=\"fraction-shake-" + luna + ".csv\"");
    // One line per level record, oldest first and ended by CRLF, with the level's own figures and
    // not the running totals. The level left for the menu has 80 seconds and an empty stars field,
    // which keeps "not finished" apart from a number of stars.
    EXPECT_EQ(csv.body,
              "session_start,session_end,level,right_orders,wrong_orders,seconds,stars\r\n"
              "2026-12-20 10:00:00,2026-12-20 10:00:00,1,3,2,300,1\r\n"
              "2026-12-29 10:00:00,2026-12-29 10:00:00,1,3,0,120,3\r\n"
              "2026-12-29 10:00:00,2026-12-29 10:00:00,2,1,1,80,\r\n"
              "2026-12-31 10:00:00,2026-12-31 10:00:00,2,2,0,60,2\r\n");
    const SiteAnswer json = get(parent, "/child/" + luna + "/export.json");
    ASSERT_EQ(json.status, 200);
    EXPECT_TRUE(json.contentType.starts_with("application/json"));
    EXPECT_NE(json.body.find("Luna"), std::string::npos);
    // The export has the child's records but not the password's hash.
    EXPECT_EQ(json.body.find("$argon2id$"), std::string::npos);

    Browser other;
    ASSERT_EQ(signUp(other, "Eve").status, 303);
    for (const char* what : {"/export.csv", "/export.json", "/erase"})
        EXPECT_EQ(get(other, "/child/" + luna + what).status, 404) << what;
    EXPECT_EQ(post(other, "/child/" + luna + "/erase", {{"confirm", "Luna"}}, homeToken(other)).status, 404);

    // The erasure asks for the child's name first; a click alone erases nothing.
    const SiteAnswer confirm = get(parent, "/child/" + luna + "/erase");
    ASSERT_EQ(confirm.status, 200);
    EXPECT_NE(confirm.body.find("name=\"confirm\""), std::string::npos);
    // The form token is right in both attempts, so the 400 is for the confirmation: first missing,
    // then the name of another child.
    EXPECT_EQ(post(parent, "/child/" + luna + "/erase", {}, homeToken(parent)).status, 400);
    EXPECT_EQ(post(parent, "/child/" + luna + "/erase", {{"confirm", "Sol"}}, homeToken(parent)).status, 400);
    EXPECT_EQ(count("players"), 1);
    // The typed name is compared without outer spaces and capitals, so " luna " confirms "Luna".
    const SiteAnswer erased = post(parent, "/child/" + luna + "/erase", {{"confirm", " luna "}}, homeToken(parent));
    EXPECT_EQ(erased.status, 200) << erased.body;
    // The test has one child only, so each table must be empty. Any row left would be a trace of
    // the erased child.
    for (const char* table : {"players", "sessions", "level_results", "guardian_children", "class_members"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(get(parent, "/child/" + luna).status, 404);
    EXPECT_EQ(get(parent, "/child/" + luna + "/export.csv").status, 404);
    // The game's login answers this way for a name it no longer knows, so the child's account
    // itself is gone and not only its link to the grown-up.
    EXPECT_EQ(login("Luna", "sesamo42").s, static_cast<int>(Records::EUserSessionResult::NotEnoughData));
    EXPECT_TRUE(logged("player " + luna + " erased by guardian"));
}

TEST_F(GuardianSiteTest, ATeacherRemovesChildrenFromTheirOwnClassesAndDeletesThemAfterConfirmingTheChildrenStay) {
    const std::string luna = registerPlayer("Luna");
    const std::string sol = registerPlayer("Sol");
    Browser teacher;
    ASSERT_EQ(signUp(teacher, "Ana", "teacher").status, 303);
    const std::string classPage = makeClass(teacher, "4º B");
    for (const char* child : {"luna", "sol"})
        ASSERT_EQ(post(teacher, classPage + "/add", {{"us", child}, {"ps", "sesamo42"}}, homeToken(teacher)).status,
                  303);
    Browser other;
    ASSERT_EQ(signUp(other, "Eve", "teacher").status, 303);
    // This teacher follows the child by a link of their own. The refusals below are therefore
    // about who owns the class and not about an unknown child.
    ASSERT_EQ(post(other, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(other)).status, 303);

    // Another teacher, even one who follows the child, neither removes nor deletes.
    EXPECT_EQ(post(other, classPage + "/remove", {{"child", luna}}, homeToken(other)).status, 404);
    EXPECT_EQ(post(other, classPage + "/erase", {{"confirm", "4º B"}}, homeToken(other)).status, 404);
    EXPECT_EQ(count("class_members"), 2);
    // No id, an id with a letter after the digits and a well-formed id that is not in the class:
    // each gets 404 and changes nothing.
    for (const std::string& child : {std::string(""), std::string("12x"), std::string("999")})
        EXPECT_EQ(post(teacher, classPage + "/remove", {{"child", child}}, homeToken(teacher)).status, 404) << child;
    EXPECT_EQ(post(teacher, classPage + "/remove", {{"child", luna}}, "").status, 403);

    const std::string table = get(teacher, classPage).body;
    EXPECT_NE(table.find("action=\"/guardian" + classPage + "/remove\""), std::string::npos) << table;
    EXPECT_NE(table.find("name=\"child\" value=\"" + luna + "\""), std::string::npos);
    // Uses the token printed on the class's own page, as a click on its button would, and not one
    // fetched from the home page.
    EXPECT_EQ(post(teacher, classPage + "/remove", {{"child", luna}}, formTokenOf(table)).status, 303);
    const std::string after = get(teacher, classPage).body;
    EXPECT_EQ(after.find(">Luna<"), std::string::npos);
    EXPECT_NE(after.find(">Sol<"), std::string::npos);
    // The child has already left the class, so a second removal finds nothing and answers 404.
    EXPECT_EQ(post(teacher, classPage + "/remove", {{"child", luna}}, homeToken(teacher)).status, 404);

    // Deleting asks for the class's name first, on a page of its own; a click alone deletes nothing.
    EXPECT_NE(after.find("href=\"/guardian" + classPage + "/erase\""), std::string::npos) << after;
    EXPECT_EQ(get(other, classPage + "/erase").status, 404);
    const SiteAnswer confirm = get(teacher, classPage + "/erase");
    ASSERT_EQ(confirm.status, 200);
    EXPECT_NE(confirm.body.find("action=\"/guardian" + classPage + "/erase\""), std::string::npos) << confirm.body;
    EXPECT_NE(confirm.body.find("name=\"confirm\""), std::string::npos);
    EXPECT_EQ(post(teacher, classPage + "/erase", {{"confirm", "4º B"}}, "").status, 403);
    for (const char* typed : {"", "4º A"}) {
        // The same token serves for each attempt: a refused form does not use it up, and the
        // deletion below succeeds with it.
        const SiteAnswer refused = post(teacher, classPage + "/erase", {{"confirm", typed}}, formTokenOf(confirm.body));
        EXPECT_EQ(refused.status, 400) << typed;
        EXPECT_NE(refused.body.find("role=\"alert\""), std::string::npos) << typed;
    }
    EXPECT_EQ(count("classes"), 1);
    const SiteAnswer deleted = post(teacher, classPage + "/erase", {{"confirm", " 4º b "}}, formTokenOf(confirm.body));
    EXPECT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_NE(deleted.body.find("role=\"status\""), std::string::npos);
    EXPECT_EQ(get(teacher, classPage).status, 404);
    EXPECT_EQ(get(teacher, classPage + "/erase").status, 404);
    EXPECT_EQ(count("classes"), 0);
    EXPECT_EQ(count("class_members"), 0);
    // Deleting the class removes the class and its memberships only. Three links stay: adding a
    // child to a class also makes the teacher follow them, and neither the removal of one child
    // nor the deletion undoes that.
    EXPECT_EQ(count("players"), 2);
    EXPECT_EQ(count("guardian_children"), 3);  // Ana's two, Eve's one
    EXPECT_EQ(get(teacher, "/child/" + sol).status, 200);
}

TEST_F(GuardianSiteTest, AGuardianUnlinksOnlyTheirOwnChildAndTheChildLeavesTheirClasses) {
    const std::string luna = registerPlayer("Luna");
    Browser teacher;
    ASSERT_EQ(signUp(teacher, "Ana", "teacher").status, 303);
    const std::string classPage = makeClass(teacher, "4º B");
    // There is no separate link here. Adding the child to the class is enough for the teacher to
    // open the child's page below and unlink the child there.
    ASSERT_EQ(post(teacher, classPage + "/add", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(teacher)).status, 303);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Eve").status, 303);
    // The child exists but this parent does not follow them yet, so there is nothing of theirs to
    // unlink.
    EXPECT_EQ(post(parent, "/child/" + luna + "/unlink", {}, homeToken(parent)).status, 404);
    ASSERT_EQ(post(parent, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);

    const std::string childPage = get(teacher, "/child/" + luna).body;
    EXPECT_NE(childPage.find("action=\"/guardian/child/" + luna + "/unlink\""), std::string::npos);
    EXPECT_EQ(post(teacher, "/child/" + luna + "/unlink", {}, formTokenOf(childPage)).status, 303);
    EXPECT_EQ(get(teacher, "/child/" + luna).status, 404);
    // Unlinking also takes the child out of the teacher's class, or the class table would go on
    // showing a child the teacher may no longer see. The class itself stays, now empty.
    EXPECT_EQ(count("class_members"), 0);
    EXPECT_EQ(get(teacher, classPage).status, 200);
    EXPECT_EQ(post(teacher, "/child/" + luna + "/unlink", {}, homeToken(teacher)).status, 404);
    // The parent still follows the child, whose account stays.
    EXPECT_EQ(get(parent, "/child/" + luna).status, 200);
    EXPECT_EQ(login("Luna", "sesamo42").s, static_cast<int>(Records::EUserSessionResult::Ok));
}

TEST_F(GuardianSiteTest, AGrownUpDeletesTheirOwnAccountAfterConfirmingTheChildrenStay) {
    const std::string luna = registerPlayer("Luna");
    Browser teacher;
    ASSERT_EQ(signUp(teacher, "Ana", "teacher").status, 303);
    ASSERT_EQ(post(teacher, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(teacher)).status, 303);
    const std::string classPage = makeClass(teacher, "4º B");
    ASSERT_EQ(post(teacher, classPage + "/add", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(teacher)).status, 303);
    Browser secondBrowser;
    // A sign-in from a second browser adds a session next to the first, unlike one in the same
    // browser, which replaces it. The deletion has to end both.
    ASSERT_EQ(signIn(secondBrowser, "Ana", kPassword).status, 303);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Eve").status, 303);
    ASSERT_EQ(post(parent, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);

    // From another site, without the form token, or without the name typed again: nothing goes.
    SiteRequest forged = requestOf(teacher, "POST", "/account/erase");
    forged.origin = "https://evil.example";
    forged.contentType = "application/x-www-form-urlencoded";
    forged.body = encodeForm({{"confirm", "Ana"}, {"form", homeToken(teacher)}});
    EXPECT_EQ(site.answer(forged).status, 403);
    // Eve's token is valid for her own session, but the cookie sent is Ana's.
    EXPECT_EQ(post(teacher, "/account/erase", {{"confirm", "Ana"}}, homeToken(parent)).status, 403);
    const SiteAnswer confirm = get(teacher, "/account/erase");
    ASSERT_EQ(confirm.status, 200);
    EXPECT_NE(confirm.body.find("name=\"confirm\""), std::string::npos);
    EXPECT_EQ(post(teacher, "/account/erase", {}, formTokenOf(confirm.body)).status, 400);
    // "Eve" is the name of an existing account but not of the one signed in, so it does not
    // confirm anything here.
    EXPECT_EQ(post(teacher, "/account/erase", {{"confirm", "Eve"}}, formTokenOf(confirm.body)).status, 400);
    EXPECT_EQ(count("guardians"), 2);

    const SiteAnswer erased = post(teacher, "/account/erase", {{"confirm", " ana "}}, formTokenOf(confirm.body));
    EXPECT_EQ(erased.status, 200) << erased.body;
    // The answer takes the cookie back from this browser. The second browser keeps its own, and
    // the redirect it gets below shows that the session behind it has ended.
    EXPECT_FALSE(teacher.cookies.contains("__Host-fs-session"));
    EXPECT_EQ(count("guardians"), 1);
    EXPECT_EQ(count("guardian_sessions"), 1);  // Eve's only: the second browser is signed out too
    EXPECT_EQ(count("classes"), 0);
    EXPECT_EQ(count("class_members"), 0);
    // The link that remains is Eve's. Ana's link, class and membership go with her account, while
    // the child's account stays.
    EXPECT_EQ(count("guardian_children"), 1);
    EXPECT_EQ(count("players"), 1);
    EXPECT_EQ(get(secondBrowser, "/").status, 303);
    EXPECT_EQ(signIn(secondBrowser, "Ana", kPassword).status, 401);
    EXPECT_EQ(get(parent, "/child/" + luna).status, 200);
    EXPECT_TRUE(logged("erased"));
}

TEST_F(GuardianSiteTest, TheCsvQuotesTheClientsTextsAndNeverStartsAFormula) {
    const std::string luna = registerPlayer("luna");
    Records::ReportSessionsData report;
    Records::GameSessionData session;
    session.player_id = luna;
    session.game_id = static_cast<int>(kGameId);
    session.game_info = {levelRecord(1, 60, 3, 0, 3, false)};
    // The dates of a session are text from the client and are stored as sent, so a report can
    // carry anything here. A spreadsheet would run a cell that begins with "=" as a formula.
    session.date_start = "=HYPERLINK(\"http://evil.example\")";
    session.date_end = "2026-12-31 10:00:00";
    session.user_agent = "test";
    report.game_sessions = {session};
    ASSERT_EQ(postRead<Records::ReportSessionsResultData>("/game/reportsessions",
                                                          {{"game_sessions", JsonRecords::ToJson(report)}})
                  .s,
              1000);
    Browser parent;
    ASSERT_EQ(signUp(parent, "Ana").status, 303);
    ASSERT_EQ(post(parent, "/link", {{"us", "luna"}, {"ps", "sesamo42"}}, homeToken(parent)).status, 303);
    const std::string csv = get(parent, "/child/" + luna + "/export.csv").body;
    // The apostrophe in front makes the cell plain text, and since the field contains quotation
    // marks it is put in quotes with each inner one doubled. The search begins with the line break
    // after the headings, so the field must be the first of its line; the ordinary date after it
    // stays unquoted.
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"http://evil.example\"\")\",2026-12-31 10:00:00,1,3,0,60,3\r\n"),
              std::string::npos)
        << csv;
}

TEST_F(GuardianSiteTest, GuardianAddReadsThePasswordFromStandardInput) {
    std::ostringstream out;
    std::ostringstream err;
    // Runs the program's command line in process against the test's database. The two output
    // streams are shared by the runs and never emptied, so a text found in them may come from an
    // earlier run; only the exit code belongs to one run.
    const auto run = [&](std::vector<std::string> arguments, const std::string& input) {
        std::istringstream in(input);
        arguments.insert(arguments.end(), {"--db", databaseAddress});
        return service::ServiceProgram::run(arguments, in, out, err);
    };
    // A refused password or a name already taken ends with 1, and a command that lacks its name
    // with 2.
    EXPECT_EQ(run({"guardian", "add", "Profe Rosa", "--teacher"}, "short\n"), 1);
    EXPECT_NE(err.str().find("characters at least"), std::string::npos) << err.str();
    // The line ending is not part of the password, with or without the carriage return: the
    // sign-in below works with the bare kPassword.
    ASSERT_EQ(run({"guardian", "add", "Profe Rosa", "--teacher"}, std::string(kPassword) + "\r\n"), 0) << err.str();
    EXPECT_NE(out.str().find("(teacher) made"), std::string::npos) << out.str();
    EXPECT_EQ(run({"guardian", "add", "profe rosa"}, std::string(kPassword) + "\n"), 1);
    EXPECT_EQ(run({"guardian", "add"}, ""), 2);

    Browser browser;
    EXPECT_EQ(signIn(browser, "Profe Rosa", kPassword).status, 303);
    EXPECT_EQ(get(browser, "/").status, 200);
}

TEST_F(GuardianSiteTest, UnknownPagesAndUnreadableFormsAreRefused) {
    Browser browser;
    // Before signing in, a page that does not exist is answered like one that does, with a
    // redirect to the sign-in. Only a signed-in grown-up gets the 404.
    EXPECT_EQ(get(browser, "/admin").header("Location"), "/guardian/signin");
    ASSERT_EQ(signUp(browser, "Ana").status, 303);
    EXPECT_EQ(get(browser, "/admin").status, 404);
    EXPECT_EQ(get(browser, "/class/12x").status, 404);
    // The style sheet and the icon must come with their exact types, since a browser may refuse a
    // style sheet sent as anything else.
    EXPECT_EQ(get(browser, "/style.css").contentType, "text/css; charset=utf-8");
    EXPECT_EQ(get(browser, "/icon.svg").contentType, "image/svg+xml");
    SiteRequest r = requestOf(browser, "POST", "/signin");
    r.contentType = "application/x-www-form-urlencoded";
    // "%zz" is not a valid percent escape. The request also lacks a form token, which alone would
    // mean 403, so the 400 shows that the body is read before the token is checked.
    r.body = "name=%zz";
    EXPECT_EQ(site.answer(r).status, 400);
    r.contentType = "application/json";
    r.body = "{}";
    EXPECT_EQ(site.answer(r).status, 400);
}

}  // namespace
