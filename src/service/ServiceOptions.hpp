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
    enum class Command { Serve, TokenAdd, TokenList, TokenRevoke, PlayerExport, PlayerDelete, DevCertificate };

    static const char* helpText();
    // A malformed line gives options with `error` set.
    static ServiceOptions parse(const std::vector<std::string>& arguments);

    Command command = Command::Serve;
    std::string subject;  // the command's game id, token selector, player id or folder
    bool help = false;
    std::string database = "data/companion.sqlite";
    std::size_t databaseConnections = Database::kConnections;
    std::filesystem::path content = FS_SERVICE_CONTENT_DIR;
    ServiceServer::Settings server;
    std::string error;
};

}  // namespace service
