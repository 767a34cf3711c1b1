// The real client against companion-service as an operator runs it, through relays that fail the
// report where a test wants: the service killed with part of the report's body received or
// inside its handler, and the answer lost after the report was stored. Each time the client
// keeps its cache, and the next flush stores every session exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "host/Files.hpp"
#include "host/Http.hpp"
#include "service/Database.hpp"
#include "service/ServiceProgram.hpp"
#include "service/support/ClientFixture.hpp"
#include "service/support/CuttingProxy.hpp"
#include "service/support/ServiceFixture.hpp"
#include "service/support/ServiceOutput.hpp"
#include "support/PollUntil.hpp"
#include "support/StartedProgram.hpp"

namespace {

using namespace servicetest;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemSaveCache;

constexpr int kSessions = 40;
// Each session carries this much progress, so the report's body takes the service many reads.
constexpr std::size_t kProgressBytes = 24 * 1024;
// The service refuses the session of another game as it reads the report, before its
// transaction, and says so in its log: the sign that its handler holds the whole body.
constexpr const char* kOtherGameRefused = "is not the token's game";

// The database's write lock, held by the test: a transaction of the service waits behind it.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const std::string& file)
        : thread_([this, file] {
              service::Database::open(file)->write([this](service::SqlTransaction&) {
                  std::unique_lock lock(mutex_);
                  held_ = true;
                  changed_.notify_all();
                  changed_.wait(lock, [this] { return released_; });
              });
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~HeldWriteLock() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    std::thread thread_;
};

class ServiceFaults : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        std::ostringstream out, err;
        ASSERT_EQ(service::ServiceProgram::run({"dev-cert", certificates().string()}, out, err), 0) << err.str();
        std::ostringstream issued;
        ASSERT_EQ(service::ServiceProgram::run({"token", "add", std::to_string(kGameId), "--db", db()}, issued, err), 0)
            << err.str();
        ::setenv(ZemAppConfig::kTokenVariable, issued.str().substr(0, 40).c_str(), 1);
        app->gameID = static_cast<int>(kGameId);
    }

    std::filesystem::path certificates() const { return folder.path() / "cert"; }
    std::string db() const { return (folder.path() / "companion.sqlite").string(); }

    // companion-service on the test's database; the client reaches it through the relays, which
    // follow it when it starts again on other ports.
    void startService(bool secure) {
        std::vector<std::string> command{FS_COMPANION_SERVICE, "--db",           db(),
                                         "--content",          content.string(), "--listen",
                                         "127.0.0.1:0",        "--public",       "127.0.0.1:0"};
        const std::vector<std::string> protocol =
            secure ? std::vector<std::string>{"--cert", (certificates() / "cert.pem").string(), "--key",
                                              (certificates() / "key.pem").string()}
                   : std::vector<std::string>{"--plain-http"};
        command.insert(command.end(), protocol.begin(), protocol.end());
        running = std::make_unique<testsupport::StartedProgram>(command);
        ASSERT_TRUE(running->waitForLine("serving the protocol over")) << running->seen();
        const int apiPort = portAfter(running->seen(), secure ? "HTTPS on " : "plain HTTP on ");
        const int sitePort = portAfter(running->seen(), "public site on ");
        if (api) {
            api->retarget(apiPort);
            site->retarget(sitePort);
            return;
        }
        api = std::make_unique<CuttingProxy>(apiPort);
        site = std::make_unique<CuttingProxy>(sitePort);
        ZemAppConfig config;
        config.gameID = static_cast<int>(kGameId);
        config.serviceScheme = secure ? "https" : "http";
        config.developmentHost = config.productionHost = "127.0.0.1:" + std::to_string(api->port());
        config.connectionCheckHost = "127.0.0.1:" + std::to_string(site->port());
        config.caFile = (certificates() / "cert.pem").string();
        ZemAppConfig::SetCurrent(config);
    }

    // The player's sessions cached as the game caches them, and one of another game; the starts
    // of the player's, in order.
    std::vector<std::string> cacheSessions() {
        std::vector<std::string> starts;
        for (int i = 0; i <= kSessions; ++i) {
            ZemApp::GameSessionData session;
            session.player_id = ZemApp::playerData().id;
            session.game_id = static_cast<int>(i < kSessions ? kGameId : kGameId + 1);
            const std::string minute = (i < 10 ? "0" : "") + std::to_string(i);
            session.date_start = "2027-01-02 10:" + minute + ":00";
            session.date_end = "2027-01-02 10:" + minute + ":30";
            session.game_info = {"[{\"NivelMaximoSesion\":" + std::to_string(i % 5 + 1) +
                                 ",\"EstrellasNivel\":3,\"BackToMenu\":false}]"};
            session.game_data = "{\"BestScore\":" + std::to_string(60 * i) + ",\"Trail\":\"" +
                                std::string(kProgressBytes, static_cast<char>('a' + i % 26)) + "\"}";
            ZemSaveCache::SaveGameSession(session);
            if (i < kSessions) starts.push_back(session.date_start);
        }
        return starts;
    }

    // The start of every session the service stored, one entry per row, in order.
    std::vector<std::string> storedStarts() const {
        auto starts = service::Database::open(db())->read([](service::SqlTransaction& tx) {
            std::vector<std::string> found;
            for (const auto& row : tx.run("SELECT date_start FROM sessions", {})) found.push_back(row.text(0));
            return found;
        });
        std::sort(starts.begin(), starts.end());
        return starts;
    }

    bool cached() { return host().files().exists(ZemSaveCache::cacheFileName()); }

    std::filesystem::path content = copiedContent(folder.path() / "content");
    std::unique_ptr<testsupport::StartedProgram> running;
    std::unique_ptr<CuttingProxy> api;
    std::unique_ptr<CuttingProxy> site;
};

TEST_F(ServiceFaults, AnAnswerLostAfterTheStoreKeepsTheCacheAndTheResendStoresNothingTwice) {
    // A relay that reads no TLS cannot tell where an answer begins: the protocol goes in plain HTTP.
    ASSERT_NO_FATAL_FAILURE(startService(false));
    ASSERT_NO_FATAL_FAILURE(registerAndLogIn("mia", "sesamo42"));
    const std::vector<std::string> played = cacheSessions();

    // Every answer: libcurl sends a request again, once, on a fresh connection when a reused one
    // closes before its answer begins.
    api->dropAnswers();
    ASSERT_NO_FATAL_FAILURE(flush());
    ASSERT_GT(api->answersDropped(), 0u);
    EXPECT_TRUE(cached());
    EXPECT_EQ(ZemSaveCache::sessionsCache().game_sessions.size(), static_cast<std::size_t>(kSessions + 1));
    EXPECT_EQ(storedStarts(), played) << "the service stored the report before its answer was lost";

    api->relayAll();
    ASSERT_NO_FATAL_FAILURE(flush());
    EXPECT_FALSE(cached());
    EXPECT_EQ(storedStarts(), played);
}

enum class Cut { InTheBody, InTheHandler };

class ServiceKilledMidReport : public ServiceFaults, public ::testing::WithParamInterface<Cut> {};

TEST_P(ServiceKilledMidReport, TheCacheStaysAndTheServiceStartedAgainStoresEverySessionOnce) {
    ASSERT_NO_FATAL_FAILURE(startService(true));
    ASSERT_NO_FATAL_FAILURE(registerAndLogIn("mia", "sesamo42"));
    const std::vector<std::string> played = cacheSessions();

    std::optional<HeldWriteLock> lock;
    if (GetParam() == Cut::InTheHandler)
        lock.emplace(db());
    else
        api->holdAfter(256 * 1024);
    const std::size_t checksAnswered = site->relayedToClients();
    ZemSaveCache::FlushCache();
    // The frame that takes the connection check's answer sends the report. No frame may run
    // after it: a frame waits for the report's end, which the service never gives.
    ASSERT_TRUE(headless->advanceUntil([&] { return site->relayedToClients() > checksAnswered; }, 10.0f));
    if (GetParam() == Cut::InTheBody) {
        ASSERT_TRUE(testsupport::pollUntil(host().http(), [&] { return api->holding(); }));
        EXPECT_TRUE(running->kill());
    } else {
        std::atomic<bool> refusalLogged = false;
        std::thread watcher([&] { refusalLogged = running->waitForLine(kOtherGameRefused); });
        const bool inHandler = testsupport::pollUntil(host().http(), [&] { return refusalLogged.load(); });
        EXPECT_TRUE(running->kill());
        watcher.join();
        ASSERT_TRUE(inHandler) << running->seen();
    }
    ASSERT_TRUE(testsupport::pollUntil(host().http(), [&] { return host().http().idle(); }));
    headless->frame();  // the report's failure reaches the cache
    lock.reset();
    EXPECT_TRUE(cached());
    EXPECT_EQ(ZemSaveCache::sessionsCache().game_sessions.size(), static_cast<std::size_t>(kSessions + 1));
    EXPECT_TRUE(storedStarts().empty());

    api->relayAll();
    ASSERT_NO_FATAL_FAILURE(startService(true));
    ASSERT_NO_FATAL_FAILURE(flush());
    EXPECT_FALSE(cached()) << running->seen();
    EXPECT_EQ(storedStarts(), played);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ServiceKilledMidReport, ::testing::Values(Cut::InTheBody, Cut::InTheHandler),
                         [](const ::testing::TestParamInfo<Cut>& cut) {
                             return cut.param == Cut::InTheBody ? "InTheBody" : "InTheHandler";
                         });

}  // namespace
