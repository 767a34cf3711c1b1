#pragma once
// A headless host talking to a FakeZemService, with the companion manager on a scene element
// and the device plugin's folder in a temporary folder of the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/support/FakeZemService.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/PollUntil.hpp"
#include "support/TempFolder.hpp"

namespace zemtest {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemAppPluginBridge;

// The example token of the service's documentation; real ones come from the machine's setting.
inline constexpr const char* kTestToken = "e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2";

// Headers that come from the HTTP transport itself rather than from the companion.
inline std::set<std::string> companionHeaders(const testsupport::RecordedRequest& request) {
    static const std::set<std::string> transport{"host", "accept", "content-length", "content-type"};
    std::set<std::string> out;
    for (const auto& [name, value] : request.headers) {
        std::string lowered;
        for (char c : name) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (!transport.contains(lowered)) out.insert(name + ": " + value);
    }
    return out;
}

class ZemServiceFixture : public testsupport::CompanionTest {
protected:
    void SetUp() override {
        ::setenv(ZemAppConfig::kTokenVariable, kTestToken, 1);
        service.useAsService();
        ZemAppPluginBridge::SetSharedFolder(folder.path() / "shared");
        host::HostOptions options;
        options.dataFolder = folder.path() / "data";
        options.echoLog = false;
        std::filesystem::create_directories(options.dataFolder);
        headless = std::make_unique<host::headless::HeadlessHost>(options);
        headless->tieNetwork(service.peer());
        app = &host().createElement("ZemApp").add<ZemApp>();
        // Requests are under test here, not the start-up flow a first frame would begin.
        app->setEnabled(false);
    }

    void TearDown() override {
        headless.reset();
        ZemAppPluginBridge::SetSharedFolder(std::nullopt);
        ZemAppConfig::ResetCurrent();
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }

    host::Host& host() { return headless->host(); }
    bool runUntil(const std::function<bool()>& condition, float seconds = 5.0f) {
        return headless->advanceUntil(condition, seconds);
    }
    bool logged(const std::string& fragment) { return host().log().contains(fragment); }

    // Moves the transfers on without a frame, so frame time stands still.
    bool pollUntil(const std::function<bool()>& condition) { return testsupport::pollUntil(host().http(), condition); }

    static ZemAppConfig unreachableConfig() { return testsupport::FakeZemService::unreachableConfig(); }

    testsupport::TempFolder folder{"zemapp-test"};
    testsupport::FakeZemService service;
    std::unique_ptr<host::headless::HeadlessHost> headless;
    ZemApp* app = nullptr;
};

}  // namespace zemtest
