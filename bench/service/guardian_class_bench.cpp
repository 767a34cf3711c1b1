// A teacher's class page: the table of 30 children, each with a month of sessions (40 sessions
// of 5 levels), answered from a SQLite database in a temporary folder. Target: under 200 ms
// a page, the whole answer from the cookie to the HTML.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "service/Clock.hpp"
#include "service/Database.hpp"
#include "service/GuardianPages.hpp"
#include "service/GuardianSessions.hpp"
#include "service/GuardianSite.hpp"
#include "service/LevelFamilies.hpp"
#include "service/Schema.hpp"
#include "service/ServiceLog.hpp"

namespace {

constexpr int kChildren = 30;
constexpr int kSessions = 40;
constexpr int kLevelsASession = 5;
// Above what 32 bits hold, as is the class's id, so both need the 64-bit type.
constexpr std::int64_t kTeacher = 5000000001;
constexpr std::int64_t kClass = 6000000001;

// One level's text: an array of an empty object and the level's figures. Only the four arguments
// vary; the other figures are the same for each level.
std::string record(int level, int seconds, int right, int wrong) {
    return "[{}, {\"NivelMaximoSesion\":" + std::to_string(level) +
           ",\"TiempoJuegoEfectivo\":" + std::to_string(seconds) +
           ",\"OrdenesCorrectasNivel\":3,\"OrdenesCorrectasSesion\":" + std::to_string(right) +
           ",\"OrdenesIncorrectasNivel\":1,\"OrdenesIncorrectasSesion\":" + std::to_string(wrong) +
           ",\"EstrellasNivel\":2,\"Score\":30,\"TiempoInvertidoNivel\":60,\"HighScore\":30,\"BackToMenu\":false}]";
}

// The stored form of a session's game_info: a JSON array of the texts.
std::string stored(int sessionLength) {
    std::string out = "[";
    for (int level = 1; level <= sessionLength; ++level) {
        // The figures grow with the level: level 2 gives 120 seconds, 6 right and 2 wrong.
        std::string text = record(level, 60 * level, 3 * level, level);
        std::string escaped;
        // Each text becomes a JSON string inside the outer array, so its quotes need a backslash.
        // The records hold no backslashes or control characters, which would need escaping too.
        for (const char c : text) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        out += (level > 1 ? ",\"" : "\"") + escaped + "\"";
    }
    return out + "]";
}

// Writes the teacher, the class, and the children with their sessions through one transaction, so
// the 1200 session rows do not each wait for a commit. Needs the tables that Schema::migrate
// makes.
void fill(service::Database& database) {
    // Built once, as every session of every child stores the same text.
    const std::string info = stored(kLevelsASession);
    database.write([&](service::SqlTransaction& tx) {
        tx.run(
            "INSERT INTO guardians (id, username, name_key, password_hash, role, created_at) "
            "VALUES (?, 'Profe', 'profe', 'x', 'teacher', 0)",
            {kTeacher});
        tx.run("INSERT INTO classes (id, teacher_id, name, name_key, created_at) VALUES (?, ?, '4B', '4b', 0)",
               {kClass, kTeacher});
        for (std::int64_t child = 1; child <= kChildren; ++child) {
            // Ids run from 1000000001 to 1000000030, apart from the teacher's and the class's.
            const std::int64_t id = 1000000000 + child;
            const std::string name = "alumno" + std::to_string(child);
            tx.run(
                "INSERT INTO players (id, username, name_key, password_hash, age, question_id, answer_hash, "
                "recovery_method, privacy_accepted_at) VALUES (?, ?, ?, 'x', 9, '3', 'x', 1, 0)",
                {id, name, name});
            // Each child is tied to the teacher twice: linked to the account here, and made a
            // member of the class by the next insert.
            tx.run("INSERT INTO guardian_children (guardian_id, player_id, linked_at) VALUES (?, ?, 0)",
                   {kTeacher, id});
            tx.run("INSERT INTO class_members (class_id, player_id) VALUES (?, ?)", {kClass, id});
            // Sessions lie half a day (43200 seconds) apart, going back from the newest: s = 39
            // ends 19.5 days before s = 0. The child's id and s together make each content_hash
            // distinct, such as "1000000001-0".
            for (std::int64_t s = 0; s < kSessions; ++s)
                tx.run(
                    "INSERT INTO sessions (content_hash, player_id, game_id, date_start, date_end, date_end_order, "
                    "game_info, game_data, user_agent, received_at) VALUES (?, ?, 12, '', '', ?, ?, '', 'bench', 0)",
                    {std::to_string(id) + "-" + std::to_string(s), id, 1798761600 - s * 86400 / 2, info});
        }
    });
}

// Times only GuardianSite::answer: the database, the site and the teacher's session are made once,
// before the loop, and each pass sends the same request.
void BM_ClassPage(benchmark::State& state) {
    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("guardian-class-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner block ends the lives of the site, the sessions and the database, in reverse
        // order of their making, before the folder is removed.
        auto database = service::Database::open((folder / "bench.sqlite").string());
        service::Schema::migrate(*database, 0);
        fill(*database);
        service::ServiceLog log([](std::string_view) {});
        const service::GuardianPages pages(FS_SERVICE_PAGES_DIR);
        const service::LevelFamilies families(FS_SERVICE_LEVELS_FILE);
        service::GuardianSite site(*database, service::Clock::system(), log, pages, families, {});
        service::GuardianSessions sessions(*database, service::Clock::system());
        service::SiteRequest request;
        request.method = "GET";
        request.path = "/guardian/class/" + std::to_string(kClass);
        request.host = "127.0.0.1";
        // The session is started straight in the database the site reads, so the request carries a
        // real token without a login's cost being part of the benchmark.
        request.cookie = std::string(service::GuardianSite::kSessionCookie) + "=" + sessions.start(kTeacher, "").token;
        for (auto _ : state) {
            const service::SiteAnswer answer = site.answer(request);
            // A redirect or an error page could be far quicker to make than the table, so its time
            // must not pass for the page's.
            if (answer.status != 200) state.SkipWithError("the class page was not served");
            benchmark::DoNotOptimize(answer.body.data());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClassPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
