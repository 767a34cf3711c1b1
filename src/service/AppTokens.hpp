#pragma once
// The application tokens the service issues to games: 40 lowercase hexadecimal digits, of which
// the first 8 find the token and the whole is proven against a stored hash, compared in
// constant time. The service keeps no token itself, so it can show a new one only once.
// Several tokens may be live for one game, so one can replace another without a gap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Clock.hpp"
#include "service/Database.hpp"

namespace service {

class AppTokens {
public:
    struct Listed {
        std::string selector;  // the token's first 8 digits, enough to name it
        std::int64_t gameId = 0;
        std::int64_t createdAt = 0;
        bool live = true;
    };

    AppTokens(Database& database, const Clock& clock);

    std::string add(std::int64_t gameId);
    // The game of a live token; none for any other text.
    std::optional<std::int64_t> gameOf(std::string_view token);
    std::vector<Listed> list();
    // False when no live token has that selector.
    bool revoke(std::string_view selector);

    static constexpr std::size_t kSelectorSize = 8;
    static constexpr std::size_t kTokenSize = 40;

private:
    Database& database_;
    const Clock& clock_;
};

}  // namespace service
