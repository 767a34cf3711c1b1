/*
 * Serves fixed JSON answers to the companion over loopback HTTP and lets a test replace the answer
 * of a path while the server runs. Each route's handler shares one State and looks its path up
 * there when a request comes in, so an override counts for the next lookup without registering
 * anything again. The setters and delay() write to one map entry per path under State's mutex.
 * Holding, releasing and recording are left to the server, which knows the paths in their full
 * form.
 */
#include "companion/support/FakeZemService.hpp"

#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "support/ClosedPort.hpp"

namespace testsupport {

namespace {

// One row of the answer table: path is relative to the base path, isPost picks the one method the
// constructor registers, and json is the whole body, sent with status 200.
struct Endpoint {
    const char* path;
    bool isPost;
    const char* json;
};

// Readable answers with the service's success codes.
const Endpoint kEndpoints[] = {
    {"/user/session", true,
     R"({"s":200,"m":"LOGIN_OK","player_data":{"id":"1234","username":"luna","password":"service-side-digest","avatar":"7","edad":"9","status":"1"}})"},
    {"/user/register", true,
     R"({"s":300,"m":"REGISTER_OK","player_data":{"id":"1234","username":"luna","password":"","avatar":"","edad":"9","status":"1"}})"},
    {"/user/recover/begin", true,
     R"({"s":800,"m":"RECOVER_OK","qs":[{"id":"3","question":"Color favorito","status":"1"}],"n1":[{"id":"1","answer":"Rojo","status":"1"},{"id":"2","answer":"Azul","status":"1"}],"n2":[],"n3":[],"n4":[],"a1":[],"a2":[],"a3":[],"tq":1})"},
    {"/user/recover/end", true,
     R"({"s":800,"m":"RECOVER_OK","player_data":{"id":"1234","username":"luna","password":"","avatar":"","edad":"","status":""}})"},
    {"/user/reset", true, R"({"s":900,"m":"RESET_OK"})"},
    {"/catalog/question", false,
     R"({"s":400,"m":"OK","cat_question":[{"id":"1","question":"Mascota","status":"1"},{"id":"2","question":"Ciudad","status":"0"}]})"},
    {"/catalog/terms", false,
     R"({"s":400,"m":"OK","terms":"Terminos de uso","terms_en":"Terms of use","terms_fr":"Conditions d'utilisation"})"},
    {"/catalog/privacy", false,
     R"({"s":400,"m":"OK","privacy":"Aviso de privacidad","privacy_en":"Privacy notice","privacy_fr":"Avis de confidentialite"})"},
    {"/game/validate_version", true, R"({"s":200,"m":"No hay version nueva"})"},
    {"/game/recomendations", true,
     R"({"s":700,"m":"OK","list_recom":[{"icon":"i.png","id":"9","imagename":"http://127.0.0.1/none.png","link_descarga":"https://store.example.com/9","mobile_icon":"m.png","title":"Otro juego"}]})"},
    {"/game/trophies", true, R"({"s":200,"m":"OK","trophies":0})"},
    {"/game/loadgame", true,
     R"({"s":200,"m":"OK","game_data":"{\"BestScore\":120,\"SelectedLanguage\":\"English\"}","date_end":"2020-01-01 00:00:05"})"},
    {"/game/reportsessions", true, R"({"s":1000,"m":"OK","processed":1,"noprocessed":0,"trophies":0})"},
    {"/appinfo/7/summary", false,
     R"({"id":"7","slug":"fraction-shake","title":"Fraction Shake","brief":"Fracciones","imagename":"","appstore":"","googleplay":"","windows_store":"","apk":"","icon":"","ios_version":"","android_version":"","windows_version":""})"},
};

const char* const kSiteAnswer = "<html><body>ZemApp</body></html>";

// Matches the exact text of the path. No match gives nullopt, which becomes a 404 in State::answer
// and an empty string in cannedJson.
std::optional<std::string> cannedFor(const std::string& path) {
    for (const Endpoint& e : kEndpoints)
        if (path == e.path) return e.json;
    return std::nullopt;
}

}  // namespace

struct FakeZemService::State {
    // The setters clear reply when they fill handler and the other way round, so at most one of
    // them is set. The delay is independent: an entry may hold nothing else, and the usual answer
    // then goes out late.
    struct Override {
        std::optional<Reply> reply;
        Handler handler;
        std::chrono::milliseconds delay{0};
    };

    // Handlers read overrides on a server thread while the test changes them, so both sides take
    // this lock.
    std::mutex mutex;
    std::map<std::string, Override> overrides;
    // Paths that already have a handler, so that a further override does not register the route a
    // second time.
    std::set<std::string> routed;

    Reply answer(const std::string& path, const RecordedRequest& request) {
        Handler handler;
        std::optional<Reply> reply;
        std::chrono::milliseconds wait{0};
        {
            // The entry is copied and the lock dropped before anything runs. A scripted handler
            // may call answer() or delay() itself, which would deadlock if this mutex were still
            // held.
            const std::lock_guard lock(mutex);
            if (const auto it = overrides.find(path); it != overrides.end()) {
                handler = it->second.handler;
                reply = it->second.reply;
                wait = it->second.delay;
            }
        }
        // The first match wins: scripted handler, fixed reply, site page, canned JSON, then 404. A
        // picture path set by answerFile and later restored therefore ends at the 404, as the
        // table has no row for it.
        Reply out = handler                    ? handler(request)
                    : reply                    ? *reply
                    : path == kConnectionCheck ? Reply(200, kSiteAnswer, "text/html")
                    : cannedFor(path)          ? Reply(200, *cannedFor(path), "application/json")
                                               : Reply(404, "unknown endpoint " + path);
        // Adds to the reply's own delay: a reply with 100 ms on a path delayed by 200 ms waits 300
        // ms.
        out.delay += wait;
        return out;
    }
};

// Paths of the table are routed for their own method only, while the connection check goes through
// ensureRoute and answers both GET and POST.
FakeZemService::FakeZemService() : state_(std::make_shared<State>()) {
    ensureRoute(kConnectionCheck);
    for (const Endpoint& e : kEndpoints) {
        const std::string path = e.path;
        auto state = state_;
        auto handler = [state, path](const RecordedRequest& request) { return state->answer(path, request); };
        if (e.isPost)
            server_.onPost(serverPath(path), handler);
        else
            server_.onGet(serverPath(path), handler);
        // Without this mark the first override of the path would make ensureRoute register it
        // again.
        state_->routed.insert(path);
    }
}

// server_ is declared after state_, so it is destroyed first, while this object still holds the
// state.
FakeZemService::~FakeZemService() = default;

std::string FakeZemService::hostAndPort() const { return "127.0.0.1:" + std::to_string(server_.port()); }

namespace {
// Changes only these four settings; the others keep the defaults of ZemAppConfig.
Orvex::Framework::Managers::ZemAppConfig configAt(const std::string& hostAndPort) {
    Orvex::Framework::Managers::ZemAppConfig config;
    config.serviceScheme = "http";
    config.developmentHost = hostAndPort;
    config.productionHost = hostAndPort;
    config.connectionCheckHost = hostAndPort;
    return config;
}
}  // namespace

Orvex::Framework::Managers::ZemAppConfig FakeZemService::config() const { return configAt(hostAndPort()); }

Orvex::Framework::Managers::ZemAppConfig FakeZemService::unreachableConfig() {
    return configAt("127.0.0.1:" + std::to_string(closedPort()));
}

// The setting is class-wide and outlasts this object, so a fixture has to take it back, as
// resetCompanionState does.
void FakeZemService::useAsService() const { Orvex::Framework::Managers::ZemAppConfig::SetCurrent(config()); }

std::vector<std::string> FakeZemService::endpoints() {
    std::vector<std::string> out;
    for (const Endpoint& e : kEndpoints) out.emplace_back(e.path);
    return out;
}

// An unknown path gives an empty string, and so does the connection check, whose page is not in
// the table.
std::string FakeZemService::cannedJson(const std::string& path) { return cannedFor(path).value_or(""); }

// "/user/session" becomes "/wsmobile/v1/user/session", while "/" stays as it is. Every path handed
// to the server or compared with a recorded one has to pass through here.
std::string FakeZemService::serverPath(const std::string& path) {
    return path == kConnectionCheck ? path : kBasePath + path;
}

void FakeZemService::ensureRoute(const std::string& path) {
    {
        const std::lock_guard lock(state_->mutex);
        // Checks and marks the path in one step: insert reports false for a known one. The lock
        // ends with this block, so it is not held during the calls into the server.
        if (!state_->routed.insert(path).second) return;
    }
    auto state = state_;
    auto handler = [state, path](const RecordedRequest& request) { return state->answer(path, request); };
    server_.onGet(serverPath(path), handler);
    server_.onPost(serverPath(path), handler);
}

void FakeZemService::answer(const std::string& path, Reply reply) {
    // Has to come before the lock, because ensureRoute takes the same mutex.
    ensureRoute(path);
    const std::lock_guard lock(state_->mutex);
    auto& entry = state_->overrides[path];
    entry.reply = std::move(reply);
    entry.handler = nullptr;
}

void FakeZemService::answer(const std::string& path, Handler handler) {
    ensureRoute(path);
    const std::lock_guard lock(state_->mutex);
    auto& entry = state_->overrides[path];
    entry.reply.reset();
    // A request already being answered goes on with the copy it took.
    entry.handler = std::move(handler);
}

void FakeZemService::answerJson(const std::string& path, std::string json) {
    answer(path, Reply(200, std::move(json), "application/json"));
}

void FakeZemService::answerNotJson(const std::string& path) {
    // The status is 200 on purpose, so the client can notice the trouble only from the body.
    answer(path, Reply(200, "<html><body>502 Bad Gateway</body></html>", "text/html"));
}

void FakeZemService::answerFile(const std::string& path, std::string bytes, std::string contentType) {
    answer(path, Reply(200, std::move(bytes), std::move(contentType)));
}

std::string FakeZemService::url(const std::string& path) const { return "http://" + hostAndPort() + serverPath(path); }

void FakeZemService::dropConnection(const std::string& path) {
    // Stored as an ordinary fixed reply, so a delay set for the path still applies.
    answer(path, Reply(200, cannedJson(path), "application/json").dropped());
}

// Leaves the delay in place: a path slowed by 200 ms stays slow until delay() sets it to zero.
void FakeZemService::restoreCanned(const std::string& path) {
    const std::lock_guard lock(state_->mutex);
    auto& entry = state_->overrides[path];
    entry.reply.reset();
    entry.handler = nullptr;
}

void FakeZemService::delay(const std::string& path, std::chrono::milliseconds wait) {
    ensureRoute(path);
    const std::lock_guard lock(state_->mutex);
    // Replaces an earlier delay: 100 ms and then 50 ms leaves 50 ms.
    state_->overrides[path].delay = wait;
}

void FakeZemService::hold(const std::string& path) {
    // Lets a test hold a path that has no row in the table. The hold is kept by the server and not
    // in State, so it works together with any override.
    ensureRoute(path);
    server_.hold(serverPath(path));
}

void FakeZemService::release(const std::string& path) { server_.release(serverPath(path)); }

bool FakeZemService::waitUntilHeld(const std::string& path, std::chrono::milliseconds timeout) const {
    return server_.waitUntilHeld(serverPath(path), timeout);
}

std::weak_ptr<host::headless::NetworkPeer> FakeZemService::peer() { return server_.peer(); }

std::vector<RecordedRequest> FakeZemService::requests() const { return server_.requests(); }

// Keeps the order of arrival, which lastRequestTo relies on when it takes the last element.
std::vector<RecordedRequest> FakeZemService::requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> out;
    for (auto& r : server_.requests())
        if (r.path == serverPath(path)) out.push_back(std::move(r));
    return out;
}

std::optional<RecordedRequest> FakeZemService::lastRequestTo(const std::string& path) const {
    auto all = requestsTo(path);
    if (all.empty()) return std::nullopt;
    return std::move(all.back());
}

}  // namespace testsupport
