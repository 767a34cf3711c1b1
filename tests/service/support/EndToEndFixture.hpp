/*
 * Runs the service's server and the companion client in one test process and joins them through
 * the client's configuration. SetUp prepares the client, then makes the certificate, then starts
 * the server, whose ports are known only afterwards and are then written into the configuration.
 */
#pragma once
// The real client, the companion on the headless host, against the real service over HTTPS on
// 127.0.0.1, trusting the development certificate through its CA-file setting.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "companion/managers/ZemAppConfig.hpp"
#include "service/DevCertificate.hpp"
#include "service/ServiceServer.hpp"
#include "service/support/ClientFixture.hpp"
#include "service/support/ServiceFixture.hpp"

namespace servicetest {

class EndToEndTest : public ServiceFixtureOn<ClientFixture> {
protected:
    using ZemAppConfig = Orvex::Framework::Managers::ZemAppConfig;

    void SetUp() override {
        ClientFixture::SetUp();
        ::service::DevCertificate::make(certificates);
        // Needs the certificate files made just above.
        serve();
        ::setenv(ZemAppConfig::kTokenVariable, token.c_str(), 1);
        app->gameID = static_cast<int>(kGameId);
    }

    void serve() {
        ::service::ServiceServer::Settings settings;
        settings.api = {"127.0.0.1", 0};
        settings.publicSite = ::service::ServiceServer::Endpoint{"127.0.0.1", 0};
        settings.certificate = certificates / ::service::DevCertificate::kCertificateFile;
        settings.key = certificates / ::service::DevCertificate::kKeyFile;
        settings.keepAliveSeconds = 1;  // the stop below waits for idle connections as long
        // The new server is built before the assignment destroys any earlier one; with port 0 each
        // gets ports of its own, so the configuration below must be written anew.
        server = std::make_unique<::service::ServiceServer>(companion, log, settings);
        ZemAppConfig config;
        config.gameID = static_cast<int>(kGameId);
        config.serviceScheme = "https";
        config.developmentHost = config.productionHost = "127.0.0.1:" + std::to_string(server->apiPort());
        config.connectionCheckHost = "127.0.0.1:" + std::to_string(server->publicPort());
        // The client is told to trust the very certificate the server presents.
        config.caFile = settings.certificate.string();
        ZemAppConfig::SetCurrent(config);
    }

    std::filesystem::path certificates = folder.path() / "certificates";
    // Declared last and so destroyed first, while the companion and the log it was given still
    // exist.
    std::unique_ptr<::service::ServiceServer> server;
};

}  // namespace servicetest
