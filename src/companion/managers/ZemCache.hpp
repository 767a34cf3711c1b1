#pragma once
// The latest answers of the catalog requests, kept on the device so the panels can show them
// while the service cannot be reached. A text dictionary held class-wide and stored as one
// JSON object in "/cache.txt" when the component is destroyed.

#include <optional>
#include <string>

#include "companion/utils/OrvexMonoSingleton.hpp"
#include "companion/utils/OrvexSerialization.hpp"

namespace Orvex::Framework::Managers {

class ZemCache : public Utils::OrvexMonoSingleton<ZemCache> {
public:
    inline static const std::string kCacheFileName = "/cache.txt";

    // None until loaded.
    inline static std::optional<Utils::TextDictionary> _cacheDiactionary;

    // The dictionary, loaded from the file on first use.
    static Utils::TextDictionary& cacheDiactionary();

    // Adds the key or replaces its text; the dictionary keeps one entry per key.
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& _default);

    // A missing or unreadable file gives an empty dictionary (host::Files sets an unreadable
    // one aside first).
    static void LoadCache();
    // Writes the dictionary, when there is one, as a whole new file.
    static void SaveCache();

    void Init() override;
    void onDestroy() override;
};

}  // namespace Orvex::Framework::Managers
