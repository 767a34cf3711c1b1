#pragma once
// The companion's only way to the web service: base URL by service type, form posts and plain
// requests carrying the application token, their time-out, and the connection check. Without a
// token nothing at all goes out: every request, the connection check included, fails at once.

#include <memory>
#include <string>

#include "companion/delegates/SimpleDelegate.hpp"
#include "companion/utils/OrvexMonoSingleton.hpp"
#include "host/Http.hpp"
#include "host/Task.hpp"
#include "host/WebRequest.hpp"

namespace Orvex::Framework::Managers {

enum class EUrlType : int { Development = 0, Production = 1, DevelopmentHTTPS = 2, ProductionHTTPS = 3 };

class ZemComunications : public Utils::OrvexMonoSingleton<ZemComunications> {
public:
    static constexpr const char* kTokenHeader = "X-zemzemzem-app-token";
    static constexpr const char* kServicePath = "/wsmobile/v1";
    static constexpr float TIME_OUT = 5.0f;
    static constexpr const char* kTimeOutError = "Request timed out";
    static constexpr const char* kNoTokenError = "No application token";

    EUrlType URLType = EUrlType::Development;
    std::string ZEM_APP_TOKEN;  // read from the machine's setting when the component is made

    ZemComunications();

    // The base URL of the registered component's URLType (Development when there is none).
    static std::string currentURL();
    // Scheme and host from the configuration, then "/wsmobile/v1"; empty outside the table.
    static std::string URLFor(EUrlType type);
    // "http://" + the public site of the service + "/".
    static std::string ConnectionCheckURL();

    // Both return the request already running, with its time-out task started.
    static std::shared_ptr<host::WebRequest> POST(const std::string& url, const host::FormFields& post);
    static std::shared_ptr<host::WebRequest> GET(const std::string& url);
    host::Task WaitForRequest(std::shared_ptr<host::WebRequest> www);

    // A task for the caller's own component; either callback may be absent.
    static host::Task CheckInternetConnection(Delegates::SimpleDelegate<> connectionOKDelegate,
                                              Delegates::SimpleDelegate<> noConnectionDelegate);
    // The connection check's plain GET of the public site, already running (no time-out task).
    static std::shared_ptr<host::WebRequest> ConnectionCheck();

private:
    static std::shared_ptr<host::WebRequest> Send(const std::string& url, const host::FormFields* post);
};

}  // namespace Orvex::Framework::Managers
