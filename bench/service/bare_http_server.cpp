// The floor the service is measured against: cpp-httplib alone, set up as the service sets up its
// protocol's server (the same library, ServiceServer::listenOn's thread pool, keep-alive and
// listen queue, the same cap of bodies and count of requests a connection, plain HTTP on loopback),
// reading each POST's body through the content reader as the service does and answering it with
// a constant text. Prints "listening on 127.0.0.1:PORT"; SIGTERM stops it.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>

#include "service/CompanionService.hpp"
#include "service/ServiceServer.hpp"

int main() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1000);
    server.set_payload_max_length(service::CompanionService::kReportBodyLimit);
    server.Post(".*", [](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& content) {
        std::string body;
        content([&](const char* data, std::size_t size) {
            body.append(data, size);
            return true;
        });
        res.set_content(R"({"s":1000,"m":"ok"})", "application/json");
    });
    service::ServiceServer::Settings asTheService;
    asTheService.api.port = 0;  // any free one
    const int port = service::ServiceServer::listenOn(server, asTheService.api, asTheService.keepAliveSeconds);
    if (port <= 0) return 1;
    std::thread listening([&] { server.listen_after_bind(); });
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    listening.join();
    return 0;
}
