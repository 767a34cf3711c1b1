#pragma once
// The companion's own fixture (the headless host with the manager and the device plugin's folder)
// with the client's requests awaited frame by frame, for the tests that drive the real client
// against the real service. The fixture's fake service stays idle.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/managers/ZemServiceFixture.hpp"
#include "host/Http.hpp"

namespace servicetest {

class ClientFixture : public zemtest::ZemServiceFixture {
protected:
    using ZemApp = Orvex::Framework::Managers::ZemApp;

    // Runs frames until the callback has its answer.
    template <class T>
    T await(std::optional<T>& slot) {
        EXPECT_TRUE(headless->advanceUntil([&] { return slot.has_value(); }, 10.0f));
        return slot.value_or(T{});
    }
    template <class Record>
    std::function<void(std::optional<Record>)> into(std::optional<std::optional<Record>>& slot) {
        return [&slot](std::optional<Record> answer) { slot = std::move(answer); };
    }

    std::optional<ZemApp::UserLoginData> logIn(const std::string& name, const std::string& password) {
        std::optional<std::optional<ZemApp::UserLoginData>> answer;
        app->UserLogin(name, password, into(answer));
        return await(answer);
    }

    // A new account, logged in as the current player.
    void registerAndLogIn(const std::string& name, const std::string& password) {
        std::optional<std::optional<ZemApp::UserRegistrationData>> made;
        app->UserRegistration(name, password, password, 3, "Luna", "9", true, into(made));
        const auto registration = await(made);
        ASSERT_TRUE(registration && registration->s == 300);
        const auto login = logIn(name, password);
        ASSERT_TRUE(login && login->s == 200);
    }

    // The session cache flushed to the report's answer: no frame runs while the report is on its way.
    void flush() {
        Orvex::Framework::Managers::ZemSaveCache::FlushCache();
        ASSERT_TRUE(headless->advanceUntil([&] { return host().http().idle(); }, 10.0f));
    }
};

}  // namespace servicetest
