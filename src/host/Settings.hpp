#pragma once
// Stored string values by key, kept as one JSON object file in the data folder. Every change
// is written at once (atomically), so a value set is a value kept.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace host {

class Files;

class Settings {
public:
    // A missing or unreadable file gives empty settings; the next change rewrites it whole (an
    // unreadable one is set aside first, one that cannot be opened is never written over).
    explicit Settings(Files& files, std::string fileName = "settings.json");

    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

private:
    void load();
    void save();

    Files& files_;
    std::string fileName_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace host
