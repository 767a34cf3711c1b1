// The operator's commands of companion-service.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "service/ServiceProgram.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

// Runs the operator's commands inside the test process and checks their exit status, their two
// output streams and what they did to the database. run() points a command at the fixture's own
// database, so its effect shows through the companion object and through direct counts. The tests
// expect 0 for success, 1 when the named token or player is not there and 2 for a command line
// that cannot be read. The certificate and command line tests call ServiceProgram::run directly,
// as they need no database added.
class ServiceProgramTest : public ServiceFixture {
protected:
    // Clears both streams first, so a check sees the last command only; text needed after a
    // further command has to be copied before it, as the token test does.
    int run(std::vector<std::string> arguments) {
        out.str({});
        err.str({});
        arguments.push_back("--db");
        arguments.push_back(databaseAddress);
        return service::ServiceProgram::run(arguments, out, err);
    }
    // The table's name is joined into the SQL as it stands, so pass literals only. COUNT(*) gives
    // a row even for an empty table, which is why the value is read without a check.
    std::int64_t count(const std::string& table) {
        return database->read([&](service::SqlTransaction& tx) {
            return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM " + table));
        });
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ServiceProgramTest, TokenAddPrintsANewTokenOnceAndItIsLive) {
    ASSERT_EQ(run({"token", "add", "31"}), 0) << err.str();
    const std::string printed = out.str();
    // 40 characters of token and the newline.
    ASSERT_EQ(printed.size(), 41u) << printed;
    const std::string issued = printed.substr(0, 40);
    EXPECT_EQ(companion.tokens().gameOf(issued), 31);
    EXPECT_NE(err.str().find("cannot be shown again"), std::string::npos);
    ASSERT_EQ(run({"token", "list"}), 0);
    // The list shows a token by its first 8 characters, which are also what revoke takes.
    EXPECT_NE(out.str().find(issued.substr(0, 8) + "  game 31"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(issued), std::string::npos);
    ASSERT_EQ(run({"token", "revoke", issued.substr(0, 8)}), 0);
    EXPECT_EQ(companion.tokens().gameOf(issued), std::nullopt);
    // The token is already revoked, so the same prefix now finds nothing to revoke.
    EXPECT_EQ(run({"token", "revoke", issued.substr(0, 8)}), 1);
}

TEST_F(ServiceProgramTest, PlayerExportShowsAllThatIsKeptAndDeleteErasesItAll) {
    const std::string id = registerPlayer("luna", "sesamo42", "3", "Luna", "9");
    const std::string other = registerPlayer("sol");
    Records::GameSessionData session;
    session.player_id = id;
    session.game_id = static_cast<int>(kGameId);
    // One string that itself holds a JSON array: the empty object yields no level result, the
    // second entry yields one. That is why one finished level is expected in the export below.
    session.game_info = {"[{}, {\"NivelMaximoSesion\":1,\"EstrellasNivel\":3,\"BackToMenu\":false}]"};
    session.game_data = "{\"BestScore\":60,\"SelectedLanguage\":\"Spanish\"}";
    session.date_end = "2027-01-01 10:00:00";
    Records::ReportSessionsData report;
    report.game_sessions = {session};
    // push_back and the list above took copies, so the reports of the two players differ in
    // player_id alone.
    session.player_id = other;
    report.game_sessions.push_back(session);
    ASSERT_EQ(postRead<Records::ReportSessionsResultData>("/game/reportsessions",
                                                          {{"game_sessions", JsonRecords::ToJson(report)}})
                  .processed,
              2);

    ASSERT_EQ(run({"player", "export", id}), 0) << err.str();
    const boost::json::value exported = boost::json::parse(out.str());
    const auto& account = exported.at("account");
    EXPECT_EQ(account.at("username").as_string(), "luna");
    EXPECT_EQ(account.at("age").as_int64(), 9);
    EXPECT_EQ(account.at("privacy_notice_accepted").as_string(), "2027-01-01T00:00:00Z");
    const auto& sessions = exported.at("game_sessions").as_array();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].at("game_data").as_string(), session.game_data);
    EXPECT_EQ(sessions[0].at("game_info").as_array()[0].as_string(), session.game_info[0]);
    EXPECT_EQ(exported.at("levels_finished").as_array().size(), 1u);
    // The start of an encoded Argon2 password hash: the export must not carry it.
    EXPECT_EQ(out.str().find("$argon2id"), std::string::npos);

    ASSERT_EQ(run({"player", "delete", id}), 0) << err.str();
    EXPECT_EQ(run({"player", "export", id}), 1);
    EXPECT_NE(err.str().find("no player " + id), std::string::npos);
    EXPECT_EQ(run({"player", "delete", id}), 1);
    // Two players were registered with one session each; what is left belongs to the second, so
    // the deletion took no more than its own player's rows.
    EXPECT_EQ(count("players"), 1);
    EXPECT_EQ(count("sessions"), 1);  // the other player's
    EXPECT_EQ(count("level_results"), 1);
    EXPECT_EQ(login("luna", "sesamo42").s, 203);
}

TEST_F(ServiceProgramTest, DevCertMakesACertificateAndAKeyOnlyItsOwnerReads) {
    const auto dir = folder.path() / "cert";
    ASSERT_EQ(service::ServiceProgram::run({"dev-cert", dir.string()}, out, err), 0) << err.str();
    struct stat key {};
    ASSERT_EQ(::stat((dir / "key.pem").c_str(), &key), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write, and group and others
    // do nothing.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_TRUE(std::filesystem::exists(dir / "cert.pem"));
}

TEST_F(ServiceProgramTest, AMalformedCommandLineIsRefusedWithoutTouchingAnything) {
    // Each line breaks one rule: "luna" is a name where an ID belongs, 99999 is above the highest
    // port, 65535, and a pool of 0 connections could serve nobody.
    const std::vector<std::vector<std::string>> lines = {
        {"player", "delete", "luna"},
        {"player", "export"},
        {"token"},
        {"token", "add", "12", "13"},
        {"frobnicate"},
        {"--listen", "nohost"},
        {"--listen", "h:99999"},
        {"--db"},
        {"--db-connections", "0"},
        {"--db-connections", "many"},
        {"dev-cert"},
        {"--bogus"},
    };
    for (const auto& line : lines) {
        out.str({});
        err.str({});
        EXPECT_EQ(service::ServiceProgram::run(line, out, err), 2) << line.front();
        EXPECT_NE(err.str().find("--help"), std::string::npos);
    }
    // Help that was asked for goes to out with status 0, while a refusal points to it on err with
    // status 2.
    EXPECT_EQ(service::ServiceProgram::run({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("player delete ID"), std::string::npos);
}

}  // namespace
