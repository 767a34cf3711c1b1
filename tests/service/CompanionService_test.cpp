// The catalog, the app summary, the version check and the recommendations from the content;
// and what every request shares: the token, the form and the paths.

#include <gtest/gtest.h>

#include <string>

#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

// Sends requests to the service and checks the answers built from its content, along with the
// refusals that are shared between paths. The content is read as it stands at each request: a test
// that edits it sees the change in its next answer. Refusals come in two layers, an HTTP status
// for the token, path or method, and a code in the record's s field for what the form says. The
// tests that need other apps or store links call addStoreLinks first, as the content starts
// without them.
class RequestsTest : public ServiceFixture {
protected:
    // A second app of the maker's, and store links for ours.
    void addStoreLinks() {
        editContent([](boost::json::object& o) {
            auto& apps = o["apps"].as_array();
            auto& ours = apps[0].as_object();
            ours["googleplay"] = "https://play.example.com/fraction-shake";
            ours["android_version"] = "1.4.0";
            const boost::json::object base = ours;  // the list grows below: no reference into it
            // Starts from a copy of our app, so the fields not set here stay filled in, and then
            // replaces what tells the apps apart.
            const auto app = [&](const char* id, const char* googleplay, const char* appstore) {
                boost::json::object made = base;
                made["id"] = id;
                made["title"] = "Decimal Dash";
                made["icon"] = std::string("https://apps.example.com/") + id + "/icon.png";
                made["imagename"] = std::string("https://apps.example.com/") + id + "/banner.png";
                made["googleplay"] = googleplay;
                made["appstore"] = appstore;
                return made;
            };
            // One app has only a Google Play link and the other only an App Store link, so each
            // platform should see exactly one of them.
            apps.emplace_back(app("31", "https://play.example.com/decimal-dash", ""));
            apps.emplace_back(app("32", "", "https://apps.example.com/32"));
        });
    }
};

TEST_F(RequestsTest, CatalogAnswersTheContentsQuestionsTermsAndPrivacyNotice) {
    const auto questions = read<Records::SecurityCuestionData>(get("/catalog/question"));
    EXPECT_EQ(questions.s, 400);
    EXPECT_EQ(questions.m, "CATALOG_OK");
    ASSERT_EQ(questions.cat_question.size(), 4u);
    EXPECT_EQ(questions.cat_question[0].id, "1");
    EXPECT_EQ(questions.cat_question[0].status, "1");

    const auto terms = read<Records::TermsData>(get("/catalog/terms"));
    EXPECT_EQ(terms.s, 400);
    EXPECT_EQ(terms.terms.rfind("Condiciones de uso", 0), 0u);
    EXPECT_EQ(terms.terms_en.rfind("Terms of use", 0), 0u);
    EXPECT_EQ(terms.terms_fr.rfind("Conditions d'utilisation", 0), 0u);
    const auto privacy = read<Records::PrivacyData>(get("/catalog/privacy"));
    EXPECT_EQ(privacy.privacy.rfind("Aviso de privacidad", 0), 0u);
    EXPECT_EQ(privacy.privacy_en.rfind("Privacy notice", 0), 0u);
    EXPECT_EQ(privacy.privacy_fr.rfind("Avis de confidentialité", 0), 0u);

    // Index 1 is the question with the id "2", the one the registration below asks for.
    editContent([](boost::json::object& o) { o["questions"].as_array()[1].as_object()["status"] = "0"; });
    EXPECT_EQ(read<Records::SecurityCuestionData>(get("/catalog/question")).cat_question[1].status, "0");
    // A question out of use is no longer taken at registration.
    EXPECT_EQ(postRead<Records::UserRegistrationData>("/user/register", registrationOf("ana", "sesamo42", "2")).s, 303);
}

TEST_F(RequestsTest, AppInfoAnswersTheAppWithoutACode) {
    const auto answer = get("/appinfo/12/summary");
    // This record is the exception to the s and m pair, so the raw body is searched for the key; a
    // parsed record could not show that it was absent.
    EXPECT_EQ(answer.body.find("\"s\""), std::string::npos);
    const auto app = read<Records::AppData>(answer);
    EXPECT_EQ(app.id, "12");
    EXPECT_EQ(app.slug, "fraction-shake");
    // An unknown id, an empty one and one that is not wholly a number all answer 404, with no
    // record code involved.
    for (const char* missing : {"/appinfo/99/summary", "/appinfo//summary", "/appinfo/1x/summary"})
        EXPECT_EQ(get(missing).status, 404) << missing;
}

TEST_F(RequestsTest, VersionCheckTellsOfANewerVersionOnlyWithItsStoreLink) {
    // 1.3.9 is older than the 1.4.0 that addStoreLinks sets, so the first answer below depends on
    // the missing link alone.
    const Fields android{{"so", "android"}, {"game_id", "12"}, {"version", "1.3.9"}};
    auto answer = postRead<Records::GameVersionUpdateData>("/game/validate_version", android);
    EXPECT_EQ(answer.s, 600);
    EXPECT_EQ(answer.m, "No hay version nueva");  // the shipped content has no store links yet
    EXPECT_TRUE(answer.version.empty());

    addStoreLinks();
    answer = postRead<Records::GameVersionUpdateData>("/game/validate_version", android);
    EXPECT_EQ(answer.m, "NEW_VERSION");
    ASSERT_EQ(answer.version.size(), 1u);
    EXPECT_EQ(answer.version[0].googleplay, "https://play.example.com/fraction-shake");
    EXPECT_EQ(answer.version[0].android_version, "1.4.0");

    // Versions are compared part by part as numbers: "1.4" equals 1.4.0, and 1.10.0 is later
    // because 10 is more than 4, though as text it would sort before. An unreadable version and a
    // platform without a link count as nothing new and answer 600. A missing field, an unknown
    // platform or a game other than the token's answers 601.
    const struct {
        const char* name;
        Fields fields;
        int code;
        bool newer;
    } cases[] = {
        {"the latest itself", {{"so", "android"}, {"game_id", "12"}, {"version", "1.4"}}, 600, false},
        {"a later one", {{"so", "android"}, {"game_id", "12"}, {"version", "1.10.0"}}, 600, false},
        {"an unreadable version", {{"so", "android"}, {"game_id", "12"}, {"version", "beta"}}, 600, false},
        {"a platform without a link", {{"so", "ios"}, {"game_id", "12"}, {"version", "0.0.1"}}, 600, false},
        {"another game than the token's", {{"so", "android"}, {"game_id", "31"}, {"version", "1.0"}}, 601, false},
        {"no version", {{"so", "android"}, {"game_id", "12"}}, 601, false},
        {"a platform there is not", {{"so", "amiga"}, {"game_id", "12"}, {"version", "1.0"}}, 601, false},
    };
    for (const auto& c : cases) {
        const auto a = postRead<Records::GameVersionUpdateData>("/game/validate_version", c.fields);
        EXPECT_EQ(a.s, c.code) << c.name;
        EXPECT_EQ(!a.version.empty(), c.newer) << c.name;
    }
}

TEST_F(RequestsTest, RecommendationsListTheMakersOtherAppsWithALinkForThePlatform) {
    addStoreLinks();
    const auto android =
        postRead<Records::RecommendationsOnlineData>("/game/recomendations", {{"so", "android"}, {"game_id", "12"}});
    EXPECT_EQ(android.s, 700);
    // Our own app has a Google Play link too but must not be recommended to itself, and 32 is left
    // out for its empty link, so only 31 remains.
    ASSERT_EQ(android.list_recom.size(), 1u);
    EXPECT_EQ(android.list_recom[0].id, "31");
    EXPECT_EQ(android.list_recom[0].title, "Decimal Dash");
    EXPECT_EQ(android.list_recom[0].link_descarga, "https://play.example.com/decimal-dash");
    EXPECT_EQ(android.list_recom[0].imagename, "https://apps.example.com/31/banner.png");
    const auto ios =
        postRead<Records::RecommendationsOnlineData>("/game/recomendations", {{"so", "ios"}, {"game_id", "12"}});
    // Here 31 drops out, as its App Store link is empty.
    ASSERT_EQ(ios.list_recom.size(), 1u);
    EXPECT_EQ(ios.list_recom[0].id, "32");
    // Both the platform and the game are needed; leaving out either answers 701.
    EXPECT_EQ(postRead<Records::RecommendationsOnlineData>("/game/recomendations", {{"game_id", "12"}}).s, 701);
    EXPECT_EQ(postRead<Records::RecommendationsOnlineData>("/game/recomendations", {{"so", "ios"}}).s, 701);
}

TEST_F(RequestsTest, EveryRequestNeedsALiveTokenOfItsGame) {
    // The fixture sends whatever its token member holds, so the live one is kept here to be put
    // back after the loop overwrites it.
    const std::string live = token;
    // No token, one of the right length that was never given out, and the live one with its last
    // character cut off.
    for (const std::string& t : {std::string(), std::string(40, 'a'), live.substr(0, 39)}) {
        token = t;
        EXPECT_EQ(get("/catalog/terms").status, 401) << t;
        EXPECT_EQ(post("/user/session", {{"us", "luna"}, {"ps", "x"}}).status, 401) << t;
    }
    // This token is live, so the request passes the 401 check and is refused by the form's code
    // instead, because the form names game 12.
    token = companion.tokens().add(31);
    // Another game's token speaks for that game only.
    EXPECT_EQ(postRead<Records::TrophiesData>("/game/trophies", {{"game_id", "12"}, {"player_id", "1"}}).s, 601);
    // The live token works again at once: the refused requests have not harmed it.
    token = live;
    EXPECT_EQ(get("/catalog/terms").status, 200);
}

TEST_F(RequestsTest, ABodyThatIsNotAFormIsRefusedWithItsFamilysCode) {
    // The HTTP status is the same 400 for all ten paths, so the code in the body is what a game
    // can tell the families apart by.
    const struct {
        const char* path;
        int code;
    } families[] = {
        {"/user/session", 203},         {"/user/register", 303}, {"/user/recover/begin", 801},
        {"/user/recover/end", 805},     {"/user/reset", 901},    {"/game/validate_version", 601},
        {"/game/recomendations", 701},  {"/game/trophies", 601}, {"/game/loadgame", 601},
        {"/game/reportsessions", 1001},
    };
    // Each path gets three bodies: "%zz" is no hexadecimal escape, "%C3%28" decodes to bytes that
    // are not valid UTF-8, since 0x28 cannot follow 0xC3, and the third is sound JSON sent under a
    // type that is not a form's.
    for (const auto& f : families)
        for (const auto& [type, body] :
             {std::pair<std::string, std::string>{"application/x-www-form-urlencoded", "us=%zz"},
              {"application/x-www-form-urlencoded", "us=%C3%28"},
              {"application/json", "{\"us\":\"luna\"}"}}) {
            // Put together by hand so that the content type and the raw body reach the service
            // exactly as written.
            service::ServiceRequest r{
                "POST", std::string(service::CompanionService::kBasePath) + f.path, token, kAddress, type, body};
            const auto answer = companion.answer(r);
            EXPECT_EQ(answer.status, 400) << f.path << " " << body;
            // Only s is of interest, so one record type serves to read the answers of all the
            // families.
            EXPECT_EQ(JsonRecords::FromJson<Records::PasswordResetData>(answer.body)->s, f.code) << f.path;
        }
    EXPECT_TRUE(logged("not a well-formed form"));
}

TEST_F(RequestsTest, UnknownPathsAndMethodsAreRefused) {
    // A path nobody serves answers 404, while one that exists under the other method answers 405.
    EXPECT_EQ(get("/user/nothing").status, 404);
    EXPECT_EQ(get("/user/session").status, 405);  // a POST path asked with GET
    EXPECT_EQ(post("/catalog/terms", {}).status, 405);
    // The path is right except that kBasePath is missing in front, and it must not be found
    // without it.
    service::ServiceRequest outside{"GET", "/catalog/terms", token, kAddress, "", ""};
    EXPECT_EQ(companion.answer(outside).status, 404);
}

}  // namespace
