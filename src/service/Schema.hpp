#pragma once
// The service's tables, built by numbered migrations that the service applies at start, each
// in a transaction of its own and each once: a database made by an older service is brought
// forward, never rebuilt. Every dialect has the same versions with the same meaning.

#include <string_view>
#include <vector>

#include "service/Database.hpp"

namespace service {

class Schema {
public:
    struct Migration {
        int version;
        std::vector<std::string_view> statements;
    };

    // Throws DatabaseError for a dialect without migrations.
    static const std::vector<Migration>& migrations(std::string_view dialect);
    // Applies the missing migrations in order; the version reached. Several services starting
    // together apply each migration once.
    static int migrate(Database& database, std::int64_t now);
    static int version(Database& database);  // 0 for a new database
};

}  // namespace service
