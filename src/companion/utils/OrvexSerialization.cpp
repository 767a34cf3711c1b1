#include "companion/utils/OrvexSerialization.hpp"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>

namespace Orvex::Framework::Utils {

namespace {

JsonValue convert(const boost::json::value& v) {
    JsonValue out;
    switch (v.kind()) {
        case boost::json::kind::null: break;
        case boost::json::kind::bool_:
            out.kind = JsonValue::Kind::Bool;
            out.boolean = v.get_bool();
            break;
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
            out.kind = JsonValue::Kind::Number;
            out.isInteger = true;
            out.integer = v.is_int64() ? v.get_int64() : static_cast<std::int64_t>(v.get_uint64());
            out.number = static_cast<double>(out.integer);
            break;
        case boost::json::kind::double_:
            out.kind = JsonValue::Kind::Number;
            out.number = v.get_double();
            out.isInteger = std::trunc(out.number) == out.number && std::abs(out.number) < 9.2e18;
            out.integer = out.isInteger ? static_cast<std::int64_t>(out.number) : 0;
            break;
        case boost::json::kind::string:
            out.kind = JsonValue::Kind::String;
            out.text = std::string(v.get_string());
            break;
        case boost::json::kind::array:
            out.kind = JsonValue::Kind::Array;
            for (const auto& item : v.get_array()) out.items.push_back(convert(item));
            break;
        case boost::json::kind::object:
            out.kind = JsonValue::Kind::Object;
            for (const auto& member : v.get_object())
                out.members.emplace_back(std::string(member.key()), convert(member.value()));
            break;
    }
    return out;
}

}  // namespace

JsonValue OrvexSerialization::parse(std::string_view text) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(boost::json::string_view(text.data(), text.size()), ec);
    if (ec) throw Error("JSON parse error: " + ec.message());
    return convert(v);
}

void OrvexSerialization::appendQuoted(std::string& out, std::string_view text) {
    out += boost::json::serialize(boost::json::string_view(text.data(), text.size()));
}

namespace {
template <class F>
void appendShortest(std::string& out, F value) {
    if (!std::isfinite(value)) {  // JSON has no such numbers
        out += '0';
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
}  // namespace

void OrvexSerialization::appendNumber(std::string& out, double value) { appendShortest(out, value); }
void OrvexSerialization::appendNumber(std::string& out, float value) { appendShortest(out, value); }

}  // namespace Orvex::Framework::Utils
