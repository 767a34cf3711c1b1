#pragma once
// Records <-> JSON text by the rules of JsonRecords, which the service shares, and the readings
// that may refuse a text quietly or with a line in the host's log.

#include <optional>
#include <string_view>

#include "companion/protocol/JsonRecords.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Utils {

// How OrvexSerialization::TryFromJson takes a text.
struct JsonReading {
    // Written to the host's log when the text is refused; nothing is written while empty.
    std::string_view failureLine;
    host::LogLevel level = host::LogLevel::Error;
    // Only a JSON object is a record: otherwise any JSON ("42") reads as one of defaults.
    bool objectOnly = false;
};

class OrvexSerialization : public JsonRecords {
public:
    // How TryFromJson takes a text.
    using Reading = JsonReading;

    // FromJson without the throw: none for a refused text as for the empty one.
    template <class T>
    static std::optional<T> TryFromJson(std::string_view serializedState, Reading reading = {}) {
        try {
            if (reading.objectOnly && !isBlank(serializedState) &&
                parse(serializedState).kind != JsonValue::Kind::Object)
                throw Error("not a JSON object");
            return FromJson<T>(serializedState);
        } catch (const Error&) {
            if (!reading.failureLine.empty()) logRefusal(reading);
            return std::nullopt;
        }
    }

private:
    static void logRefusal(const Reading& reading);
};

}  // namespace Orvex::Framework::Utils
