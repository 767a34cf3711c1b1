#pragma once
// The game sessions the client reports, its saves and its trophies.
//
// A report is the client's whole session cache, so the same session may come again (the answer
// was lost, the cache is sent once more). A session is known by a digest of its own text, written
// again by the record rules, so it is stored once however often it comes. The answer says 1000
// only once every session taken is committed; sessions refused (not a record, another game than
// the token's, a player the service does not have) are counted and each refusal logged.

#include <cstdint>
#include <optional>
#include <string_view>

#include "companion/protocol/ZemAppProtocol.hpp"
#include "service/Clock.hpp"
#include "service/Database.hpp"
#include "service/ServiceLog.hpp"

namespace service {

class Sessions {
public:
    using Records = Orvex::Framework::Managers::ZemAppProtocol;

    Sessions(Database& database, const Clock& clock, ServiceLog& log);

    // `gameSessions` is the report's field: a ReportSessionsData record's JSON. 1001 when it is
    // missing or is not that record.
    Records::ReportSessionsResultData report(std::int64_t gameId, std::optional<std::string_view> gameSessions);
    // The newest progress text of the player for the game with its date; none when there is none.
    std::optional<Records::GameData> newestSave(std::int64_t playerId, std::int64_t gameId);
    std::int64_t trophies(std::int64_t playerId, std::int64_t gameId);

private:
    Database& database_;
    const Clock& clock_;
    ServiceLog& log_;
};

}  // namespace service
