/*
 * Turns JSON text into a JsonValue tree and writes the leaf pieces, quoted strings and numbers,
 * from which the header's record templates build their output. On reading, parse lets Boost.JSON
 * build its own tree and convert copies that tree node by node, so callers hold no type of the
 * library. Numbers get special care on the way in: beside the nearest double, convert records the
 * exact whole value where there is one, and the typed integer fields read only that.
 */
#include "companion/protocol/JsonRecords.hpp"

#include <boost/json.hpp>
#include <cmath>
#include <utility>

#include "host/NumberText.hpp"

namespace Orvex::Framework::Utils {

namespace {

JsonValue convert(const boost::json::value& v) {
    JsonValue out;
    switch (v.kind()) {
        // A fresh JsonValue is already Null. The typed readers act only on their own kind, so a
        // null leaves its field at the default.
        case boost::json::kind::null: break;
        case boost::json::kind::bool_:
            out.kind = JsonValue::Kind::Bool;
            out.boolean = v.get_bool();
            break;
        case boost::json::kind::int64:
            out.kind = JsonValue::Kind::Number;
            out.wholeSigned = v.get_int64();
            // A negative number leaves wholeUnsigned empty, so an unsigned field refuses it: 5
            // fills both, -1 only wholeSigned.
            if (*out.wholeSigned >= 0) out.wholeUnsigned = static_cast<std::uint64_t>(*out.wholeSigned);
            out.number = static_cast<double>(*out.wholeSigned);
            break;
        case boost::json::kind::uint64:
            out.kind = JsonValue::Kind::Number;
            out.wholeUnsigned = v.get_uint64();
            // 18446744073709551615 fits no signed type, so it fills wholeUnsigned alone.
            if (std::in_range<std::int64_t>(*out.wholeUnsigned))
                out.wholeSigned = static_cast<std::int64_t>(*out.wholeUnsigned);
            out.number = static_cast<double>(*out.wholeUnsigned);
            break;
        case boost::json::kind::double_: {
            out.kind = JsonValue::Kind::Number;
            out.number = v.get_double();
            // Beyond 2^53 a double no longer holds every whole number, so the text's own value
            // may have been rounded (-9223372036854775809 reads as -2^63): not exact, not whole.
            constexpr double kExactLimit = 9007199254740992.0;
            // 1e2 becomes the whole number 100, while 2.5 differs from its truncation and stays
            // fractional. The limit also keeps both casts in range, since casting a double too
            // large for the integer type is undefined.
            if (std::trunc(out.number) == out.number && std::abs(out.number) <= kExactLimit) {
                out.wholeSigned = static_cast<std::int64_t>(out.number);
                if (out.number >= 0) out.wholeUnsigned = static_cast<std::uint64_t>(out.number);
            }
            break;
        }
        case boost::json::kind::string:
            out.kind = JsonValue::Kind::String;
            out.text = std::string(v.get_string());
            break;
        case boost::json::kind::array:
            out.kind = JsonValue::Kind::Array;
            out.items.reserve(v.get_array().size());
            for (const auto& item : v.get_array()) out.items.push_back(convert(item));
            break;
        case boost::json::kind::object:
            out.kind = JsonValue::Kind::Object;
            out.members.reserve(v.get_object().size());
            // Boost.JSON walks an object in insertion order, so a TextDictionary read from these
            // members keeps the order of the text.
            for (const auto& member : v.get_object())
                out.members.push_back({std::string(member.key()), convert(member.value())});
            break;
    }
    return out;
}

}  // namespace

JsonValue JsonRecords::parse(std::string_view text) {
    // The parser's tree lives only until it is converted: taken from one growing block and let go
    // at once, rather than by an allocation and a free for each string, array and object.
    boost::json::monotonic_resource memory;
    boost::system::error_code ec;
    // The tree lives in memory, which is declared first and so destroyed last.
    boost::json::value v = boost::json::parse(boost::json::string_view(text.data(), text.size()), ec, &memory);
    if (ec) throw Error("JSON parse error: " + ec.message());
    return convert(v);
}

void JsonRecords::appendQuoted(std::string& out, std::string_view text) {
    out += boost::json::serialize(boost::json::string_view(text.data(), text.size()));
}

namespace {
// Keeps a float a float: widened to double, 0.1f would need 0.10000000149011612 to read back
// exactly.
template <class F>
void appendShortest(std::string& out, F value) {
    if (!std::isfinite(value)) {  // JSON has no such numbers
        out += '0';
        return;
    }
    host::appendShortest(out, value);
}
}  // namespace

void JsonRecords::appendNumber(std::string& out, double value) { appendShortest(out, value); }
void JsonRecords::appendNumber(std::string& out, float value) { appendShortest(out, value); }

}  // namespace Orvex::Framework::Utils
