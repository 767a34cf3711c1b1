/*
 * Finds the level table to play and falls back to the standard one when the choice fails. Asked
 * gives a name, readSource turns it into text from the resources or from a file, and Load has
 * LevelTable parse and validate that text. Any fault leads to the fallback, with the faults kept
 * in the result.
 */
#include "game/core/LevelTables.hpp"

#include <filesystem>
#include <utility>

#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"
#include "host/Settings.hpp"

namespace {

std::string shippedNames() {
    std::string names;
    for (const auto& shipped : LevelTables::kShipped) names += (names.empty() ? "" : ", ") + std::string(shipped.name);
    return names;
}

// The table's text and its name in the record, or the fault that keeps it from being read.
struct Source {
    // Without a value when reading failed; `fault` then says why.
    std::optional<std::string> text;
    std::string name;
    std::string fault;
};

Source readSource(host::Host& host, std::string_view asked) {
    // Shipped names are tried first, so a file called "mixed" needs a path such as "./mixed" to be
    // reached.
    if (const auto* shipped = LevelTables::Find(asked)) {
        Source source{host.resources().loadText(shipped->resource), std::string(shipped->name), {}};
        if (!source.text) source.fault = "the shipped file is missing";
        return source;
    }
    const std::filesystem::path file{std::string(asked)};
    // The prefix keeps a file named "standard" from sharing the shipped table's progress record.
    Source source{host::Files::readFile(file), "file:" + file.filename().string(), {}};
    if (!source.text)
        source.fault = "\"" + std::string(asked) + "\" is neither a level table of the game (" + shippedNames() +
                       ") nor a file that can be read";
    return source;
}

}  // namespace

const LevelTables::Shipped* LevelTables::Find(std::string_view name) {
    for (const auto& shipped : kShipped)
        if (shipped.name == name) return &shipped;
    return nullptr;
}

std::string LevelTables::Asked(host::Host& host) {
    if (!forThisRun.empty()) return forThisRun;
    return host.settings().getString(kSetting, kStandard);
}

LevelTables::Loaded LevelTables::Load(host::Host& host, std::string_view asked) {
    Loaded loaded;
    loaded.asked = std::string(asked);
    Source source = readSource(host, asked);
    if (source.text) {
        std::string error;
        loaded.table = LevelTable::Parse(*source.text, error);
        if (loaded.table)
            loaded.faults = LevelTable::Validate(*loaded.table);
        else
            loaded.faults.push_back(std::move(error));
    } else {
        loaded.faults.push_back(std::move(source.fault));
    }
    // The name is set even for a refused table, and replaced below if the standard one takes over.
    loaded.name = std::move(source.name);
    if (loaded.faults.empty()) return loaded;

    for (const auto& fault : loaded.faults) host.log().error("Level table \"" + loaded.asked + "\" refused: " + fault);
    loaded.table.reset();
    // Ends the recursion: a refused standard table returns here without a table, so Load calls
    // itself at most once.
    if (asked == kStandard) return loaded;
    // Only the table and its name are taken over; `asked` and `faults` still describe the refused
    // choice.
    Loaded standard = Load(host, kStandard);
    loaded.table = std::move(standard.table);
    loaded.name = std::move(standard.name);
    return loaded;
}
