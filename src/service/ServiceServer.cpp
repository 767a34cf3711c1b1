/*
 * Puts the service on the network with one cpp-httplib server for the protocol and the guardians'
 * pages and, when set, a second for the public page. The constructor checks the settings,
 * registers handlers, binds the ports, then starts a listening thread for each server and waits
 * until they run. A posted protocol request passes the token check, then the body limit, then
 * service_.answer; a guardian request goes to its site whole. A note kept for each thread carries
 * start time and result to the log line. The service, the log and the site are held by reference
 * and must outlive this object.
 */
#include "service/ServiceServer.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace service {

namespace {

constexpr const char* kSitePage = R"(<!doctype html>
<html lang="en">
<meta charset="utf-8">
<title>Fraction Shake companion service</title>
<h1>Fraction Shake companion service</h1>
<p>This service keeps the accounts, game sessions and saved progress of the Fraction Shake game.
The game talks to it on its own; there is nothing to do here.</p>
</html>
)";

// What the log line of the request being answered on this thread needs from its handler.
struct RequestNote {
    std::chrono::steady_clock::time_point start;
    bool started = false;
    int result = 0;
};
// One thread carries a request from the pre-routing handler to the logger, so the note needs no
// lock and no key. It does outlive the request, which is why logRequests sets it at the start and
// clears it at the end.
thread_local RequestNote note;

// Besides filling the response it leaves the protocol's result in the note, since the logger sees
// only the HTTP response. Answers that do not come through here log no s= part.
void write(httplib::Response& res, const ServiceAnswer& answer) {
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
    note.result = answer.result;
}

// The request is answered before its body is read: the connection cannot be used again.
void refuseUnread(httplib::Response& res, int status, const char* text) {
    res.status = status;
    res.set_header("Connection", "close");
    res.set_content(text, "text/plain; charset=utf-8");
}

// The body is left empty: for a POST it has not been read yet, and the handler fills it in once
// the token has passed.
ServiceRequest requestOf(const httplib::Request& req) {
    ServiceRequest out;
    out.method = req.method;
    out.path = req.path;
    out.token = req.get_header_value(CompanionService::kTokenHeader);
    out.address = req.remote_addr;
    out.contentType = req.get_header_value("Content-Type");
    return out;
}

int bindTo(httplib::Server& server, const ServiceServer::Endpoint& endpoint, int keepAliveSeconds, const char* what) {
    const int port = ServiceServer::listenOn(server, endpoint, keepAliveSeconds);
    if (port <= 0)
        throw std::runtime_error(std::string("cannot listen for the ") + what + " on " + endpoint.host + ":" +
                                 std::to_string(endpoint.port));
    return port;
}

}  // namespace

bool ServiceServer::isLoopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

int ServiceServer::listenOn(httplib::Server& server, const Endpoint& endpoint, int keepAliveSeconds) {
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_keep_alive_timeout(keepAliveSeconds);
    // cpp-httplib writes an answer's head and body apart: with Nagle's algorithm the body would
    // wait for the client's delayed acknowledgement of the head, 40 ms on every kept connection.
    server.set_tcp_nodelay(true);
    // The library keeps its socket to itself, so the options callback notes the descriptor for the
    // second listen call below. The number is shared by pointer because the server keeps the
    // callback after this function has returned. Setting a callback replaces the library's own,
    // hence the explicit call to the default options.
    auto listening = std::make_shared<int>(-1);
    server.set_socket_options([listening](int socket) {
        httplib::default_socket_options(socket);
        *listening = socket;
    });
    const int port = endpoint.port == 0 ? server.bind_to_any_port(endpoint.host)
                                        : (server.bind_to_port(endpoint.host, endpoint.port) ? endpoint.port : -1);
    // The library listens with a queue of 5: connections past it are dropped or cut, and their
    // requests fail. Listening again only makes the queue longer.
    if (port > 0 && ::listen(*listening, SOMAXCONN) != 0) return -1;
    return port;
}

ServiceServer::ServiceServer(CompanionService& service, ServiceLog& log, Settings settings)
    : service_(service), log_(log) {
    // Either path alone already counts as asking for TLS, so a certificate without its key is
    // refused by name instead of falling back to plain HTTP. After these checks just two cases
    // remain: both paths and no plainHttp, or plainHttp with neither path on a loopback host.
    const bool haveTls = !settings.certificate.empty() || !settings.key.empty();
    if (haveTls && (settings.certificate.empty() || settings.key.empty()))
        throw std::runtime_error("HTTPS needs both a certificate and its key");
    if (haveTls && settings.plainHttp) throw std::runtime_error("plain HTTP or a certificate, not both");
    if (!haveTls && !settings.plainHttp) throw std::runtime_error("HTTPS needs a certificate and its key");
    if (settings.plainHttp && !isLoopback(settings.api.host))
        throw std::runtime_error("plain HTTP only on a loopback address, not on " + settings.api.host);
    if (haveTls) {
        auto secure = std::make_unique<httplib::SSLServer>(settings.certificate.c_str(), settings.key.c_str());
        if (!secure->is_valid())
            throw std::runtime_error("cannot use the certificate " + settings.certificate.string() + " with its key");
        api_ = std::move(secure);
        secure_ = true;
    } else {
        api_ = std::make_unique<httplib::Server>();
    }
    // Handlers go in before the listening threads start, because those threads read the handler
    // tables without a lock.
    serveProtocol(*api_);
    if (settings.guardianSite) serveGuardians(*api_, *settings.guardianSite);
    // Both ports are bound before either thread starts. If the second bind throws, no thread is
    // running yet, and the members can be destroyed without a join; a joinable std::thread
    // destroyed there would end the process.
    apiPort_ = bindTo(*api_, settings.api, settings.keepAliveSeconds, "protocol");
    if (settings.publicSite) {
        site_ = std::make_unique<httplib::Server>();
        servePublicSite(*site_);
        publicPort_ = bindTo(*site_, *settings.publicSite, settings.keepAliveSeconds, "public site");
    }
    apiThread_ = std::thread([this] { api_->listen_after_bind(); });
    if (site_) siteThread_ = std::thread([this] { site_->listen_after_bind(); });
    // cpp-httplib's stop finds nothing to stop in a server whose listening has not begun, which
    // then listens for ever: both are listening before anyone can stop them.
    for (const httplib::Server* server : {api_.get(), site_.get()})
        while (server && !server->is_running()) std::this_thread::yield();
    log_.write(std::string("serving the protocol over ") + (secure_ ? "HTTPS" : "plain HTTP") + " on " +
               settings.api.host + ":" + std::to_string(apiPort_) +
               (site_ ? " and the public site on " + settings.publicSite->host + ":" + std::to_string(publicPort_)
                      : std::string()));
}

ServiceServer::~ServiceServer() { stop(); }

// Both servers are told to stop before either is joined, so their waits overlap rather than add
// up. A second call is harmless, which the destructor relies on after an explicit stop: joined
// threads are no longer joinable.
void ServiceServer::stop() {
    if (api_) api_->stop();
    if (site_) site_->stop();
    // listen_after_bind returns once the worker threads have answered what they held.
    if (apiThread_.joinable()) apiThread_.join();
    if (siteThread_.joinable()) siteThread_.join();
}

void ServiceServer::serveProtocol(httplib::Server& server) {
    // This cap holds for the whole server and is the report's; paths with a smaller limit are held
    // to it by the handlers below, through bodyLimit.
    server.set_payload_max_length(CompanionService::kReportBodyLimit);
    server.set_keep_alive_max_count(1000);
    const std::string routes = std::string(CompanionService::kBasePath) + "/.*";
    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        const bool up = service_.healthy();
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "database unavailable\n", "text/plain");
    });
    server.Get(routes, [this](const httplib::Request& req, httplib::Response& res) {
        write(res, service_.answer(requestOf(req)));
    });
    // A client that asks first (libcurl does for large bodies) is refused before it sends one.
    server.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The guardians' pages share this server but carry no application token, so their requests
        // must pass before the token test or each of them that asks first would get 401.
        if (req.path.starts_with(GuardianSite::kBasePath)) return 100;
        if (!service_.gameOf(req.get_header_value(CompanionService::kTokenHeader))) return res.status = 401;
        if (req.get_header_value<std::uint64_t>("Content-Length") > CompanionService::bodyLimit(req.path))
            return res.status = 413;
        return 100;
    });
    server.Post(
        routes, [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
            ServiceRequest request = requestOf(req);
            // The token first: a body is read only for a game the service serves.
            const auto game = service_.gameOf(request.token);
            if (!game) return refuseUnread(res, 401, "A live application token is needed.");
            // A body over the cap is read to its end all the same (cpp-httplib skips one over the
            // report's cap), so the client reads the refusal rather than a connection cut short.
            const std::size_t limit = CompanionService::bodyLimit(request.path);
            const auto announced = req.get_header_value<std::uint64_t>("Content-Length");
            // Content-Length is only what the client announces, and a chunked body has none and
            // reads as 0, so the running total below is checked as well. The reserve is bounded,
            // because it is reached only when the announced size is within the limit.
            bool tooLarge = announced > limit;
            // Grown as it comes, a large body would be copied over and over.
            if (!tooLarge) request.body.reserve(announced);
            // Once set, tooLarge stays set, though clearing the body takes its size back to 0.
            // With a limit of 100 and pieces of 60, 60 and 30, the first is kept, the second would
            // make 120 and empties the body, and the third is dropped although it would fit.
            // Returning true keeps the reader going to the end.
            const bool whole = content([&](const char* data, std::size_t size) {
                tooLarge = tooLarge || request.body.size() + size > limit;
                if (tooLarge)
                    request.body.clear();
                else
                    request.body.append(data, size);
                return true;
            });
            // Tested before whole, so that a body over the limit is answered 413 even when its
            // reading also failed. Unlike the 400 below, this answer leaves the connection open
            // for the next request.
            if (tooLarge) {
                res.status = 413;
                return res.set_content("The body is larger than this request takes.", "text/plain; charset=utf-8");
            }
            if (!whole) return refuseUnread(res, 400, "The body could not be read.");
            write(res, service_.answer(request, *game));
        });
    logRequests(server, "api");
}

void ServiceServer::serveGuardians(httplib::Server& server, GuardianSite& site) {
    // The lambda is copied into two routes but holds the site by reference. SiteRequest is filled
    // by position, so this order must follow its fields; a header the client did not send comes as
    // an empty string.
    const auto handler = [&site](const httplib::Request& req, httplib::Response& res) {
        const SiteRequest request{req.method,
                                  req.path,
                                  req.get_header_value("Host"),
                                  req.get_header_value("Cookie"),
                                  req.get_header_value("Origin"),
                                  req.get_header_value("Sec-Fetch-Site"),
                                  req.get_header_value("Accept-Language"),
                                  req.remote_addr,
                                  req.get_header_value("Content-Type"),
                                  req.body};
        const SiteAnswer answer = site.answer(request);
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        res.set_content(answer.body, answer.contentType.c_str());
    };
    // The pattern must match the whole path: /guardian and /guardian/x are taken, /guardians is
    // not.
    const char* routes = "/guardian(/.*)?";
    server.Get(routes, handler);
    server.Post(routes, handler);
}

void ServiceServer::servePublicSite(httplib::Server& server) {
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kSitePage, "text/html; charset=utf-8");
    });
    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        const bool up = service_.healthy();
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "database unavailable\n", "text/plain");
    });
    logRequests(server, "site");
}

void ServiceServer::logRequests(httplib::Server& server, const char* name) {
    // Unhandled lets the routing go on; this handler is here only to start the clock.
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        note = {std::chrono::steady_clock::now(), true, 0};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The cause goes to the log alone, and the client gets a fixed text with the 500. Something
    // thrown that is not a std::exception is logged as unknown.
    server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
        std::string why = "unknown";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            why = error.what();
        } catch (...) {}
        log_.write("failed " + req.method + " " + req.path + ": " + why);
        res.status = 500;
        res.set_content("The service failed to answer.", "text/plain");
    });
    server.set_logger([this, name](const httplib::Request& req, const httplib::Response& res) {
        std::string line = std::string(name) + " " + req.remote_addr + " " + req.method + " " + req.path + " " +
                           std::to_string(res.status);
        if (note.result != 0) line += " s=" + std::to_string(note.result);
        // A request that fails before routing never had its clock started, and its line goes
        // without a time.
        if (note.started) {
            const auto took = std::chrono::steady_clock::now() - note.start;
            line += " " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + "ms";
        }
        line += " in=" + std::to_string(req.get_header_value<std::uint64_t>("Content-Length")) +
                " out=" + std::to_string(res.body.size());
        // Cleared for the next request on this thread: one that fails before routing would
        // otherwise be logged with this request's result and start time.
        note = {};
        log_.write(line);
    });
}

}  // namespace service
