#pragma once
// The command line of companion-service.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "service/Database.hpp"
#include "service/ServiceServer.hpp"

namespace service {

class ServiceOptions {
public:
    enum class Command {
        Serve,
        TokenAdd,
        TokenList,
        TokenRevoke,
        PlayerExport,
        PlayerDelete,
        GuardianAdd,
        DevCertificate
    };

    static const char* helpText();
    // A malformed line gives options with `error` set.
    static ServiceOptions parse(const std::vector<std::string>& arguments);

    Command command = Command::Serve;
    std::string subject;  // the command's game id, token selector, player id, name or folder
    bool help = false;
    std::string database = "data/companion.sqlite";
    std::size_t databaseConnections = Database::kConnections;
    std::filesystem::path content = FS_SERVICE_CONTENT_DIR;
    std::filesystem::path pages = FS_SERVICE_PAGES_DIR;
    std::filesystem::path levels = FS_SERVICE_LEVELS_FILE;  // the game's level table
    bool teacher = false;                                   // guardian add: a teacher's account, not a parent's
    ServiceServer::Settings server;
    std::string error;
};

}  // namespace service
