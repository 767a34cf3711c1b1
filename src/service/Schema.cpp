#include "service/Schema.hpp"

namespace service {

namespace {

// Ids of players are drawn at random by the service, so no table needs the dialect's own
// counters. Times are whole seconds since 1970 (UTC); the client's own dates stay its texts.
const std::vector<Schema::Migration> kSqlite = {
    {1,
     {
         // The minimum a child's account needs, and nothing else.
         R"(CREATE TABLE players (
              id INTEGER PRIMARY KEY,
              username TEXT NOT NULL,
              name_key TEXT NOT NULL UNIQUE,
              password_hash TEXT NOT NULL,
              age INTEGER NOT NULL,
              question_id TEXT NOT NULL,
              answer_hash TEXT NOT NULL,
              recovery_method INTEGER NOT NULL CHECK (recovery_method IN (1, 2)),
              privacy_accepted_at INTEGER NOT NULL))",
         // A token is found by its first characters and proven by the hash of the whole of it.
         R"(CREATE TABLE app_tokens (
              selector TEXT PRIMARY KEY,
              verifier_hash TEXT NOT NULL,
              game_id INTEGER NOT NULL,
              created_at INTEGER NOT NULL,
              revoked_at INTEGER))",
         // Attempts at a password or an answer count as failed from the moment they begin, so
         // attempts running side by side cannot pass the limit; a success takes its row back.
         R"(CREATE TABLE failed_attempts (
              attempt TEXT NOT NULL,
              scope TEXT NOT NULL,
              subject TEXT NOT NULL,
              at INTEGER NOT NULL))",
         "CREATE INDEX failed_attempts_by_subject ON failed_attempts (scope, subject, at)",
         "CREATE INDEX failed_attempts_by_attempt ON failed_attempts (attempt)",
         "CREATE INDEX failed_attempts_by_time ON failed_attempts (at)",
         R"(CREATE TABLE lockouts (
              scope TEXT NOT NULL,
              subject TEXT NOT NULL,
              until INTEGER NOT NULL,
              PRIMARY KEY (scope, subject)))",
         R"(CREATE TABLE recovery_tickets (
              player_id INTEGER PRIMARY KEY REFERENCES players (id) ON DELETE CASCADE,
              granted_at INTEGER NOT NULL))",
         // A session is known by the hash of its own text, so one sent again is the same row.
         R"(CREATE TABLE sessions (
              content_hash TEXT PRIMARY KEY,
              player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              game_id INTEGER NOT NULL,
              date_start TEXT NOT NULL,
              date_end TEXT NOT NULL,
              date_end_order INTEGER NOT NULL,
              game_info TEXT NOT NULL,
              game_data TEXT NOT NULL,
              user_agent TEXT NOT NULL,
              received_at INTEGER NOT NULL))",
         "CREATE INDEX sessions_by_player ON sessions (player_id, game_id, date_end_order)",
         // The best result of every level a player finished, from the sessions (TrophyRule).
         R"(CREATE TABLE level_results (
              player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              game_id INTEGER NOT NULL,
              level INTEGER NOT NULL,
              stars INTEGER NOT NULL,
              PRIMARY KEY (player_id, game_id, level)))",
     }},
    {2,
     {
         // The grown-ups who follow children's progress: parents and teachers, apart from the
         // children's accounts, with the same hashing of their passwords.
         R"(CREATE TABLE guardians (
              id INTEGER PRIMARY KEY,
              username TEXT NOT NULL,
              name_key TEXT NOT NULL UNIQUE,
              password_hash TEXT NOT NULL,
              role TEXT NOT NULL CHECK (role IN ('parent', 'teacher')),
              created_at INTEGER NOT NULL))",
         // A signed-in browser, known by the hash of its cookie's token only.
         R"(CREATE TABLE guardian_sessions (
              token_hash TEXT PRIMARY KEY,
              guardian_id INTEGER NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              form_token TEXT NOT NULL,
              created_at INTEGER NOT NULL))",
         "CREATE INDEX guardian_sessions_by_time ON guardian_sessions (created_at)",
         // The children a grown-up proved to know by their password once.
         R"(CREATE TABLE guardian_children (
              guardian_id INTEGER NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              linked_at INTEGER NOT NULL,
              PRIMARY KEY (guardian_id, player_id)))",
         "CREATE INDEX guardian_children_by_player ON guardian_children (player_id)",
         // A teacher's classes, each name once per teacher, and the children in them.
         R"(CREATE TABLE classes (
              id INTEGER PRIMARY KEY,
              teacher_id INTEGER NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              name TEXT NOT NULL,
              name_key TEXT NOT NULL,
              created_at INTEGER NOT NULL,
              UNIQUE (teacher_id, name_key)))",
         R"(CREATE TABLE class_members (
              class_id INTEGER NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
              player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              PRIMARY KEY (class_id, player_id)))",
         "CREATE INDEX class_members_by_player ON class_members (player_id)",
     }},
};

// The same tables. Every whole number is 64 bits, as SQLite's are. The texts kept as a child or
// the client sent them are bytes: PostgreSQL's text cannot hold U+0000, which a form may carry.
// Bytes compare byte by byte, as SQLite compares its texts, so a name is unique the same way.
const std::vector<Schema::Migration> kPostgresql = {
    {1,
     {
         R"(CREATE TABLE players (
              id BIGINT PRIMARY KEY,
              username BYTEA NOT NULL,
              name_key BYTEA NOT NULL UNIQUE,
              password_hash TEXT NOT NULL,
              age BIGINT NOT NULL,
              question_id TEXT NOT NULL,
              answer_hash TEXT NOT NULL,
              recovery_method BIGINT NOT NULL CHECK (recovery_method IN (1, 2)),
              privacy_accepted_at BIGINT NOT NULL))",
         R"(CREATE TABLE app_tokens (
              selector TEXT PRIMARY KEY,
              verifier_hash TEXT NOT NULL,
              game_id BIGINT NOT NULL,
              created_at BIGINT NOT NULL,
              revoked_at BIGINT))",
         R"(CREATE TABLE failed_attempts (
              attempt TEXT NOT NULL,
              scope TEXT NOT NULL,
              subject TEXT NOT NULL,
              at BIGINT NOT NULL))",
         "CREATE INDEX failed_attempts_by_subject ON failed_attempts (scope, subject, at)",
         "CREATE INDEX failed_attempts_by_attempt ON failed_attempts (attempt)",
         "CREATE INDEX failed_attempts_by_time ON failed_attempts (at)",
         R"(CREATE TABLE lockouts (
              scope TEXT NOT NULL,
              subject TEXT NOT NULL,
              until BIGINT NOT NULL,
              PRIMARY KEY (scope, subject)))",
         R"(CREATE TABLE recovery_tickets (
              player_id BIGINT PRIMARY KEY REFERENCES players (id) ON DELETE CASCADE,
              granted_at BIGINT NOT NULL))",
         R"(CREATE TABLE sessions (
              content_hash TEXT PRIMARY KEY,
              player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              game_id BIGINT NOT NULL,
              date_start BYTEA NOT NULL,
              date_end BYTEA NOT NULL,
              date_end_order BIGINT NOT NULL,
              game_info BYTEA NOT NULL,
              game_data BYTEA NOT NULL,
              user_agent BYTEA NOT NULL,
              received_at BIGINT NOT NULL))",
         "CREATE INDEX sessions_by_player ON sessions (player_id, game_id, date_end_order)",
         R"(CREATE TABLE level_results (
              player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              game_id BIGINT NOT NULL,
              level BIGINT NOT NULL,
              stars BIGINT NOT NULL,
              PRIMARY KEY (player_id, game_id, level)))",
     }},
    {2,
     {
         R"(CREATE TABLE guardians (
              id BIGINT PRIMARY KEY,
              username BYTEA NOT NULL,
              name_key BYTEA NOT NULL UNIQUE,
              password_hash TEXT NOT NULL,
              role TEXT NOT NULL CHECK (role IN ('parent', 'teacher')),
              created_at BIGINT NOT NULL))",
         R"(CREATE TABLE guardian_sessions (
              token_hash TEXT PRIMARY KEY,
              guardian_id BIGINT NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              form_token TEXT NOT NULL,
              created_at BIGINT NOT NULL))",
         "CREATE INDEX guardian_sessions_by_time ON guardian_sessions (created_at)",
         R"(CREATE TABLE guardian_children (
              guardian_id BIGINT NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              linked_at BIGINT NOT NULL,
              PRIMARY KEY (guardian_id, player_id)))",
         "CREATE INDEX guardian_children_by_player ON guardian_children (player_id)",
         R"(CREATE TABLE classes (
              id BIGINT PRIMARY KEY,
              teacher_id BIGINT NOT NULL REFERENCES guardians (id) ON DELETE CASCADE,
              name BYTEA NOT NULL,
              name_key BYTEA NOT NULL,
              created_at BIGINT NOT NULL,
              UNIQUE (teacher_id, name_key)))",
         R"(CREATE TABLE class_members (
              class_id BIGINT NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
              player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
              PRIMARY KEY (class_id, player_id)))",
         "CREATE INDEX class_members_by_player ON class_members (player_id)",
     }},
};

struct Dialect {
    const std::vector<Schema::Migration>& migrations;
    std::string_view versionTable;
};

const Dialect& dialectOf(std::string_view name) {
    static const Dialect kSqliteDialect{
        kSqlite,
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)"};
    static const Dialect kPostgresqlDialect{
        kPostgresql,
        "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)"};
    if (name == "sqlite") return kSqliteDialect;
    if (name == "postgresql") return kPostgresqlDialect;
    throw DatabaseError("no schema for the database dialect " + std::string(name));
}

int currentVersion(SqlTransaction& tx) {
    const auto found = tx.value("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return found ? static_cast<int>(std::get<std::int64_t>(*found)) : 0;
}

}  // namespace

const std::vector<Schema::Migration>& Schema::migrations(std::string_view dialect) {
    return dialectOf(dialect).migrations;
}

int Schema::migrate(Database& database, std::int64_t now) {
    const auto& steps = migrations(database.dialect());
    version(database);
    for (const Migration& step : steps) {
        database.exclusive([&](SqlTransaction& tx) {
            // Checked again inside the transaction: another service may just have applied it.
            if (currentVersion(tx) >= step.version) return;
            for (const std::string_view statement : step.statements) tx.run(statement);
            tx.run("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
                   {std::int64_t{step.version}, now});
        });
    }
    return version(database);
}

int Schema::version(Database& database) {
    const std::string_view versionTable = dialectOf(database.dialect()).versionTable;
    return database.exclusive([&](SqlTransaction& tx) {
        tx.run(versionTable);
        return currentVersion(tx);
    });
}

}  // namespace service
