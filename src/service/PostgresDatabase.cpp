#include "service/PostgresDatabase.hpp"

#include <libpq-fe.h>

#include <chrono>
#include <thread>
#include <unordered_map>
#include <vector>

namespace service {

namespace {

// The server's numbers for the types the service reads and binds (pg_type.dat).
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;

constexpr int kBinary = 1;

// Held by every exclusive transaction (the migrations) until it ends, in every process.
constexpr const char* kExclusiveLock = "SELECT pg_advisory_xact_lock(4707346221017478772)";

// A transaction that lost to another one (serialization failure, deadlock): run it again.
struct Conflict : DatabaseError {
    using DatabaseError::DatabaseError;
};

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// `?` becomes $1, $2... outside quoted texts and names. The text is the service's own.
std::string numberedPlaceholders(std::string_view sql) {
    std::string out;
    int count = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote == 0 && c == '?') {
            out += '$' + std::to_string(++count);
            continue;
        }
        if (c == quote)
            quote = 0;
        else if (quote == 0 && (c == '\'' || c == '"'))
            quote = c;
        out += c;
    }
    return out;
}

// Binary integers arrive in network order, in as many bytes as their type has.
std::int64_t bigEndian(const char* bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    const auto unused = static_cast<int>(64 - 8 * size);
    return static_cast<std::int64_t>(value << unused) >> unused;
}

SqlValue valueOf(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return std::monostate{};
    const char* bytes = PQgetvalue(result, row, column);
    const auto size = static_cast<std::size_t>(PQgetlength(result, row, column));
    switch (const Oid type = PQftype(result, column)) {
        case kBool: return std::int64_t{bytes[0] != 0};  // as SQLite answers a comparison
        case kInt2:
        case kInt4:
        case kInt8: return bigEndian(bytes, size);
        case kText:
        case kBytea: return std::string(bytes, size);
        default: throw DatabaseError("the service reads no values of the type " + std::to_string(type));
    }
}

const char* beginOf(Database::Access access) {
    switch (access) {
        case Database::Access::Read: return "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
        case Database::Access::Write: return "BEGIN ISOLATION LEVEL SERIALIZABLE";
        // Each statement sees what committed before it began, so after the lock all that came
        // before it.
        case Database::Access::Exclusive: return "BEGIN ISOLATION LEVEL READ COMMITTED";
    }
    throw DatabaseError("no such access");
}

std::string withoutLastNewline(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

class PostgresDatabase::Connection : public SqlTransaction {
public:
    explicit Connection(const std::string& address) {
        // The address's settings win over those before it, the encoding is always the service's,
        // and a server that does not answer is an error within seconds, not a start that hangs.
        const char* const keys[] = {"connect_timeout", "dbname", "fallback_application_name", "client_encoding",
                                    nullptr};
        const char* const values[] = {"10", address.c_str(), "companion-service", "UTF8", nullptr};
        connection_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(connection_) != CONNECTION_OK) {
            // libpq's message names the server and the user, never the password.
            const std::string why = connection_ ? PQerrorMessage(connection_) : "out of memory";
            PQfinish(connection_);
            throw DatabaseError("cannot connect to the PostgreSQL database: " + withoutLastNewline(why));
        }
        // Notices ("already exists, skipping") are no business of the service's log.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }

    ~Connection() override { PQfinish(connection_); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    using SqlTransaction::run;

    SqlRows run(std::string_view sql, const std::vector<SqlValue>& values) override {
        const Statement& statement = prepared(sql);
        if (statement.parameterTypes.size() != values.size())
            throw DatabaseError("wrong number of values for: " + std::string(sql));
        const std::size_t count = values.size();
        std::vector<std::string> numbers(count);
        std::vector<const char*> data(count, nullptr);
        std::vector<int> lengths(count, 0);
        std::vector<int> formats(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
                numbers[i] = std::to_string(*number);
                data[i] = numbers[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&values[i])) {
                // Texts and bytes go in binary, whole; the server checks a text is UTF-8 without
                // U+0000. Any other type reads the value as its own text, which ends at a NUL.
                const Oid type = statement.parameterTypes[i];
                if (type == kText || type == kBytea) {
                    formats[i] = kBinary;
                    lengths[i] = static_cast<int>(text->size());
                } else if (text->find('\0') != std::string::npos) {
                    throw DatabaseError("a text with U+0000 for a value of the type " + std::to_string(type) +
                                        " in: " + std::string(sql));
                }
                data[i] = text->c_str();
            }
        }
        const Result result(PQexecPrepared(connection_, statement.name.c_str(), static_cast<int>(count), data.data(),
                                           lengths.data(), formats.data(), kBinary));
        check(result.get(), sql);
        SqlRows rows(static_cast<std::size_t>(PQntuples(result.get())));
        const int columns = PQnfields(result.get());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns; ++c) rows[r].values.push_back(valueOf(result.get(), static_cast<int>(r), c));
        return rows;
    }

    void execute(const char* sql) {
        const Result result(PQexec(connection_, sql));
        check(result.get(), sql);
    }

    bool lost() const { return PQstatus(connection_) != CONNECTION_OK; }

private:
    struct Statement {
        std::string name;
        std::vector<Oid> parameterTypes;  // as the server inferred them from the text
    };

    const Statement& prepared(std::string_view sql) {
        const std::string key(sql);
        if (const auto found = statements_.find(key); found != statements_.end()) return found->second;
        // A name is never used twice, even for a statement whose preparing failed half way.
        Statement statement{"s" + std::to_string(++named_), {}};
        // The server refuses more than one statement in a prepared text.
        const Result made(
            PQprepare(connection_, statement.name.c_str(), numberedPlaceholders(sql).c_str(), 0, nullptr));
        check(made.get(), sql);
        const Result described(PQdescribePrepared(connection_, statement.name.c_str()));
        check(described.get(), sql);
        for (int i = 0; i < PQnparams(described.get()); ++i)
            statement.parameterTypes.push_back(PQparamtype(described.get(), i));
        return statements_.emplace(key, std::move(statement)).first->second;
    }

    void check(const PGresult* result, std::string_view sql) const {
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string why =
            withoutLastNewline(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_)) +
            " in: " + std::string(sql);
        const std::string_view code = state ? state : "";
        if (code == "40001" || code == "40P01") throw Conflict(why);
        throw DatabaseError(why);
    }

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, Statement> statements_;
    int named_ = 0;
};

PostgresDatabase::PostgresDatabase(std::string address, std::size_t connections)
    : address_(std::move(address)), pool_(connections) {
    pool_.giveBack(take());  // fails now, not at the first request, when the server cannot be reached
}

PostgresDatabase::~PostgresDatabase() = default;

PostgresDatabase::Held PostgresDatabase::take() {
    return pool_.take([this] { return std::make_unique<Connection>(address_); });
}

void PostgresDatabase::rollBack(Held connection) {
    if (connection->lost()) return;
    try {
        connection->execute("ROLLBACK");
        pool_.giveBack(std::move(connection));
    } catch (const DatabaseError&) {
        // Closed with the connection; the transaction's own error stands.
    }
}

void PostgresDatabase::transact(Access access, const std::function<void(SqlTransaction&)>& work) {
    const char* const begin = beginOf(access);
    for (int run = 1;; ++run) {
        Held connection = take();
        try {
            connection->execute(begin);
        } catch (const DatabaseError&) {
            // An idle connection the server has closed since: the next one, or a new one.
            if (!connection->lost() || run == kRuns) throw;
            continue;
        }
        try {
            if (access == Access::Exclusive) connection->execute(kExclusiveLock);
            work(*connection);
            connection->execute("COMMIT");
            pool_.giveBack(std::move(connection));
            return;
        } catch (const Conflict&) {
            rollBack(std::move(connection));
            if (run == kRuns) throw;
        } catch (...) {
            rollBack(std::move(connection));
            throw;
        }
        // The winner of the conflict is committing: give it a moment before the next run.
        std::this_thread::sleep_for(std::chrono::milliseconds(run));
    }
}

}  // namespace service
