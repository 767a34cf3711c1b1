#pragma once
// The companion service on a fresh database (testDatabase, below) and a temporary folder, with a
// copy of the shipped content that a test may change, a clock the test moves, the log kept for
// the test to read and one live token for game 12. Requests go to CompanionService directly: HTTP has tests of its own.
// On another base (the companion's CompanionTest, for the tests that drive the real client).

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "companion/protocol/JsonRecords.hpp"
#include "companion/protocol/ZemAppProtocol.hpp"
#include "service/Clock.hpp"
#include "service/CompanionService.hpp"
#include "service/ContentStore.hpp"
#include "service/Database.hpp"
#include "service/PasswordHasher.hpp"
#include "service/Schema.hpp"
#include "service/ServiceLog.hpp"
#include "service/support/PostgresServer.hpp"
#include "support/TempFolder.hpp"

namespace servicetest {

using Records = Orvex::Framework::Managers::ZemAppProtocol;
using Orvex::Framework::Utils::JsonRecords;
using Fields = std::vector<std::pair<std::string, std::string>>;

// libsodium's least cost: the tests hash hundreds of times, and the cost is not under test here.
inline constexpr service::PasswordHasher::Cost kQuickHash{1, 8192};
inline constexpr std::int64_t kGameId = 12;
inline constexpr const char* kAddress = "192.0.2.10";

class ManualClock : public service::Clock {
public:
    std::int64_t now() const override { return now_.load(); }
    void advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::atomic<std::int64_t> now_{1798761600};  // 2027-01-01 00:00:00 UTC
};

inline std::string encodeForm(const Fields& fields) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            for (const char c : *part) {
                const auto byte = static_cast<unsigned char>(c);
                if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += c;
                } else {
                    out += '%';
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

// Where a test keeps its data: a SQLite file in its folder, or a database of its own on the test
// program's PostgreSQL server when FS_SERVICE_TEST_DATABASE is "postgresql" (ctest runs the
// storage's tests both ways).
inline std::string testDatabase(const std::filesystem::path& folder) {
    const char* backend = std::getenv("FS_SERVICE_TEST_DATABASE");
    const std::string_view name = backend ? backend : "sqlite";
    if (name == "postgresql") return PostgresServer::shared().freshDatabase();
    if (name != "sqlite") throw std::runtime_error("FS_SERVICE_TEST_DATABASE is sqlite or postgresql");
    return (folder / "companion.sqlite").string();
}

inline std::unique_ptr<service::Database> migratedDatabase(const std::string& location, std::int64_t now) {
    auto database = service::Database::open(location);
    service::Schema::migrate(*database, now);
    return database;
}

inline std::filesystem::path copiedContent(const std::filesystem::path& into) {
    std::filesystem::copy(FS_SERVICE_CONTENT_DIR, into, std::filesystem::copy_options::recursive);
    return into;
}

template <class Base = ::testing::Test>
class ServiceFixtureOn : public Base {
protected:
    static service::CompanionService::Settings quickSettings() {
        service::CompanionService::Settings settings;
        settings.accounts.hashCost = kQuickHash;
        return settings;
    }

    service::ServiceAnswer request(const std::string& method, const std::string& path, const Fields& fields,
                                   const std::string& address = kAddress) {
        return companion.answer(requestOf(method, path, fields, address));
    }
    // The request with the token, for another service to answer.
    service::ServiceRequest requestOf(const std::string& method, const std::string& path, const Fields& fields,
                                      const std::string& address = kAddress) const {
        service::ServiceRequest r;
        r.method = method;
        r.path = std::string(service::CompanionService::kBasePath) + path;
        r.token = token;
        r.address = address;
        if (method == "POST") {
            r.contentType = "application/x-www-form-urlencoded";
            r.body = encodeForm(fields);
        }
        return r;
    }
    service::ServiceAnswer post(const std::string& path, const Fields& fields, const std::string& address = kAddress) {
        return request("POST", path, fields, address);
    }
    service::ServiceAnswer get(const std::string& path) { return request("GET", path, {}); }

    // The answer read as its record; a failure when it is not one.
    template <class Record>
    Record read(const service::ServiceAnswer& answer) {
        EXPECT_EQ(answer.status, 200) << answer.body;
        std::optional<Record> record;
        try {
            record = JsonRecords::FromJson<Record>(answer.body);
        } catch (const JsonRecords::Error& e) {
            ADD_FAILURE() << e.what() << ": " << answer.body;
        }
        EXPECT_TRUE(record.has_value()) << answer.body;
        return record.value_or(Record{});
    }
    template <class Record>
    Record postRead(const std::string& path, const Fields& fields, const std::string& address = kAddress) {
        return read<Record>(post(path, fields, address));
    }

    static Fields registrationOf(const std::string& name, const std::string& password = "sesamo42",
                                 const std::string& question = "3", const std::string& answer = "Luna",
                                 const std::string& age = "9") {
        return {{"us", name},   {"psa", password}, {"psb", password}, {"qs", question},
                {"aw", answer}, {"ed", age},       {"pp", "True"}};
    }
    // The new player's id; a failure when the registration is refused.
    std::string registerPlayer(const std::string& name, const std::string& password = "sesamo42",
                               const std::string& question = "3", const std::string& answer = "Luna",
                               const std::string& age = "9") {
        const auto made = postRead<Records::UserRegistrationData>(
            "/user/register", registrationOf(name, password, question, answer, age));
        EXPECT_EQ(made.s, 300) << made.m;
        return made.player_data ? made.player_data->id : std::string();
    }
    Records::UserLoginData login(const std::string& name, const std::string& password,
                                 const std::string& address = kAddress) {
        return postRead<Records::UserLoginData>("/user/session", {{"us", name}, {"ps", password}}, address);
    }

    // Changes content.json of the copied content, then reloads it.
    void editContent(const std::function<void(boost::json::object&)>& edit) {
        const std::filesystem::path file = contentFolder / "content.json";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        boost::json::value json = boost::json::parse(text);
        edit(json.as_object());
        std::ofstream(file) << boost::json::serialize(json);
        content.reload();
    }

    bool logged(const std::string& fragment) {
        const std::lock_guard lock(logMutex);
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }
    std::vector<std::string> logSnapshot() {
        const std::lock_guard lock(logMutex);
        return logLines;
    }

    testsupport::TempFolder folder{"companion-service-test"};
    ManualClock clock;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    service::ServiceLog log{[this](std::string_view line) {
        const std::lock_guard lock(logMutex);
        logLines.emplace_back(line);
    }};
    std::string databaseAddress = testDatabase(folder.path());
    std::unique_ptr<service::Database> database = migratedDatabase(databaseAddress, clock.now());
    std::filesystem::path contentFolder = copiedContent(folder.path() / "content");
    service::ContentStore content{contentFolder};
    service::CompanionService companion{*database, content, clock, log, quickSettings()};
    std::string token = companion.tokens().add(kGameId);
};

using ServiceFixture = ServiceFixtureOn<>;

}  // namespace servicetest
