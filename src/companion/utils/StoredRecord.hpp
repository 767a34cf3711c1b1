#pragma once
// Records read back from the device's own files. The record reader takes any well-formed JSON
// of another shape for a record of defaults; a stored file taken that way would be replaced,
// and lost, at the next write. Here a text that is not an object of the record's shape is a
// failure like malformed JSON, so the file can be set aside instead.

#include <optional>
#include <string>
#include <string_view>

#include "companion/utils/OrvexSerialization.hpp"

namespace Orvex::Framework::Utils {

// Also checks the members that must be arrays of objects ("game_sessions": [{...}, ...]).
struct StoredShape {
    std::string_view arrayOfObjects;
};

// The empty text gives no record; anything but a JSON object of that shape throws
// OrvexSerialization::Error.
template <class T>
std::optional<T> ReadStoredRecord(std::string_view text, StoredShape shape = {}) {
    using Kind = JsonValue::Kind;
    if (OrvexSerialization::isBlank(text)) return std::nullopt;
    const JsonValue root = OrvexSerialization::parse(text);
    if (root.kind != Kind::Object) throw OrvexSerialization::Error("not a JSON object");
    if (!shape.arrayOfObjects.empty())
        if (const JsonValue* items = root.member(shape.arrayOfObjects)) {
            bool objects = items->kind == Kind::Array;
            for (const JsonValue& item : items->items) objects = objects && item.kind == Kind::Object;
            if (!objects)
                throw OrvexSerialization::Error(std::string(shape.arrayOfObjects) + " is not a list of records");
        }
    return OrvexSerialization::FromJson<T>(text);
}

}  // namespace Orvex::Framework::Utils
