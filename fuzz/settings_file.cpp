// The host's stored settings file: every text value of the file's object is there, nothing
// else is, and a change writes a file that reads back to the same values.

#include <boost/json.hpp>

#include "FuzzSupport.hpp"
#include "host/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::clearDataFolder();
    fuzz::putDataFile("settings.json", input);
    host::Settings settings(fuzz::dataFiles());

    // Values are whatever bytes the game stored, so invalid UTF-8 is no reason to refuse a file.
    boost::json::parse_options options;
    options.allow_invalid_utf8 = true;
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(fuzz::asRead(input), error, {}, options);
    const boost::json::object* values = !error ? root.if_object() : nullptr;
    if (values) {
        for (const auto& [key, value] : *values) {
            const auto* text = value.if_string();
            fuzz::expect(settings.hasKey(key) == (text != nullptr),
                         "a key of the file is missing, or one with no text is there", input);
            if (text) fuzz::expect(settings.getString(key) == std::string_view(*text), "a value changed", input);
        }
    }
    fuzz::expect(!settings.hasKey("probe") || (values && values->contains("probe")), "a key came from nowhere", input);

    if (!values) return 0;
    settings.setString("probe", "value");
    const host::Settings again(fuzz::dataFiles());
    fuzz::expect(again.getString("probe") == "value", "a value set was not kept", input);
    for (const auto& [key, value] : *values)
        if (key != "probe")
            fuzz::expect(again.hasKey(key) == settings.hasKey(key) && again.getString(key) == settings.getString(key),
                         "the rewritten file reads back to other values", input);
    return 0;
}
