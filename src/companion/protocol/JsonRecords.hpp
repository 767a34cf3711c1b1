#pragma once
// Records <-> JSON text, with the conventions the service, the cache files and the device plugin
// rely on: one compact object per record, members in declaration order named like the fields,
// absent text as "", absent array as [], missing members keep their defaults, unknown members
// are ignored, and unreadable text is a failure: FromJson throws JsonRecords::Error.
// Both ends of the protocol write and read by these rules, so it stands on no host: only on
// host/NumberText, a library of the standard library alone (the companion's OrvexSerialization
// adds the readings that log to the host).
// A number that does not fit its field (a fraction or out of range for an integer, beyond a
// float's range) makes the text unreadable; an integer is fine for a floating-point field.
//
// A record is a plain struct described once with BOOST_DESCRIBE_STRUCT; fields may be texts,
// flags, numbers, enumerations, vectors, nested records (std::optional<Record> when they may be
// absent) and text dictionaries.

#include <boost/describe.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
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
    struct Member;

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;  // every number, to the nearest double
    // A whole number exactly, in each of the two types it fits. Integers within 64 bits are
    // exact whatever their sign; a number written with a fraction or an exponent (3.0, 1e2)
    // is whole when its double is, up to 2^53, where doubles still hold every whole number.
    std::optional<std::int64_t> wholeSigned;
    std::optional<std::uint64_t> wholeUnsigned;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<Member> members;

    const JsonValue* member(std::string_view name) const;

    // The number as an integer type, none when it is not whole or out of the type's range.
    template <class T>
    std::optional<T> whole() const {
        if constexpr (std::is_signed_v<T>) {
            if (wholeSigned && std::in_range<T>(*wholeSigned)) return static_cast<T>(*wholeSigned);
        } else {
            if (wholeUnsigned && std::in_range<T>(*wholeUnsigned)) return static_cast<T>(*wholeUnsigned);
        }
        return std::nullopt;
    }
};

// A named member rather than a std::pair: a pair of an incomplete JsonValue cannot be checked
// for its constructors while JsonValue is being defined (clang with libstdc++ refuses it).
struct JsonValue::Member {
    std::string key;
    JsonValue value;
};

inline const JsonValue* JsonValue::member(std::string_view name) const {
    for (const Member& entry : members)
        if (entry.key == name) return &entry.value;
    return nullptr;
}

class JsonRecords {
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
        return FromValue<T>(parse(serializedState));
    }

    // Nothing but white space: the text of no record.
    static bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

    // Parsing and string quoting live in the source file, keeping the JSON library out of headers.
    static JsonValue parse(std::string_view text);
    static void appendQuoted(std::string& out, std::string_view text);
    // Shortest text that reads back as the same number.
    static void appendNumber(std::string& out, double value);
    static void appendNumber(std::string& out, float value);

    // A value already parsed (one item of a list read on its own) into a record.
    template <class T>
    static T FromValue(const JsonValue& parsed) {
        T value{};
        read(parsed, value);
        return value;
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    // A number that does not fit its field is as unreadable as broken text: a converted
    // value out of the type's range would be undefined, and a silently changed one a lie.
    static std::string numberText(const JsonValue& json) {
        std::string text;
        appendNumber(text, json.number);
        return text;
    }
    template <class T>
    static T wholeNumber(const JsonValue& json) {
        if (const std::optional<T> whole = json.whole<T>()) return *whole;
        throw Error("the number " + numberText(json) + " does not fit a field of " +
                    (std::is_signed_v<T> ? "" : "unsigned ") + std::to_string(sizeof(T) * 8) + "-bit whole numbers");
    }
    template <class T>
    static T realNumber(const JsonValue& json) {
        if (!(std::abs(json.number) <= static_cast<double>(std::numeric_limits<T>::max())))
            throw Error("the number " + numberText(json) + " is out of range for its field");
        return static_cast<T>(json.number);
    }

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
            if (json.kind == Kind::Number) value = static_cast<T>(wholeNumber<std::underlying_type_t<T>>(json));
        } else if constexpr (std::is_integral_v<T>) {
            if (json.kind == Kind::Number) value = wholeNumber<T>(json);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (json.kind == Kind::Number) value = realNumber<T>(json);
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
