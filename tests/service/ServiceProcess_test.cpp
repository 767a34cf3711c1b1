// companion-service itself, as an operator runs it: HTTPS with the development certificate,
// the content reloaded on SIGHUP (a broken folder left unused), a stop on SIGTERM.

#include <gtest/gtest.h>

#include <httplib.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "service/DevCertificate.hpp"
#include "service/ServiceProgram.hpp"
#include "service/support/ServiceFixture.hpp"
#include "service/support/ServiceOutput.hpp"
#include "support/StartedProgram.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace servicetest;

// Runs the built service as a child process and steers it with signals, judging each step by a
// line of its output and by the answer to one catalog question. The certificate and the token are
// made beforehand through ServiceProgram::run, the token in the database the child then opens. A
// signal returns before the child has acted on it, so each one is followed by a wait for its log
// line before anything is checked.
TEST(ServiceProcess, ReloadsItsContentOnSighupAndStopsOnSigterm) {
    testsupport::TempFolder temp("service-process");
    const auto content = copiedContent(temp.path() / "content");
    const std::string db = testDatabase(temp.path());
    ASSERT_EQ(service::ServiceProgram::run({"dev-cert", (temp.path() / "cert").string()}, std::cout, std::cerr), 0);
    std::ostringstream issued, warning;
    ASSERT_EQ(service::ServiceProgram::run({"token", "add", "12", "--db", db}, issued, warning), 0);
    // The command prints 40 characters and a newline; the newline must not get into the header
    // value.
    const std::string token = issued.str().substr(0, 40);

    // Port 0 lets the system pick free ports, which are read back from the output once the line
    // waited for below has appeared.
    testsupport::StartedProgram running({FS_COMPANION_SERVICE, "--db", db, "--content", content.string(), "--listen",
                                         "127.0.0.1:0", "--public", "127.0.0.1:0", "--cert",
                                         (temp.path() / "cert" / "cert.pem").string(), "--key",
                                         (temp.path() / "cert" / "key.pem").string()});
    ASSERT_TRUE(running.waitForLine("serving the protocol over HTTPS")) << running.seen();
    httplib::SSLClient client("127.0.0.1", portAfter(running.seen(), "HTTPS on "));
    client.set_ca_cert_path((temp.path() / "cert" / "cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    const httplib::Headers headers{{service::CompanionService::kTokenHeader, token}};
    const auto firstQuestion = [&] {
        const auto answer = client.Get("/wsmobile/v1/catalog/question", headers);
        if (!answer) return std::string("no answer");
        return JsonRecords::FromJson<Records::SecurityCuestionData>(answer->body)->cat_question.at(0).question;
    };
    EXPECT_EQ(firstQuestion(), "¿Cuál es el nombre de tu mamá?");
    httplib::Client site("127.0.0.1", portAfter(running.seen(), "public site on "));
    EXPECT_EQ(site.Get("/healthz")->status, 200);

    {
        std::ifstream in(content / "content.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("¿Cuál es el nombre de tu mamá?"), std::string("¿Cuál es el nombre de tu mamá?").size(),
                     "¿Cómo se llama tu mamá?");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the signal.
        std::ofstream(content / "content.json") << text;
    }
    running.signal(SIGHUP);
    ASSERT_TRUE(running.waitForLine("content reloaded")) << running.seen();
    EXPECT_EQ(firstQuestion(), "¿Cómo se llama tu mamá?");

    std::ofstream(content / "content.json") << "{ broken";
    running.signal(SIGHUP);
    // "content reloaded" is no part of this text, so the line of the first reload cannot end the
    // wait.
    ASSERT_TRUE(running.waitForLine("content not reloaded")) << running.seen();
    // The question of the last good reload stays, not the one the service started with.
    EXPECT_EQ(firstQuestion(), "¿Cómo se llama tu mamá?");

    running.signal(SIGTERM);
    ASSERT_TRUE(running.waitForLine("stopped")) << running.seen();
    EXPECT_EQ(running.exitStatus(), 0);
    EXPECT_NE(running.seen().find("GET /wsmobile/v1/catalog/question 200 s=400"), std::string::npos);
}

}  // namespace
