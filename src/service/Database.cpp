/*
 * Picks the backend from the form of the address: a PostgreSQL URL, or else a SQLite path with or
 * without its prefix.
 */
#include "service/Database.hpp"

#include "service/PostgresDatabase.hpp"
#include "service/SqliteDatabase.hpp"

namespace service {

std::unique_ptr<Database> Database::open(std::string_view location, std::size_t connections) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://"))
        return std::make_unique<PostgresDatabase>(std::string(location), connections);
    constexpr std::string_view kSqlite = "sqlite:";
    if (location.starts_with(kSqlite)) location.remove_prefix(kSqlite.size());
    if (location.find("://") != std::string_view::npos)
        throw DatabaseError("no backend for the database address " + std::string(location));
    return std::make_unique<SqliteDatabase>(std::string(location));
}

}  // namespace service
