// The companion service under load, each figure against a floor measured in the same run:
// - reports: one-session reports per second over 64 keep-alive connections, against the bare
//   cpp-httplib server (bare_http_server) answering the same POSTs with a constant text
//   (target: at least 1/10). A watcher checks meanwhile that every report answered is already
//   committed: the sessions it can read are never fewer than the answers given before it looked.
// - a big report: the client's largest session cache (its 10 MB bound, counted as UTF-16),
//   form-encoded as the client sends it, taken and committed, against the bare server reading
//   the same body (target: within 10x).
// - logins: logins per second from N clients at once, against N times the argon2id verifies one
//   thread does here with the service's cost (target: at least 0.8). On a shared machine N
//   threads do not get N cores, so two more views: against the verifies of N threads at once,
//   and by processor time, the cores the service used times one core's verifies per second of
//   processor time (which the machine's other work moves less), alone or N at once: hashes at
//   once share the memory's bandwidth, 19 MiB each.
// - memory: the service's peak resident size during each load (VmHWM, set back between loads).
// - the disk: how long a sync takes here, which every commit waits for.
// Both servers are programs of their own, over plain HTTP on loopback. The summary at the end
// gives the ratios and the machine's load average, which other work on the machine moves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildServer.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/protocol/JsonRecords.hpp"
#include "companion/protocol/ZemAppProtocol.hpp"
#include "host/HttpCommon.hpp"
#include "service/AppTokens.hpp"
#include "service/Clock.hpp"
#include "service/CompanionService.hpp"
#include "service/Database.hpp"
#include "service/PasswordHasher.hpp"
#include "service/Schema.hpp"

namespace {

using Records = Orvex::Framework::Managers::ZemAppProtocol;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::JsonRecords;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kGameId = 12;
constexpr int kConnections = 64;
constexpr auto kLoadTime = std::chrono::seconds(6);
constexpr const char* kPassword = "sesamo42";
// Twelve digits in a report's template that each request overwrites with its own number, so
// every report holds a session the service has not seen.
constexpr std::string_view kNumberSlot = "314159265358";

std::map<std::string, double> figures;
std::mutex figuresMutex;

void note(const std::string& name, double value) {
    const std::lock_guard lock(figuresMutex);
    figures[name] = value;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A session as the game reports it: one level record per level played.
Records::GameSessionData playedSession(const std::string& playerId, int levels, std::string_view number) {
    Records::GameSessionData s;
    s.player_id = playerId;
    s.game_id = static_cast<int>(kGameId);
    for (int level = 1; level <= levels; ++level)
        s.game_info.push_back(R"([{"BestScore":60,"SelectedLanguage":"Spanish"}, {"NivelMaximoSesion":)" +
                              std::to_string(level) +
                              R"(,"TiempoJuegoEfectivo":125,"OrdenesCorrectasNivel":3,"OrdenesCorrectasSesion":9,)"
                              R"("OrdenesIncorrectasNivel":1,"OrdenesIncorrectasSesion":2,"EstrellasNivel":)" +
                              std::to_string(1 + level % 3) +
                              R"(,"Score":60,"TiempoInvertidoNivel":47,"HighScore":60,"BackToMenu":false}])");
    s.game_data = R"({"BestScore":)" + std::string(number) + R"(,"SelectedLanguage":"Spanish"})";
    s.date_start = "2027-01-01 10:00:00";
    s.date_end = "2027-01-01 10:20:00";
    s.user_agent = "Linux 6.1 x86_64 Debian GNU/Linux 12";
    return s;
}

std::string reportBody(const Records::ReportSessionsData& sessions) {
    return host::encodeForm({{"game_sessions", JsonRecords::ToJson(sessions)}});
}

std::atomic<std::uint64_t> nextNumber{100000000000};

std::string freshNumber() { return std::to_string(nextNumber++); }

// The client's cache at its bound: sessions of five levels, the oldest dropped as the client
// drops them, as one form body.
std::string biggestReport(const std::string& playerId, std::size_t& sessionCount) {
    Records::ReportSessionsData cache;
    for (std::int64_t size = 0; size < ZemSaveCache::CACHE_SIZE_LIMIT * 11 / 10;) {
        cache.game_sessions.push_back(playedSession(playerId, 5, freshNumber()));
        size += ZemSaveCache::Utf16Size(JsonRecords::ToJson(cache.game_sessions.back())) + 2;
    }
    const std::string json = ZemSaveCache::BoundedSessionsJson(cache);
    sessionCount = cache.game_sessions.size();
    return host::encodeForm({{"game_sessions", json}});
}

class Folder {
public:
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "companion-service-bench-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
        path = name;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The two servers, the service's token and its players, made once for the whole run.
class Rig {
public:
    Rig() {
        {
            auto database = service::Database::open(dbPath());
            service::Schema::migrate(*database, service::Clock::system().now());
            token = service::AppTokens(*database, service::Clock::system()).add(kGameId);
        }
        companion = std::make_unique<ChildServer>(
            std::vector<std::string>{FS_COMPANION_SERVICE, "--db", dbPath(), "--content", FS_SERVICE_CONTENT_DIR,
                                     "--listen", "127.0.0.1:0", "--plain-http", "--no-public-site"},
            folder.path / "service.log", "plain HTTP on 127.0.0.1:");
        bare = std::make_unique<ChildServer>(std::vector<std::string>{FS_BARE_HTTP_SERVER}, folder.path / "bare.log",
                                             "listening on 127.0.0.1:");
        reporter = registered("reporter");
        observer = service::Database::open(dbPath());
    }

    std::string dbPath() const { return (folder.path / "companion.sqlite").string(); }
    httplib::Headers headers() const { return {{service::CompanionService::kTokenHeader, token}}; }

    // The player's id; throws when the service refuses the registration.
    std::string registered(const std::string& name) {
        httplib::Client client("127.0.0.1", companion->port());
        const auto answer = client.Post("/wsmobile/v1/user/register", headers(),
                                        host::encodeForm({{"us", name},
                                                          {"psa", kPassword},
                                                          {"psb", kPassword},
                                                          {"qs", "3"},
                                                          {"aw", "Luna"},
                                                          {"ed", "9"},
                                                          {"pp", "True"}}),
                                        "application/x-www-form-urlencoded");
        const auto made = answer ? JsonRecords::FromJson<Records::UserRegistrationData>(answer->body) : std::nullopt;
        if (!made || made->s != 300 || !made->player_data)
            throw std::runtime_error("registration of " + name + " refused");
        return made->player_data->id;
    }

    // One account per login client: the abuse limits count an attempt in flight as a failure.
    const std::vector<std::string>& loginNames(std::size_t count) {
        while (names_.size() < count) {
            names_.push_back("alumno" + std::to_string(names_.size()));
            registered(names_.back());
        }
        return names_;
    }

    std::int64_t storedSessions() {
        return observer->read([](service::SqlTransaction& tx) {
            return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM sessions"));
        });
    }

    Folder folder;
    std::string token;
    std::unique_ptr<ChildServer> companion;
    std::unique_ptr<ChildServer> bare;
    std::string reporter;
    std::unique_ptr<service::Database> observer;

private:
    std::vector<std::string> names_;
};

Rig& rig() {
    static Rig made;
    return made;
}

struct Load {
    std::uint64_t inTime = 0;    // answered well before the load's end
    std::uint64_t answered = 0;  // answered well, all told
    std::uint64_t failed = 0;
    double seconds = 0;
    std::string firstFailure;
    double serverCpuSeconds = 0;
};

std::string describe(const httplib::Result& answer) {
    if (!answer) return "no answer: " + httplib::to_string(answer.error());
    return std::to_string(answer->status) + " " + answer->body.substr(0, 200);
}

// `clients` threads, each on its own keep-alive connection, sending what `body` makes them until
// the time is up; `good` tells an answer that did what was asked. The server's peak resident
// size is set back as the load starts.
Load sendFor(
    ChildServer& server, const std::string& path, int clients, const std::function<std::string(int client)>& body,
    const std::function<bool(const httplib::Result&)>& good, const std::function<void()>& onAnswered = [] {}) {
    std::atomic<std::uint64_t> inTime{0}, answered{0}, failed{0};
    std::mutex failureMutex;
    std::string firstFailure;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    Clock::time_point end;
    std::vector<std::thread> threads;
    const httplib::Headers headers = rig().headers();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // as libcurl, the game's client, sets it
            // Connections beyond the server's threads wait for one to be free.
            client.set_read_timeout(std::chrono::seconds(300));
            ++ready;
            while (!go) std::this_thread::yield();
            while (Clock::now() < end) {
                const std::string sent = body(c);
                const auto answer = client.Post(path, headers, sent, "application/x-www-form-urlencoded");
                if (!good(answer)) {
                    if (failed++ == 0) {
                        const std::lock_guard lock(failureMutex);
                        firstFailure = describe(answer);
                    }
                    continue;
                }
                ++answered;
                onAnswered();
                if (Clock::now() < end) ++inTime;
            }
        });
    while (ready < clients) std::this_thread::yield();
    server.resetPeak();
    const double cpu = server.cpuSeconds();
    end = Clock::now() + kLoadTime;
    go = true;
    for (std::thread& t : threads) t.join();
    return {inTime,       answered,
            failed,       std::chrono::duration<double>(kLoadTime).count(),
            firstFailure, server.cpuSeconds() - cpu};
}

bool answeredWith(const httplib::Result& answer, std::string_view fragment) {
    return answer && answer->status == 200 && answer->body.find(fragment) != std::string::npos;
}

// One session's report, with its number slot found once.
struct ReportTemplate {
    std::string body;
    std::size_t slot = 0;

    ReportTemplate() {
        Records::ReportSessionsData one;
        one.game_sessions.push_back(playedSession(rig().reporter, 3, kNumberSlot));
        body = reportBody(one);
        slot = body.find(kNumberSlot);
    }
    std::string fresh() const {
        std::string out = body;
        out.replace(slot, kNumberSlot.size(), freshNumber());
        return out;
    }
};

// A load's figures, in its benchmark's counters and for the summary under `name`.
void record(benchmark::State& state, const std::string& name, const ChildServer& server, const Load& load) {
    state.SetIterationTime(load.seconds);
    state.counters["per_s"] = static_cast<double>(load.inTime) / load.seconds;
    state.counters["failed"] = static_cast<double>(load.failed);
    state.counters["peak_rss_mb"] = server.peakMegabytes();
    state.counters["server_cpu_us"] = 1e6 * load.serverCpuSeconds / std::max(1.0, static_cast<double>(load.answered));
    for (const char* counter : {"per_s", "peak_rss_mb", "server_cpu_us"})
        note(name + "_" + counter, state.counters[counter]);
    if (load.failed > 0) state.SkipWithError(("some requests failed, the first: " + load.firstFailure).c_str());
}

Load reportsTo(
    ChildServer& server, std::string_view goodAnswer, const std::function<void()>& onAnswered = [] {}) {
    const ReportTemplate report;
    return sendFor(
        server, std::string(service::CompanionService::kReportPath), kConnections, [&](int) { return report.fresh(); },
        [&](const httplib::Result& a) { return answeredWith(a, goodAnswer); }, onAnswered);
}

void BM_ReportsBare(benchmark::State& state) {
    for (auto _ : state) record(state, "reports_bare", *rig().bare, reportsTo(*rig().bare, "\"s\":1000"));
}
BENCHMARK(BM_ReportsBare)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same load on the service, with the watcher of commits beside it.
void BM_ReportsService(benchmark::State& state) {
    Rig& r = rig();
    const std::int64_t before = r.storedSessions();
    std::atomic<std::uint64_t> answered{0};
    std::atomic<bool> watching{true};
    std::atomic<std::uint64_t> early{0};
    std::thread watcher([&] {
        while (watching) {
            const std::uint64_t given = answered;
            if (static_cast<std::uint64_t>(r.storedSessions() - before) < given) ++early;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (auto _ : state)
        record(state, "reports_service", *r.companion,
               reportsTo(*r.companion, "\"processed\":1,", [&] { ++answered; }));
    watching = false;
    watcher.join();
    const std::int64_t stored = r.storedSessions() - before;
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["answered_before_commit"] = static_cast<double>(early);
    if (early > 0 || stored != static_cast<std::int64_t>(answered.load()))
        state.SkipWithError("a report was answered before its session was stored");
}
BENCHMARK(BM_ReportsService)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The floor of a commit on this disk: 4 KiB appended to a file beside the database, then synced.
// A report's answer waits for one such sync, shared by the reports committed with it.
void BM_DiskSync(benchmark::State& state) {
    const std::filesystem::path file = rig().folder.path / "sync-probe";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return state.SkipWithError("cannot open the probe file");
    const std::string page(4096, 'x');
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size()) || ::fdatasync(fd) != 0)
            state.SkipWithError("cannot write the probe file");
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
    }
    ::close(fd);
    note("sync_ms", 1000 * seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DiskSync)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void bigReportTo(benchmark::State& state, ChildServer& server, const std::string& name, bool checkTaken) {
    Rig& r = rig();
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_read_timeout(std::chrono::seconds(300));
    server.resetPeak();
    std::size_t bodyBytes = 0, sessions = 0;
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const std::string body = biggestReport(r.reporter, sessions);
        bodyBytes = body.size();
        const double cpuBefore = server.cpuSeconds();
        const auto start = Clock::now();
        const auto answer = client.Post(std::string(service::CompanionService::kReportPath), r.headers(), body,
                                        "application/x-www-form-urlencoded");
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        cpu += server.cpuSeconds() - cpuBefore;
        state.SetIterationTime(took);
        seconds += took;
        const auto record =
            answer ? JsonRecords::FromJson<Records::ReportSessionsResultData>(answer->body) : std::nullopt;
        if (!answer || answer->status != 200 || !record || record->s != 1000 ||
            (checkTaken && record->processed != static_cast<int>(sessions)))
            state.SkipWithError("the big report was not taken whole");
    }
    state.counters["body_mb"] = static_cast<double>(bodyBytes) / (1 << 20);
    state.counters["sessions"] = static_cast<double>(sessions);
    state.counters["peak_rss_mb"] = server.peakMegabytes();
    state.counters["server_cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    note(name + "_cpu_ms", state.counters["server_cpu_ms"]);
    note(name + "_ms", 1000 * seconds / static_cast<double>(state.iterations()));
    note(name + "_body_mb", static_cast<double>(bodyBytes) / (1 << 20));
    note(name + "_rss_mb", server.peakMegabytes());
}

void BM_BigReportBare(benchmark::State& state) { bigReportTo(state, *rig().bare, "big_bare", false); }
BENCHMARK(BM_BigReportBare)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BigReportService(benchmark::State& state) { bigReportTo(state, *rig().companion, "big_service", true); }
BENCHMARK(BM_BigReportService)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the service does for each login's password, with its cost, on as many threads at once.
void BM_Argon2idVerify(benchmark::State& state) {
    static const service::PasswordHasher hasher;
    static const std::string stored = hasher.hash(kPassword);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<std::uint64_t> verified{0};
        std::atomic<double> cpu{0};
        const auto end = Clock::now() + kLoadTime / 2;
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t)
            running.emplace_back([&] {
                while (Clock::now() < end)
                    if (hasher.verify(stored, kPassword)) ++verified;
                timespec used{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
                for (double seen = cpu; !cpu.compare_exchange_weak(
                         seen, seen + static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9);) {}
            });
        for (std::thread& t : running) t.join();
        const double seconds = std::chrono::duration<double>(kLoadTime / 2).count();
        state.SetIterationTime(seconds);
        state.counters["per_s"] = static_cast<double>(verified) / seconds;
        // A core's rate whatever else the machine runs: verifies per second of processor time.
        state.counters["per_cpu_s"] = static_cast<double>(verified) / cpu;
        note("verifies_" + std::to_string(threads) + "_per_s", state.counters["per_s"]);
        note("verifies_" + std::to_string(threads) + "_per_cpu_s", state.counters["per_cpu_s"]);
    }
}
BENCHMARK(BM_Argon2idVerify)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Logins(benchmark::State& state) {
    Rig& r = rig();
    const int clients = static_cast<int>(state.range(0));
    const std::vector<std::string>& names = r.loginNames(static_cast<std::size_t>(clients));
    std::vector<std::string> bodies;
    for (int c = 0; c < clients; ++c) bodies.push_back(host::encodeForm({{"us", names[c]}, {"ps", kPassword}}));
    const std::string path = std::string(service::CompanionService::kBasePath) + "/user/session";
    for (auto _ : state)
        record(state, "logins_" + std::to_string(clients), *r.companion,
               sendFor(
                   *r.companion, path, clients, [&](int c) { return bodies[c]; },
                   [](const httplib::Result& a) { return answeredWith(a, "\"s\":200"); }));
}
BENCHMARK(BM_Logins)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

double figure(const std::string& name) {
    const auto found = figures.find(name);
    return found == figures.end() ? 0 : found->second;
}

void verdict(const std::string& what, double value, bool met) {
    std::printf("%-72s %8.3f  %s\n", what.c_str(), value, met ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string loadBefore = loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nload average before %s, after %s, on %u cores\n", loadBefore.c_str(), loadAverage().c_str(),
                std::thread::hardware_concurrency());
    const double reports = figure("reports_service_per_s") / std::max(figure("reports_bare_per_s"), 1e-9);
    std::printf("reports/s: service %.0f (%.0f us of its processor time each), bare %.0f (%.0f us)\n",
                figure("reports_service_per_s"), figure("reports_service_server_cpu_us"), figure("reports_bare_per_s"),
                figure("reports_bare_server_cpu_us"));
    verdict("one-session reports/s, service / bare (target >= 0.10)", reports, reports >= 0.10);
    std::printf("  a sync of the disk takes %.2f ms here: each group of reports committed together waits for one\n",
                figure("sync_ms"));
    const double big = figure("big_service_ms") / std::max(figure("big_bare_ms"), 1e-9);
    std::printf("big report, %.1f MiB of body: service %.1f ms (%.1f ms of its processor time), bare %.1f ms (%.1f)\n",
                figure("big_service_body_mb"), figure("big_service_ms"), figure("big_service_cpu_ms"),
                figure("big_bare_ms"), figure("big_bare_cpu_ms"));
    verdict("big report taken and committed / read by the bare server (target <= 10)", big, big <= 10);
    const double oneThread = figure("verifies_1_per_s");
    for (const int clients : {1, 4}) {
        const std::string n = std::to_string(clients);
        const double logins = figure("logins_" + n + "_per_s");
        const double together = figure("verifies_" + n + "_per_s");
        std::printf("logins/s from %d clients %.1f; argon2id verifies/s: one thread %.1f, %d threads at once %.1f\n",
                    clients, logins, oneThread, clients, together);
        verdict("logins/s / (" + n + " x one thread's verifies/s) (target >= 0.8)",
                logins / std::max(clients * oneThread, 1e-9), logins >= 0.8 * clients * oneThread);
        verdict("logins/s / verifies/s of " + n + " threads at once", logins / std::max(together, 1e-9),
                logins >= 0.8 * together);
        // The cores the service had, from its processor time: logins per second of it against
        // one core's verifies per second of processor time.
        const double perCpuSecond = 1e6 / std::max(figure("logins_" + n + "_server_cpu_us"), 1e-9);
        const double alone = figure("verifies_1_per_cpu_s"), side = figure("verifies_" + n + "_per_cpu_s");
        std::printf(
            "  the service used %.2f cores: %.1f logins per second of its processor time; verifies per "
            "second of processor time: one thread %.1f, %d at once %.1f\n",
            logins / perCpuSecond, perCpuSecond, alone, clients, side);
        verdict("logins / (cores the service used x one core's verifies) (target >= 0.8)",
                perCpuSecond / std::max(alone, 1e-9), perCpuSecond >= 0.8 * alone);
        verdict("logins / (cores the service used x the verifies of " + n + " at once a core)",
                perCpuSecond / std::max(side, 1e-9), perCpuSecond >= 0.8 * side);
    }
    std::printf("service peak RSS, MiB: reports %.1f, big report %.1f, logins from 1 client %.1f, from 4 %.1f\n",
                figure("reports_service_peak_rss_mb"), figure("big_service_rss_mb"), figure("logins_1_peak_rss_mb"),
                figure("logins_4_peak_rss_mb"));
    std::printf("bare server peak RSS, MiB: reports %.1f, big report %.1f\n", figure("reports_bare_peak_rss_mb"),
                figure("big_bare_rss_mb"));
    benchmark::Shutdown();
    return 0;
}
