// Two services on one database, as two processes behind a load balancer are: what one of them
// learns, the other knows, since nothing that matters stays in a process. On SQLite (one file)
// and PostgreSQL alike.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

class SharedDatabaseTest : public ServiceFixture {
protected:
    int loginAtOther(const std::string& name, const std::string& password) {
        return read<Records::UserLoginData>(
                   other.answer(requestOf("POST", "/user/session", {{"us", name}, {"ps", password}})))
            .s;
    }

    std::unique_ptr<service::Database> otherDatabase = service::Database::open(databaseAddress);
    service::CompanionService other{*otherDatabase, content, clock, log, quickSettings()};
};

TEST_F(SharedDatabaseTest, AnAccountATokenAndALockOfOneServiceHoldOnTheOther) {
    EXPECT_EQ(other.gameOf(token), kGameId);
    registerPlayer("luna");
    EXPECT_EQ(loginAtOther("luna", "sesamo42"), 200);
    EXPECT_EQ(
        read<Records::UserRegistrationData>(other.answer(requestOf("POST", "/user/register", registrationOf("LUNA"))))
            .s,
        301);
    // Guesses sent side by side to both cannot pass the limit together.
    std::atomic<int> checked{0};
    std::vector<std::thread> guessers;
    for (int i = 0; i < 12; ++i)
        guessers.emplace_back([&, i] {
            const std::string guess = "guess" + std::to_string(i);
            if ((i % 2 ? loginAtOther("luna", guess) : login("luna", guess).s) == 203) ++checked;
        });
    for (auto& g : guessers) g.join();
    EXPECT_LE(checked.load(), 5);
    EXPECT_EQ(login("luna", "sesamo42").s, 201);
    EXPECT_EQ(loginAtOther("luna", "sesamo42"), 201);
}

}  // namespace
