#pragma once
// The service's storage, as every backend offers it: transactions on a connection of their own,
// and inside them statements prepared once per connection and run with bound values. No SQL
// text is ever built from input: the values travel beside it.
//
// Statements write their placeholders as `?`, bound in order; a backend whose own form differs
// rewrites them. Schema migrations are kept per dialect (Schema.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace service {

// NULL, a whole number or a text: all the service stores.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;

struct SqlRow {
    std::vector<SqlValue> values;

    bool isNull(std::size_t column) const { return std::holds_alternative<std::monostate>(values.at(column)); }
    std::int64_t integer(std::size_t column) const { return std::get<std::int64_t>(values.at(column)); }
    const std::string& text(std::size_t column) const { return std::get<std::string>(values.at(column)); }
};

using SqlRows = std::vector<SqlRow>;

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One transaction's view of its connection.
class SqlTransaction {
public:
    virtual ~SqlTransaction() = default;
    virtual SqlRows run(std::string_view sql, const std::vector<SqlValue>& values) = 0;
    SqlRows run(std::string_view sql, std::initializer_list<SqlValue> values = {}) {
        return run(sql, std::vector<SqlValue>(values));
    }
    // The first row's first column, none without a row.
    std::optional<SqlValue> value(std::string_view sql, std::initializer_list<SqlValue> values = {}) {
        SqlRows rows = run(sql, values);
        if (rows.empty() || rows.front().values.empty()) return std::nullopt;
        return std::move(rows.front().values.front());
    }
};

class Database {
public:
    // Exclusive writes one at a time among all the services sharing the database, each seeing
    // all that committed before it: the schema's migrations.
    enum class Access { Read, Write, Exclusive };

    virtual ~Database() = default;

    // How many connections a service keeps to PostgreSQL at most unless told: several services
    // and an operator's commands fit within the server's usual hundred.
    static constexpr std::size_t kConnections = 16;

    // "postgresql://..." or "postgres://..." (a libpq URL): PostgreSQL, with at most `connections`
    // open at once, a transaction beyond them waiting for one; "sqlite:PATH" or a path: SQLite,
    // whose connections are files of this process and never limited. Throws DatabaseError when
    // it cannot be opened.
    static std::unique_ptr<Database> open(std::string_view location, std::size_t connections = kConnections);

    // The SQL dialect, which picks the schema's migrations ("sqlite", "postgresql").
    virtual std::string_view dialect() const = 0;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    // Transactions that write end as if they ran one at a time; reads see one moment of the
    // database. A backend may run `work` again when its transaction lost a conflict with another,
    // or held another write that failed, so work returns what it found instead of changing what
    // lies outside it.
    virtual void transact(Access access, const std::function<void(SqlTransaction&)>& work) = 0;

    template <class Work>
    auto read(Work&& work) {
        return transactFor(Access::Read, std::forward<Work>(work));
    }
    template <class Work>
    auto write(Work&& work) {
        return transactFor(Access::Write, std::forward<Work>(work));
    }
    template <class Work>
    auto exclusive(Work&& work) {
        return transactFor(Access::Exclusive, std::forward<Work>(work));
    }

private:
    template <class Work>
    auto transactFor(Access access, Work&& work) {
        using Result = std::invoke_result_t<Work&, SqlTransaction&>;
        if constexpr (std::is_void_v<Result>) {
            transact(access, work);
        } else {
            std::optional<Result> result;
            transact(access, [&](SqlTransaction& tx) { result.emplace(work(tx)); });
            return std::move(*result);
        }
    }
};

}  // namespace service
