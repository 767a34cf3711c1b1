/*
 * Picks the finished levels out of the sessions' JSON texts. A text that does not parse, or an
 * item without usable fields, is passed over without an error, so the records around it still
 * count. Repeated levels stay in the result, and no star count is compared with kTrophyStars here.
 */
#include "service/TrophyRule.hpp"

#include "companion/protocol/JsonRecords.hpp"

namespace service {

namespace {

using Orvex::Framework::Utils::JsonRecords;
using Orvex::Framework::Utils::JsonValue;

std::optional<std::int64_t> wholeMember(const JsonValue& object, std::string_view name) {
    const JsonValue* member = object.member(name);
    if (!member || member->kind != JsonValue::Kind::Number) return std::nullopt;
    return member->whole<std::int64_t>();
}

}  // namespace

std::vector<TrophyRule::LevelResult> TrophyRule::levelsFinished(const std::vector<std::string>& gameInfo) {
    std::vector<LevelResult> out;
    for (const std::string& text : gameInfo) {
        JsonValue parsed;
        try {
            parsed = JsonRecords::parse(text);
        } catch (const JsonRecords::Error&) {
            continue;
        }
        if (parsed.kind != JsonValue::Kind::Array) continue;
        for (const JsonValue& item : parsed.items) {
            if (item.kind != JsonValue::Kind::Object) continue;
            const JsonValue* left = item.member("BackToMenu");
            // A missing or non-boolean member counts as not finished; it takes an explicit false.
            if (!left || left->kind != JsonValue::Kind::Bool || left->boolean) continue;
            const auto level = wholeMember(item, "NivelMaximoSesion");
            const auto stars = wholeMember(item, "EstrellasNivel");
            // Zero stars is still a finished level.
            if (level && stars && *level > 0 && *stars >= 0) out.push_back({*level, *stars});
        }
    }
    return out;
}

}  // namespace service
