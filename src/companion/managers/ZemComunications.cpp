#include "companion/managers/ZemComunications.hpp"

#include "companion/managers/CompanionLog.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Managers {

namespace {

// A request that ended before it began, for the callers' failure paths.
std::shared_ptr<host::WebRequest> refused(const std::string& url, const char* why) {
    auto request = std::make_shared<host::WebRequest>(url);
    request->abort(why);
    return request;
}

// Why nothing may go out through `self`, or null.
const char* refusal(const ZemComunications* self) {
    // After quit there is nobody to run the time-out, and nothing should go out any more.
    if (!self || !host::Host::current()) return "No connection manager";
    // A service without the token only refuses: whether it can be reached would tell nothing.
    if (self->ZEM_APP_TOKEN.empty()) return ZemComunications::kNoTokenError;
    return nullptr;
}

}  // namespace

ZemComunications::ZemComunications() : ZEM_APP_TOKEN(ZemAppConfig::AppToken()) {
    // Never the value itself: the token is a secret of the deployment.
    if (host::Host* h = host::Host::current()) {
        if (ZEM_APP_TOKEN.empty())
            h->log().warning("No application token set: the game plays offline and sends nothing to the service.");
        else if (!ZemAppConfig::LooksLikeAppToken(ZEM_APP_TOKEN))
            h->log().warning("The application token is not 40 lowercase hexadecimal characters.");
    }
}

std::string ZemComunications::URLFor(EUrlType type) {
    const ZemAppConfig& config = ZemAppConfig::Current();
    if (!config.serviceAddress.empty()) return config.serviceAddress + kServicePath;
    const std::string origin = config.serviceScheme + "://";
    switch (type) {
        case EUrlType::Development:
        case EUrlType::DevelopmentHTTPS: return origin + config.developmentHost + kServicePath;
        case EUrlType::Production:
        case EUrlType::ProductionHTTPS: return origin + config.productionHost + kServicePath;
    }
    return {};
}

std::string ZemComunications::currentURL() {
    const ZemComunications* self = instance;
    return URLFor(self ? self->URLType : EUrlType::Development);
}

std::string ZemComunications::ConnectionCheckURL() {
    const ZemAppConfig& config = ZemAppConfig::Current();
    if (!config.publicSiteAddress.empty()) return config.publicSiteAddress + "/";
    return "http://" + config.connectionCheckHost + "/";
}

std::shared_ptr<host::WebRequest> ZemComunications::POST(const std::string& url, const host::FormFields& post) {
    return Send(url, &post);
}

std::shared_ptr<host::WebRequest> ZemComunications::GET(const std::string& url) { return Send(url, nullptr); }

std::shared_ptr<host::WebRequest> ZemComunications::ConnectionCheck() {
    if (const char* why = refusal(Instance())) return refused(ConnectionCheckURL(), why);
    return host::Host::current()->http().get(ConnectionCheckURL());
}

std::shared_ptr<host::WebRequest> ZemComunications::Send(const std::string& url, const host::FormFields* post) {
    ZemComunications* self = Instance();
    if (const char* why = refusal(self)) return refused(url, why);
    host::Host* h = host::Host::current();
    const std::string& caFile = ZemAppConfig::Current().caFile;
    if (!caFile.empty()) h->http().setCaFile(caFile);
    const host::Headers headers{{kTokenHeader, self->ZEM_APP_TOKEN}};
    const std::string target = URLFor(self->URLType) + url;
    auto request = post ? h->http().post(target, *post, headers) : h->http().get(target, headers);
    self->startTask(self->WaitForRequest(request));
    return request;
}

host::Task ZemComunications::WaitForRequest(std::shared_ptr<host::WebRequest> www) {
    float timer = 0;
    while (!www->isDone()) {
        if (timer > TIME_OUT) {
            www->abort(kTimeOutError);
            break;
        }
        timer += host().time().deltaTime();
        co_await host::nextFrame();
    }
    // Finished either way now: an aborted request counts as finished at once. (No predicate
    // lambda holding the request here: GCC 12 destroys such a temporary twice inside co_await.)
}

host::Task ZemComunications::CheckInternetConnection(Delegates::SimpleDelegate<> connectionOKDelegate,
                                                     Delegates::SimpleDelegate<> noConnectionDelegate) {
    host::Host* h = host::Host::current();
    if (!h) co_return;
    CompanionLog::debug("Checking Internet connection...");
    const auto check = ConnectionCheck();
    co_await check;
    h = host::Host::current();
    if (!h) co_return;
    if (check->error()) {
        if (ZemApp::debugEnabled()) h->log().error("Internet connection error: " + *check->error());
        if (noConnectionDelegate) noConnectionDelegate();
    } else {
        CompanionLog::debug("Internet connection found!");
        if (connectionOKDelegate) connectionOKDelegate();
    }
}

}  // namespace Orvex::Framework::Managers
