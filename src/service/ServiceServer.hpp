#pragma once
// The service on the network: the protocol over HTTPS (plain HTTP only when asked for, and
// only on a loopback address), and the public site over plain HTTP, which the client's
// connection check asks for before it reports. Both answer /healthz without a token.
//
// Report bodies are read through cpp-httplib's content reader, up to the report's cap: its
// ordinary handlers refuse form bodies over 8 KB. A body over its path's cap is answered 413
// before more of it is read. One log line per request, without its body, its query or its
// headers. stop() lets the requests in flight finish, however soon after the start it comes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "service/CompanionService.hpp"
#include "service/GuardianSite.hpp"
#include "service/ServiceLog.hpp"

namespace httplib {
class Server;
}

namespace service {

class ServiceServer {
public:
    struct Endpoint {
        std::string host;
        int port = 0;  // 0: any free port
    };

    struct Settings {
        Endpoint api{"127.0.0.1", 8443};
        std::filesystem::path certificate;  // PEM; with the key, the protocol is served over HTTPS
        std::filesystem::path key;
        bool plainHttp = false;
        std::optional<Endpoint> publicSite = Endpoint{"127.0.0.1", 8080};
        // How long an idle connection is kept for the client's next request; a stop waits for
        // the idle ones as long.
        int keepAliveSeconds = 5;
        // The grown-ups' pages under /guardian, served beside the protocol (over HTTPS, for their
        // cookies); none without.
        GuardianSite* guardianSite = nullptr;
    };

    // Listens on both at once. Throws std::runtime_error saying why it cannot.
    ServiceServer(CompanionService& service, ServiceLog& log, Settings settings);
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    int apiPort() const { return apiPort_; }
    int publicPort() const { return publicPort_; }
    bool secure() const { return secure_; }

    // Stops taking requests and returns once those in flight have been answered.
    void stop();

    static bool isLoopback(const std::string& host);

    // How both servers take and hold connections; the benchmarks set up their bare server by it
    // too. cpp-httplib gives a kept connection a worker thread of its own while it waits for the
    // next request, so there are kWorkers of them: an idle game's connection does not hold up
    // the next game's request. Answers go out at once (TCP_NODELAY), and the listen queue holds
    // a classroom connecting together. Binds `endpoint` and returns the port, or -1.
    static constexpr int kWorkers = 64;
    static int listenOn(httplib::Server& server, const Endpoint& endpoint, int keepAliveSeconds);

private:
    void serveProtocol(httplib::Server& server);
    void serveGuardians(httplib::Server& server, GuardianSite& site);
    void servePublicSite(httplib::Server& server);
    void logRequests(httplib::Server& server, const char* name);

    CompanionService& service_;
    ServiceLog& log_;
    bool secure_ = false;
    std::unique_ptr<httplib::Server> api_;
    std::unique_ptr<httplib::Server> site_;
    int apiPort_ = 0;
    int publicPort_ = 0;
    std::thread apiThread_;
    std::thread siteThread_;
};

}  // namespace service
