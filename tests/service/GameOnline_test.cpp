// fraction-shake against companion-service, both programs as they are started: the demo
// registers its account over TLS, plays a whole game, and the next start reports its sessions.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "service/ServiceProgram.hpp"
#include "service/support/ServiceFixture.hpp"
#include "service/support/ServiceOutput.hpp"
#include "support/StartedProgram.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace servicetest;

// Prepares what both programs need, builds their command lines, and reads the results from outside
// them: the sessions left in the game's data folder and the rows in the service's database. A test
// starts the service first, because the game's command line is made from the ports in the
// service's output.
class GameOnline : public ::testing::Test {
protected:
    // Runs the service's own commands inside the test process, before any service is started. The
    // token goes into the same database that the service will open, and a failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        std::ostringstream out, err;
        ASSERT_EQ(service::ServiceProgram::run({"dev-cert", cert().string()}, out, err), 0) << err.str();
        std::ostringstream issued;
        ASSERT_EQ(service::ServiceProgram::run({"token", "add", "12", "--db", db()}, issued, err), 0) << err.str();
        // The first 40 characters of the output are the token, and what follows them is dropped.
        token = issued.str().substr(0, 40);
    }

    std::filesystem::path cert() const { return temp.path() / "cert"; }
    const std::string& db() const { return databaseAddress; }
    std::filesystem::path data() const { return temp.path() / "data"; }

    // Port 0 has the system pick a free port for each listener, so runs side by side do not
    // collide. The real numbers are known only from the service's output.
    std::vector<std::string> serviceCommand() const {
        return {FS_COMPANION_SERVICE,
                "--db",
                db(),
                "--content",
                copiedContent(temp.path() / "content").string(),
                "--listen",
                "127.0.0.1:0",
                "--public",
                "127.0.0.1:0",
                "--cert",
                (cert() / "cert.pem").string(),
                "--key",
                (cert() / "key.pem").string()};
    }

    // The game as tools/service.sh tells to start it, with the device's folders in the test's.
    std::vector<std::string> gameCommand(const std::string& serviceOutput, std::vector<std::string> arguments) const {
        // The output passed in must already hold both port lines, so call this only after waiting
        // for the service to be ready.
        const std::string root = temp.path().string();
        // Going through env sets the variables for the game alone and leaves the test's own
        // environment as it was. The service's certificate is also given as the CA file, which
        // lets the game verify the service.
        std::vector<std::string> command{
            "/usr/bin/env",
            "FRACTION_SHAKE_SERVICE=https://127.0.0.1:" + std::to_string(portAfter(serviceOutput, "HTTPS on ")),
            "FRACTION_SHAKE_SERVICE_SITE=http://127.0.0.1:" +
                std::to_string(portAfter(serviceOutput, "public site on ")),
            "FRACTION_SHAKE_CA_FILE=" + (cert() / "cert.pem").string(),
            "FRACTION_SHAKE_APP_TOKEN=" + token,
            "FRACTION_SHAKE_DEMO_ACCOUNT=sol:naranja-27",
            "XDG_DATA_HOME=" + root + "/share",
            "XDG_CONFIG_HOME=" + root + "/config",
            FS_FRACTION_SHAKE,
            "--headless",
            "--demo",
            "--data-dir",
            data().string()};
        // The extra arguments come last, after the game's program and its fixed options, so they
        // reach the game and not env.
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }

    // The sessions cached on the device for the one player other than the default one.
    std::vector<Records::GameSessionData> cachedSessions() const {
        // Gives the sessions of the first cache file that parses, in no set order of files, and an
        // empty list when there is none. The data folder must exist, or the iterator throws.
        for (const auto& entry : std::filesystem::directory_iterator(data())) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("sessionsCache_") || name == "sessionsCache_0.db") continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            if (auto read = JsonRecords::FromJson<Records::ReportSessionsData>(text)) return read->game_sessions;
        }
        return {};
    }

    // The start of every session stored, one entry per row, in order.
    std::vector<std::string> storedSessionStarts() const {
        auto database = service::Database::open(db());
        auto starts = database->read([](service::SqlTransaction& tx) {
            std::vector<std::string> found;
            // A start that is null or not stored as text makes std::get throw, so a bad row cannot
            // pass unnoticed.
            for (const auto& row : tx.run("SELECT date_start FROM sessions", {}))
                found.push_back(std::get<std::string>(row.values.at(0)));
            return found;
        });
        // The query sets no order, so sorting here is what makes the list comparable with another
        // sorted one.
        std::sort(starts.begin(), starts.end());
        return starts;
    }

    // Must stay declared before the database address, whose initializer uses its path.
    testsupport::TempFolder temp{"game-online"};
    std::string databaseAddress = testDatabase(temp.path());
    std::string token;
};

TEST_F(GameOnline, TheDemoRegistersAndPlaysAWholeGameAndEverySessionIsStoredOnce) {
    testsupport::StartedProgram service(serviceCommand());
    // The ports are read from the service's output in the next step, so that output must have
    // arrived first.
    ASSERT_TRUE(service.waitForLine("serving the protocol over HTTPS")) << service.seen();

    testsupport::StartedProgram game(gameCommand(service.seen(), {}));
    EXPECT_EQ(game.exitStatus(), 0) << game.seen();
    EXPECT_NE(game.seen().find("Demo: registering sol."), std::string::npos) << game.seen();
    EXPECT_NE(game.seen().find("Demo: game over after"), std::string::npos) << game.seen();
    EXPECT_EQ(game.seen().find("naranja-27"), std::string::npos) << "the password is never shown";
    const auto played = cachedSessions();
    // Without this, a game that cached nothing would let the comparison below pass with two empty
    // lists.
    ASSERT_FALSE(played.empty()) << game.seen();
    std::vector<std::string> playedStarts;
    for (const auto& session : played) playedStarts.push_back(session.date_start);
    std::sort(playedStarts.begin(), playedStarts.end());

    // The next start, as the player remembered on the device, reports what the last one cached.
    testsupport::StartedProgram again(gameCommand(service.seen(), {"--quit-after", "45"}));
    EXPECT_EQ(again.exitStatus(), 0) << again.seen();
    // Comparing whole lists catches every kind of slip: a lost session makes the stored list
    // shorter, and one stored twice makes it longer.
    EXPECT_EQ(storedSessionStarts(), playedStarts) << service.seen();
    // The cache need not be empty, since the second run may have cached sessions of its own. It
    // must only hold none of the first run's.
    for (const auto& session : cachedSessions())
        EXPECT_EQ(std::count(playedStarts.begin(), playedStarts.end(), session.date_start), 0)
            << "reported, yet still cached: " << session.date_start;
    // A sanitizer's report in the output fails the test even when the program ended with status 0.
    for (const auto* run : {&game, &again}) EXPECT_EQ(run->seen().find("Sanitizer"), std::string::npos) << run->seen();
}

}  // namespace
