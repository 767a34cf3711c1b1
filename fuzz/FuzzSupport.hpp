#pragma once
// What every fuzz target shares: the input as text, failing loudly with the input shown, one
// headless host on a data folder of the process, and the round trip of a JSON record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "companion/utils/OrvexSerialization.hpp"
#include "companion/utils/StoredRecord.hpp"

namespace host {
class Files;
}

namespace fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Prints what failed and the input (escaped), then aborts: libFuzzer keeps the input.
[[noreturn]] void fail(std::string_view what, std::string_view input);
inline void expect(bool holds, std::string_view what, std::string_view input) {
    if (!holds) fail(what, input);
}

// The data folder of the running host, made on first use on an empty folder (in memory where
// the machine has /dev/shm, as every input is written to it) that is removed when the process
// ends.
host::Files& dataFiles();
// Empties the data folder (starting the host first), so each input starts from the same nothing.
void clearDataFolder();
// The text as the data file `name`, written directly: what another program or a broken disk
// may leave there.
void putDataFile(std::string_view name, std::string_view text);

// The text as a file holding it reads back: without a leading UTF-8 byte order mark.
inline std::string_view asRead(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// The name of a type for messages.
std::string typeName(const char* mangled);

// A record the reader gives is written and read again to the same record; a text it refuses
// throws only OrvexSerialization::Error. The record read, when there is one.
template <class Record>
std::optional<Record> checkRecord(std::string_view text) {
    using Orvex::Framework::Utils::OrvexSerialization;
    std::optional<Record> read;
    try {
        read = OrvexSerialization::FromJson<Record>(text);
    } catch (const OrvexSerialization::Error&) {
        return std::nullopt;
    }
    const std::string name = typeName(typeid(Record).name());
    if (!read) {
        expect(OrvexSerialization::isBlank(text), name + ": no record from a text", text);
        return std::nullopt;
    }
    const std::string written = OrvexSerialization::ToJson(*read);
    std::optional<Record> again;
    try {
        again = OrvexSerialization::FromJson<Record>(written);
    } catch (const OrvexSerialization::Error& error) {
        fail(name + ": what it wrote does not read back (" + error.what() + "): " + written, text);
    }
    expect(again && OrvexSerialization::ToJson(*again) == written, name + ": read, write, read changes it: " + written,
           text);
    return read;
}

// A record of the device's own files: only what the stored-record reader takes (an object of
// the record's shape), with checkRecord's round trip.
template <class Record>
std::optional<Record> checkStoredRecord(std::string_view text, Orvex::Framework::Utils::StoredShape shape = {}) {
    using Orvex::Framework::Utils::OrvexSerialization;
    try {
        if (!Orvex::Framework::Utils::ReadStoredRecord<Record>(text, shape)) return std::nullopt;
    } catch (const OrvexSerialization::Error&) {
        return std::nullopt;
    }
    return checkRecord<Record>(text);
}

template <class... Records>
void checkRecords(std::string_view text) {
    (checkRecord<Records>(text), ...);
}

}  // namespace fuzz
