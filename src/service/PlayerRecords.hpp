#pragma once
// A parent's rights over a child's data, for the operator: see all the service keeps of a player
// (as JSON, with the names of the grown-ups who follow them), and erase it (the account, its
// sessions and saves, its results and tickets).

#include <cstdint>
#include <optional>
#include <string>

#include "service/Database.hpp"

namespace service {

class PlayerRecords {
public:
    explicit PlayerRecords(Database& database);

    // None for a player the service does not have. Passwords and answers are kept only as
    // hashes that tell nothing, so the export says so instead of showing them.
    std::optional<std::string> exportJson(std::int64_t playerId);
    // False for a player the service does not have.
    bool erase(std::int64_t playerId);

private:
    Database& database_;
};

}  // namespace service
