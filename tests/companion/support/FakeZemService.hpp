#pragma once
// A stand-in for the maker's companion web service on 127.0.0.1: every endpoint answers with a
// canned, readable answer unless a test overrides it, and every request is recorded.
//
//   testsupport::FakeZemService service;
//   service.useAsService();                        // the companion now talks to it
//   service.answerJson("/user/session", R"({"s":201,"m":"BLOCKED"})");
//   service.hold("/game/trophies");                // answers wait until release()
//   headless.tieNetwork(service.peer());           // its answers arrive between two frames
//
// Endpoints are named by their path below "/wsmobile/v1" ("/user/session"); the connection
// check, the public site, is kConnectionCheck ("/" of the site).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemAppConfig.hpp"
#include "support/TestHttpServer.hpp"

namespace testsupport {

class FakeZemService {
public:
    using Handler = TestHttpServer::Handler;

    static constexpr const char* kBasePath = "/wsmobile/v1";
    static constexpr const char* kConnectionCheck = "/";
    // What the canned answers hold, for tests to compare with.
    static constexpr const char* kPlayerId = "1234";
    static constexpr const char* kPlayerName = "luna";
    static constexpr const char* kPlayerServicePassword = "service-side-digest";
    static constexpr int kAppId = 7;
    // An application token of the right shape: without one the client sends nothing.
    static constexpr const char* kAppToken = "e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2";

    FakeZemService();
    ~FakeZemService();  // every held answer goes as the server stops
    FakeZemService(const FakeZemService&) = delete;
    FakeZemService& operator=(const FakeZemService&) = delete;

    std::string hostAndPort() const;  // "127.0.0.1:PORT"
    // Plain http, the development and production hosts and the public site all this service.
    Orvex::Framework::Managers::ZemAppConfig config() const;
    // The same where nothing listens (testsupport::closedPort()).
    static Orvex::Framework::Managers::ZemAppConfig unreachableConfig();
    void useAsService() const;  // ZemAppConfig::SetCurrent(config())

    // Every endpoint the client knows, each with its canned answer's JSON.
    static std::vector<std::string> endpoints();
    static std::string cannedJson(const std::string& path);

    // Overrides, each for one endpoint until replaced or restored.
    void answer(const std::string& path, Reply reply);
    void answer(const std::string& path, Handler handler);  // scripted; runs on a server thread
    void answerJson(const std::string& path, std::string json);
    void answerNotJson(const std::string& path);
    // A file the client downloads (a picture): `bytes` as the body, at url(path).
    void answerFile(const std::string& path, std::string bytes, std::string contentType = "image/png");
    std::string url(const std::string& path) const;  // the full address of an endpoint
    void dropConnection(const std::string& path);
    void restoreCanned(const std::string& path);
    // Time before the answer (on top of whatever the answer is): the tied host's virtual time.
    void delay(const std::string& path, std::chrono::milliseconds wait);
    // Answers of the endpoint wait until release(); waitUntilHeld tells a request has arrived.
    // A tied host has it there after one frame. Otherwise the client's transfers only move while
    // its host polls them, so wait in a loop of Http::poll() calls with a short timeout each.
    void hold(const std::string& path);
    void release(const std::string& path);
    bool waitUntilHeld(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // For HeadlessHost::tieNetwork.
    std::weak_ptr<host::headless::NetworkPeer> peer();

    std::vector<RecordedRequest> requests() const;  // all of them, in arrival order
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    std::optional<RecordedRequest> lastRequestTo(const std::string& path) const;

private:
    struct State;
    static std::string serverPath(const std::string& path);
    void ensureRoute(const std::string& path);

    std::shared_ptr<State> state_;  // shared with the handlers, which may outlive a release
    TestHttpServer server_;
};

}  // namespace testsupport
