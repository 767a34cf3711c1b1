#pragma once
// Records <-> JSON text, with the conventions the service, the cache files and the device plugin
// rely on: one compact object per record, members in declaration order named like the fields,
// absent text as "", absent array as [], missing members keep their defaults, unknown members
// are ignored, and unreadable text is a failure (OrvexSerialization::Error) the caller catches.
//
// A record is a plain struct described once with BOOST_DESCRIBE_STRUCT; fields may be texts,
// flags, numbers, enumerations, vectors, nested records (std::optional<Record> when they may be
// absent) and text dictionaries.

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvex::Framework::Utils {

// A dictionary of texts that keeps its insertion order, as the key-value cache writes it.
using TextDictionary = std::vector<std::pair<std::string, std::string>>;

// What the reader hands the typed code: a parsed JSON value.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::int64_t integer = 0;  // exact value when the number is whole
    bool isInteger = false;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    const JsonValue* member(std::string_view name) const {
        for (const auto& [key, value] : members)
            if (key == name) return &value;
        return nullptr;
    }
};

class OrvexSerialization {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    template <class T>
    static std::string ToJson(const T& value) {
        std::string out;
        write(out, value);
        return out;
    }
    // No value at all gives the empty text.
    template <class T>
    static std::string ToJson(const std::optional<T>& value) {
        return value ? ToJson(*value) : std::string();
    }

    // The empty text gives no record; text that is not well-formed JSON throws Error.
    template <class T>
    static std::optional<T> FromJson(std::string_view serializedState) {
        if (isBlank(serializedState)) return std::nullopt;
        const JsonValue parsed = parse(serializedState);
        T value{};
        read(parsed, value);
        return value;
    }

    // Parsing and string quoting live in the source file, keeping the JSON library out of headers.
    static JsonValue parse(std::string_view text);
    static void appendQuoted(std::string& out, std::string_view text);
    // Shortest text that reads back as the same number.
    static void appendNumber(std::string& out, double value);
    static void appendNumber(std::string& out, float value);

private:
    static bool isBlank(std::string_view text) {
        return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    }

    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    template <class T>
    static void write(std::string& out, const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            appendQuoted(out, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            out += std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            out += std::to_string(value);
        } else if constexpr (std::is_same_v<T, float>) {
            appendNumber(out, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            appendNumber(out, static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, TextDictionary>) {
            out += '{';
            bool first = true;
            for (const auto& [key, text] : value) {
                if (!std::exchange(first, false)) out += ',';
                appendQuoted(out, key);
                out += ':';
                appendQuoted(out, text);
            }
            out += '}';
        } else if constexpr (IsVector<T>::value) {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!std::exchange(first, false)) out += ',';
                write(out, item);
            }
            out += ']';
        } else if constexpr (IsOptional<T>::value) {
            // A nested record without value is written with its defaults.
            write(out, value ? *value : typename T::value_type{});
        } else {
            static_assert(boost::describe::has_describe_members<T>::value,
                          "describe the record with BOOST_DESCRIBE_STRUCT");
            out += '{';
            bool first = true;
            using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
            boost::mp11::mp_for_each<Members>([&](auto member) {
                if (!std::exchange(first, false)) out += ',';
                appendQuoted(out, member.name);
                out += ':';
                write(out, value.*member.pointer);
            });
            out += '}';
        }
    }

    template <class T>
    static void read(const JsonValue& json, T& value) {
        using Kind = JsonValue::Kind;
        if constexpr (std::is_same_v<T, std::string>) {
            if (json.kind == Kind::String) value = json.text;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (json.kind == Kind::Bool) value = json.boolean;
        } else if constexpr (std::is_enum_v<T>) {
            if (json.kind == Kind::Number) value = static_cast<T>(json.integer);
        } else if constexpr (std::is_integral_v<T>) {
            if (json.kind == Kind::Number) value = static_cast<T>(json.isInteger ? json.integer : static_cast<std::int64_t>(json.number));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (json.kind == Kind::Number) value = static_cast<T>(json.number);
        } else if constexpr (std::is_same_v<T, TextDictionary>) {
            if (json.kind != Kind::Object) return;
            value.clear();
            for (const auto& [key, item] : json.members)
                if (item.kind == Kind::String) value.emplace_back(key, item.text);
        } else if constexpr (IsVector<T>::value) {
            if (json.kind != Kind::Array) return;
            value.clear();
            for (const auto& item : json.items) read(item, value.emplace_back());
        } else if constexpr (IsOptional<T>::value) {
            if (json.kind != Kind::Object) return;
            read(json, value.emplace());
        } else {
            static_assert(boost::describe::has_describe_members<T>::value,
                          "describe the record with BOOST_DESCRIBE_STRUCT");
            if (json.kind != Kind::Object) return;
            using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
            boost::mp11::mp_for_each<Members>([&](auto member) {
                if (const JsonValue* found = json.member(member.name)) read(*found, value.*member.pointer);
            });
        }
    }
};

}  // namespace Orvex::Framework::Utils
