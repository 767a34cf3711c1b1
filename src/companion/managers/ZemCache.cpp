#include "companion/managers/ZemCache.hpp"

#include <algorithm>
#include <string_view>

#include "companion/managers/CompanionLog.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/utils/StoredRecord.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Managers {

using Utils::OrvexSerialization;
using Utils::TextDictionary;

namespace {

// One entry per key: a key already there gets the new text.
void put(TextDictionary& dictionary, const std::string& key, std::string value) {
    const auto found =
        std::find_if(dictionary.begin(), dictionary.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != dictionary.end())
        found->second = std::move(value);
    else
        dictionary.emplace_back(key, std::move(value));
}

}  // namespace

TextDictionary& ZemCache::cacheDiactionary() {
    if (!_cacheDiactionary) LoadCache();
    return *_cacheDiactionary;
}

void ZemCache::SetString(const std::string& key, const std::string& value) { put(cacheDiactionary(), key, value); }

std::string ZemCache::GetString(const std::string& key, const std::string& _default) {
    const TextDictionary& dictionary = cacheDiactionary();
    const auto found =
        std::find_if(dictionary.begin(), dictionary.end(), [&](const auto& entry) { return entry.first == key; });
    return found != dictionary.end() ? found->second : _default;
}

void ZemCache::LoadCache() {
    _cacheDiactionary.emplace();
    host::Host* h = host::Host::current();
    const auto use = [](const std::string& text) {
        if (auto read = Utils::ReadStoredRecord<TextDictionary>(text)) {
            // A hand-edited file may repeat a key; the last one wins, as a rewrite keeps one.
            for (auto& [key, value] : *read) put(*_cacheDiactionary, key, std::move(value));
        }
    };
    const auto found = h ? h->files().load(kCacheFileName, use) : host::Files::Load::Missing;
    if (found == host::Files::Load::Missing) CompanionLog::debug("No cache found, creating a new one.");
    if (found == host::Files::Load::Used) CompanionLog::debug("Cache found!");
}

void ZemCache::SaveCache() {
    if (!_cacheDiactionary) return;
    // Replaced atomically: a crash mid-write leaves the old cache whole.
    if (host::Host* h = host::Host::current())
        h->files().store(kCacheFileName, OrvexSerialization::ToJson(*_cacheDiactionary));
}

void ZemCache::Init() {
    // Entries set before the component existed are newer than the file: keep them.
    if (!_cacheDiactionary) LoadCache();
}

void ZemCache::onDestroy() {
    SaveCache();
    OrvexMonoSingleton<ZemCache>::onDestroy();
}

}  // namespace Orvex::Framework::Managers
