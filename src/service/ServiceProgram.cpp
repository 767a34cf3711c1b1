/*
 * Runs the process from its command line: the arguments are parsed first, and a malformed line or
 * a call for help ends the run before anything is opened. Otherwise one operator command works and
 * returns, or serve builds the content, the guardians' site and the network server and then waits
 * on signals. Exceptions from either path end in run, which prints them and turns them into status
 * 1. The signal mask has to be set before the server starts its threads, and what the server
 * refers to has to outlive it.
 */
#include "service/ServiceProgram.hpp"

#include <signal.h>

#include <filesystem>
#include <iostream>

#include "companion/protocol/WholeNumber.hpp"
#include "service/AppTokens.hpp"
#include "service/CompanionService.hpp"
#include "service/ContentStore.hpp"
#include "service/Database.hpp"
#include "service/DevCertificate.hpp"
#include "service/GuardianAccounts.hpp"
#include "service/GuardianPages.hpp"
#include "service/GuardianSite.hpp"
#include "service/LevelFamilies.hpp"
#include "service/PlayerRecords.hpp"
#include "service/Schema.hpp"
#include "service/Secrets.hpp"
#include "service/ServiceLog.hpp"
#include "service/ServiceServer.hpp"

namespace service {

namespace {

// Only for text already known to be a whole number: the reader gives an optional and it is
// dereferenced unchecked, so the subject has to be validated before a command gets here.
std::int64_t numberOf(const std::string& text) { return *Orvex::Framework::Utils::ReadLongWholeNumber(text); }

// The operator commands and serve both open the database through here, so both work on a migrated
// schema. The caller owns the result.
std::unique_ptr<Database> openMigrated(const ServiceOptions& options) {
    auto database = Database::open(options.database, options.databaseConnections);
    Schema::migrate(*database, Clock::system().now());
    return database;
}

}  // namespace

int ServiceProgram::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return run(arguments, std::cin, out, err);
}

int ServiceProgram::run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                        std::ostream& err) {
    const ServiceOptions options = ServiceOptions::parse(arguments);
    if (!options.error.empty()) {
        err << "companion-service: " << options.error << "\n(companion-service --help tells the commands)\n";
        return 2;
    }
    if (options.help) {
        out << ServiceOptions::helpText();
        return 0;
    }
    try {
        Secrets::initialize();
        if (options.command == ServiceOptions::Command::Serve) return serve(options);
        return command(options, in, out, err);
    } catch (const std::exception& e) {
        err << "companion-service: " << e.what() << '\n';
        return 1;
    }
}

// Commands are peeled off by what they need: the certificate needs no database, a new guardian
// needs the input stream too, and the rest share the two stores built in between. Breaking out of
// the switch means that the player was not found and leads to the shared complaint at the end; the
// other cases return on their own.
int ServiceProgram::command(const ServiceOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    using Command = ServiceOptions::Command;
    if (options.command == Command::DevCertificate) {
        DevCertificate::make(options.subject);
        const std::filesystem::path folder(options.subject);
        out << "Wrote " << (folder / DevCertificate::kCertificateFile).string() << " and "
            << (folder / DevCertificate::kKeyFile).string() << " for 127.0.0.1, ::1 and localhost.\n";
        return 0;
    }
    const auto database = openMigrated(options);
    if (options.command == Command::GuardianAdd) return addGuardian(options, *database, in, out, err);
    AppTokens tokens(*database, Clock::system());
    PlayerRecords players(*database);
    switch (options.command) {
        case Command::TokenAdd:
            // The token alone goes to out and the warning to err, so redirecting out captures the
            // token with nothing to strip from it.
            out << tokens.add(numberOf(options.subject)) << '\n';
            err << "The service keeps only a hash of this token: it cannot be shown again.\n";
            return 0;
        case Command::TokenList:
            for (const AppTokens::Listed& t : tokens.list())
                out << t.selector << "  game " << t.gameId << "  issued " << t.createdAt << (t.live ? "" : "  revoked")
                    << '\n';
            return 0;
        case Command::TokenRevoke:
            if (tokens.revoke(options.subject)) return 0;
            err << "companion-service: no live token begins with " << options.subject << '\n';
            return 1;
        case Command::PlayerExport:
            if (const auto exported = players.exportJson(numberOf(options.subject))) {
                out << *exported << '\n';
                return 0;
            }
            break;
        case Command::PlayerDelete:
            if (players.erase(numberOf(options.subject))) {
                out << "Player " << options.subject << " and all their sessions and saves are erased.\n";
                return 0;
            }
            break;
        default: return 1;
    }
    err << "companion-service: no player " << options.subject << '\n';
    return 1;
}

int ServiceProgram::addGuardian(const ServiceOptions& options, Database& database, std::istream& in, std::ostream& out,
                                std::ostream& err) {
    using Made = GuardianAccounts::Made;
    std::string password;
    std::getline(in, password);
    // Input with CRLF line ends keeps its carriage return after getline, so a password of 8
    // characters would arrive as 9 and not match what the guardian types later.
    if (password.ends_with('\r')) password.pop_back();
    ServiceLog quiet([](std::string_view) {});  // the operator reads the outcome below
    GuardianAccounts accounts(database, Clock::system(), quiet, {});
    const auto role = options.teacher ? GuardianAccounts::Role::Teacher : GuardianAccounts::Role::Parent;
    const auto made = accounts.create(options.subject, password, password, role);
    switch (made.result) {
        case Made::Ok:
            out << "Guardian " << made.guardian->id << " (" << GuardianAccounts::roleName(role) << ") made.\n";
            return 0;
        case Made::ShortPassword:
            err << "companion-service: the password needs " << GuardianAccounts::kShortestPassword
                << " characters at least\n";
            break;
        case Made::Taken: err << "companion-service: the name " << options.subject << " is taken\n"; break;
        default: err << "companion-service: a name and a password (one line on standard input) are needed\n";
    }
    return 1;
}

int ServiceProgram::serve(const ServiceOptions& options) {
    // Blocked before any thread starts, so every thread leaves them to the wait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Threads inherit the mask of the thread that makes them. A signal that comes while the server
    // is still being built stays pending, and the first sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is that request's failure only

    // The order of these declarations matters: later objects are handed references to earlier
    // ones, and destruction runs backwards, so the server and its threads are gone before the
    // site, the content, the database and the log.
    ServiceLog log;
    const auto database = openMigrated(options);
    ContentStore content(options.content);
    CompanionService companion(*database, content, Clock::system(), log, {});
    const GuardianPages pages(options.pages);
    const LevelFamilies families(options.levels);
    GuardianSite guardians(*database, Clock::system(), log, pages, families, {{}, !options.server.plainHttp});
    ServiceServer::Settings serverSettings = options.server;
    serverSettings.guardianSite = &guardians;
    ServiceServer server(companion, log, serverSettings);
    for (;;) {
        int received = 0;
        // Signals are taken here in ordinary code, so reloading and logging are not bound by what
        // a signal handler may call. SIGHUP goes round again; SIGTERM and SIGINT, the only others
        // in the set, leave the loop.
        if (sigwait(&signals, &received) != 0) continue;
        if (received != SIGHUP) break;
        try {
            content.reload();
            log.write("content reloaded from " + content.folder().string());
        } catch (const ContentError& e) {
            log.write(std::string("content not reloaded, the last stays: ") + e.what());
        }
    }
    log.write("stopping: answering the requests in flight");
    server.stop();
    log.write("stopped");
    return 0;
}

}  // namespace service
