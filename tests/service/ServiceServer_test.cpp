// The service on the network: HTTPS with the development certificate, the public site, the
// body caps, the request log and the stop that finishes what is in flight.

#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "service/DevCertificate.hpp"
#include "service/ServiceServer.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;
using service::ServiceServer;

// Starts ServiceServer inside the test process on loopback ports the system picks, and speaks to
// it with real HTTP and HTTPS clients. The fixture makes the certificate files, starts a server on
// them and hands out clients that trust them, so a test begins with a running service. The tests
// then look at statuses, body caps, log lines and the refusal of unencrypted listening. For the
// stop, a database with a gate holds one request inside the service while stop() runs on another
// thread.
ServiceServer::Settings settingsFor(const std::filesystem::path& certificates) {
    ServiceServer::Settings settings;
    settings.api = {"127.0.0.1", 0};
    settings.publicSite = ServiceServer::Endpoint{"127.0.0.1", 0};
    settings.certificate = certificates / service::DevCertificate::kCertificateFile;
    settings.key = certificates / service::DevCertificate::kKeyFile;
    return settings;
}

// Returns the folder so that a member's initializer can make the files and keep their path in one
// step.
std::filesystem::path madeCertificates(const std::filesystem::path& folder) {
    service::DevCertificate::make(folder);
    return folder;
}

class ServiceServerTest : public ServiceFixture {
protected:
    // A new client, and so a new connection, at each call. The long timeouts keep a slow machine
    // from failing a test that sends megabytes.
    std::unique_ptr<httplib::SSLClient> client() {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server->apiPort());
        c->set_ca_cert_path(caFile().c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(std::chrono::seconds(60));
        c->set_write_timeout(std::chrono::seconds(60));
        return c;
    }
    httplib::Headers withToken() const { return {{service::CompanionService::kTokenHeader, token}}; }
    std::string caFile() const { return (certificates / service::DevCertificate::kCertificateFile).string(); }

    // Members are initialized in the order they are declared: the files have to exist before the
    // server below is built from them. Destruction runs the other way, so the server goes before
    // the companion and log of the base class that it was given.
    std::filesystem::path certificates = madeCertificates(folder.path() / "certificates");
    std::unique_ptr<ServiceServer> server = std::make_unique<ServiceServer>(companion, log, settingsFor(certificates));
};

TEST_F(ServiceServerTest, ServesTheProtocolOverHttpsToAClientThatTrustsTheDevelopmentCertificate) {
    EXPECT_TRUE(server->secure());
    auto c = client();
    const auto health = c->Get("/healthz");
    // A result without a response converts to false, and reading through it is undefined, so it is
    // asserted before its status is read.
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    const auto terms = c->Get("/wsmobile/v1/catalog/terms", withToken());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->status, 200);
    // The protocol's own s travels in the body and is separate from the HTTP status: here 400
    // inside a 200.
    EXPECT_EQ(JsonRecords::FromJson<Records::TermsData>(terms->body)->s, 400);
    EXPECT_EQ(c->Get("/wsmobile/v1/catalog/terms")->status, 401);

    // Without the certificate among its authorities a client refuses the service.
    httplib::SSLClient stranger("127.0.0.1", server->apiPort());
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path("/nonexistent");
    // A refused certificate shows as a result without a response, not as an HTTP status.
    EXPECT_FALSE(stranger.Get("/healthz"));
}

TEST_F(ServiceServerTest, ThePublicSiteAnswersOverPlainHttpWithoutAToken) {
    httplib::Client site("127.0.0.1", server->publicPort());
    const auto page = site.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Fraction Shake"), std::string::npos);
    EXPECT_EQ(site.Get("/healthz")->body, "ok\n");
    // The token is sent along so that the 404 can only come from the path, not from a missing
    // token.
    EXPECT_EQ(site.Get("/wsmobile/v1/catalog/terms", withToken())->status, 404);  // the protocol is not here
}

TEST_F(ServiceServerTest, AReportFarOverEightKilobytesIsTakenAndOneOverItsCapIsRefused) {
    const std::string luna = registerPlayer("luna");
    Records::ReportSessionsData data;
    for (int i = 0; i < 400; ++i) {
        Records::GameSessionData s;
        s.player_id = luna;
        s.game_id = static_cast<int>(kGameId);
        // 10 + i % 50 stays within 10 to 59, always a valid two-digit second. Sessions 0 and 50
        // share the end 00:00:10, but the number at the end of game_info still tells them apart.
        s.date_end = "2027-01-01 00:00:" + std::to_string(10 + i % 50);
        s.game_info = {std::string(4000, 'x') + std::to_string(i)};
        data.game_sessions.push_back(s);
    }
    const std::string body = encodeForm({{"game_sessions", JsonRecords::ToJson(data)}});
    // 400 sessions of more than 4000 bytes make over 1.6 million, above the 1,048,576 checked
    // here; the check keeps the test meaningful if the data is changed.
    ASSERT_GT(body.size(), 1u << 20);
    auto c = client();
    const auto taken =
        c->Post("/wsmobile/v1/game/reportsessions", withToken(), body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(taken) << httplib::to_string(taken.error());
    EXPECT_EQ(taken->status, 200);
    const auto result = JsonRecords::FromJson<Records::ReportSessionsResultData>(taken->body);
    EXPECT_EQ(result->s, 1000);
    EXPECT_EQ(result->processed, 400);

    const std::string tooLarge(service::CompanionService::kReportBodyLimit + 1, 'a');
    // Refused requests go out on clients of their own, so whatever a refusal does to its
    // connection cannot disturb c, which is used again at the end.
    const auto refused =
        client()->Post("/wsmobile/v1/game/reportsessions", withToken(), tooLarge, "application/x-www-form-urlencoded");
    ASSERT_TRUE(refused) << httplib::to_string(refused.error());
    EXPECT_EQ(refused->status, 413);
    // Other requests take far less.
    const auto login = client()->Post("/wsmobile/v1/user/session", withToken(),
                                      "us=luna&ps=" + std::string(service::CompanionService::kFormBodyLimit, 'p'),
                                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    // The cap counts the whole body: "us=luna&ps=" adds 11 bytes to a password that alone fills
    // the limit.
    EXPECT_EQ(login->status, 413);
    const auto anonymous =
        client()->Post("/wsmobile/v1/game/reportsessions", "game_sessions=%7B%7D", "application/x-www-form-urlencoded");
    ASSERT_TRUE(anonymous);
    // The body is a small encoded {}, so the missing token is the only ground for refusal.
    EXPECT_EQ(anonymous->status, 401);
    EXPECT_EQ(c->Get("/healthz")->status, 200);
}

TEST_F(ServiceServerTest, LogsOneLinePerRequestWithoutBodiesQueriesPasswordsOrTokens) {
    registerPlayer("luna.secreta", "contrasena-secreta");
    // Registering may log lines too, so the two requests are counted from here.
    const auto before = logSnapshot().size();
    auto c = client();
    // The query carries a secret different from the body's, so a leak shows which of the two was
    // logged.
    c->Post("/wsmobile/v1/user/session?ps=consulta-secreta", withToken(), "us=luna.secreta&ps=contrasena-secreta",
            "application/x-www-form-urlencoded");
    c->Get("/wsmobile/v1/catalog/question", withToken());
    const auto lines = logSnapshot();
    // The snapshot is taken without waiting, so a request's line has to be in the log by the time
    // its answer is read.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_NE(lines[before].find("POST /wsmobile/v1/user/session 200 s=200"), std::string::npos) << lines[before];
    EXPECT_NE(lines[before + 1].find("GET /wsmobile/v1/catalog/question 200 s=400"), std::string::npos);
    // Goes over the whole log, the lines from before the two requests included.
    for (const auto& line : lines)
        for (const std::string& secret :
             {std::string("contrasena-secreta"), std::string("consulta-secreta"), std::string("luna.secreta"), token})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST(ServiceServerSettings, ServesPlainHttpOnlyWhenAskedAndOnlyOnALoopbackAddress) {
    EXPECT_TRUE(ServiceServer::isLoopback("127.0.0.1"));
    EXPECT_TRUE(ServiceServer::isLoopback("127.9.8.7"));
    EXPECT_TRUE(ServiceServer::isLoopback("::1"));
    EXPECT_TRUE(ServiceServer::isLoopback("localhost"));
    for (const char* host : {"0.0.0.0", "192.168.1.5", "::", "128.0.0.1", "example.com"})
        EXPECT_FALSE(ServiceServer::isLoopback(host)) << host;
}

// Has the companion and log of ServiceFixture without the HTTPS server that ServiceServerTest
// starts for each test.
class PlainServiceServerTest : public ServiceFixture {};

TEST_F(PlainServiceServerTest, RefusesPlainHttpAwayFromLoopbackAndWithoutBeingAsked) {
    ServiceServer::Settings settings;
    settings.api = {"0.0.0.0", 0};
    settings.publicSite.reset();
    EXPECT_THROW(ServiceServer(companion, log, settings), std::runtime_error);  // no certificate
    settings.plainHttp = true;
    EXPECT_THROW(ServiceServer(companion, log, settings), std::runtime_error);
    settings.api.host = "127.0.0.1";
    ServiceServer plain(companion, log, settings);
    EXPECT_FALSE(plain.secure());
    httplib::Client c("127.0.0.1", plain.apiPort());
    EXPECT_EQ(c.Get("/wsmobile/v1/catalog/terms", {{service::CompanionService::kTokenHeader, token}})->status, 200);
}

// A database whose transactions wait at a gate the test opens.
class GatedDatabase : public service::Database {
public:
    // Keeps a reference, so the inner database must outlive this one.
    explicit GatedDatabase(service::Database& inner) : inner_(inner) {}
    std::string_view dialect() const override { return inner_.dialect(); }
    // Counts itself as waiting, wakes waitForOne and blocks until the gate is open. The lock is
    // released before the inner transaction runs, so the gate can be moved and other transactions
    // can pass meanwhile.
    void transact(Access access, const std::function<void(service::SqlTransaction&)>& work) override {
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            // With the gate open this returns without giving up the lock, so a transaction that
            // passes straight through is not seen as waiting.
            changed_.wait(lock, [&] { return open_; });
            --waiting_;
        }
        inner_.transact(access, work);
    }
    // True once a transaction stands at the gate; false after 60 seconds, so a request that never
    // arrives fails the test instead of hanging it.
    bool waitForOne() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return waiting_ > 0; });
    }
    // Transactions and waitForOne share one condition variable, so all are woken and each checks
    // its own condition again.
    void setOpen(bool open) {
        const std::lock_guard lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }

private:
    service::Database& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    // Open at first, so setting up a service on this database does not block.
    bool open_ = true;
};

TEST_F(ServiceServerTest, StopLetsTheRequestsInFlightFinish) {
    GatedDatabase gated(*database);
    service::CompanionService slow(gated, content, clock, log, quickSettings());
    const std::string slowToken = slow.tokens().add(kGameId);
    // Closed only after the token is stored: add() goes through the same gate and would block this
    // thread, the one that has to open it.
    gated.setOpen(false);

    ServiceServer::Settings settings = settingsFor(certificates);
    settings.publicSite.reset();
    ServiceServer slowServer(slow, log, settings);
    auto answered = std::async(std::launch::async, [&] {
        httplib::SSLClient c("127.0.0.1", slowServer.apiPort());
        c.set_ca_cert_path(caFile().c_str());
        c.enable_server_certificate_verification(true);
        c.set_read_timeout(std::chrono::seconds(60));
        const auto r = c.Get("/wsmobile/v1/catalog/terms", {{service::CompanionService::kTokenHeader, slowToken}});
        // -1 stands for no answer at all, so a request cut off by the stop fails the comparison
        // with 200.
        return r ? r->status : -1;
    });
    // stop() may start only once the request is held inside the service; otherwise it could finish
    // first and leave nothing in flight.
    ASSERT_TRUE(gated.waitForOne());
    auto stopped = std::async(std::launch::async, [&] { slowServer.stop(); });
    // A wait of zero only asks whether stop() has returned; with the request still held it must
    // not have.
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // Has to come before both get() calls, which wait for threads that the closed gate holds up.
    gated.setOpen(true);
    EXPECT_EQ(answered.get(), 200);
    stopped.get();
    httplib::SSLClient late("127.0.0.1", slowServer.apiPort());
    // Verification is off, so a failure here means that nothing answers, not that the certificate
    // was refused.
    late.enable_server_certificate_verification(false);
    EXPECT_FALSE(late.Get("/healthz"));
}

TEST_F(ServiceServerTest, AStopRightAfterTheStartEndsTheListening) {
    // As a SIGTERM at once after the start, before the listening threads have had their turn.
    for (int round = 0; round < 20; ++round) {
        // The new server is built before the assignment destroys the old one, so two exist for a
        // moment; ports picked by the system keep them from colliding. Twenty rounds give the
        // threads' timing a chance to vary.
        server = std::make_unique<ServiceServer>(companion, log, settingsFor(certificates));
        const int port = server->publicPort();
        server->stop();
        httplib::Client site("127.0.0.1", port);
        // The public site speaks plain HTTP, so no certificate can be behind the failure: the port
        // no longer answers.
        EXPECT_FALSE(site.Get("/healthz")) << round;
    }
}

}  // namespace
