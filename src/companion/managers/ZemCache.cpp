#include "companion/managers/ZemCache.hpp"

#include <algorithm>
#include <string_view>

#include "companion/managers/ZemApp.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Managers {

using Utils::OrvexSerialization;
using Utils::TextDictionary;

namespace {

void debugLog(std::string_view line) {
    if (host::Host* h = host::Host::current(); h && ZemApp::debugEnabled()) h->log().info(line);
}

// One entry per key: a key already there gets the new text.
void put(TextDictionary& dictionary, const std::string& key, std::string value) {
    const auto found = std::find_if(dictionary.begin(), dictionary.end(),
                                    [&](const auto& entry) { return entry.first == key; });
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
    const auto found = std::find_if(dictionary.begin(), dictionary.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return found != dictionary.end() ? found->second : _default;
}

void ZemCache::LoadCache() {
    _cacheDiactionary.emplace();
    host::Host* h = host::Host::current();
    if (!h || !h->files().exists(kCacheFileName)) {
        debugLog("No cache found, creating a new one.");
        return;
    }
    const std::optional<std::string> text = h->files().readText(kCacheFileName);
    if (!text) {
        debugLog("Cache file could not be read: " + kCacheFileName);
        return;
    }
    try {
        if (auto read = OrvexSerialization::FromJson<TextDictionary>(*text)) {
            // A hand-edited file may repeat a key; the last one wins, as a rewrite keeps one.
            for (auto& [key, value] : *read) put(*_cacheDiactionary, key, std::move(value));
        }
        debugLog("Cache found!");
    } catch (const OrvexSerialization::Error& failure) {
        _cacheDiactionary.emplace();
        debugLog(failure.what());
    }
}

void ZemCache::SaveCache() {
    if (!_cacheDiactionary) return;
    host::Host* h = host::Host::current();
    if (!h) return;
    // writeText replaces the file atomically: a crash mid-write leaves the old cache whole.
    if (!h->files().writeText(kCacheFileName, OrvexSerialization::ToJson(*_cacheDiactionary)))
        h->log().warning("The cache could not be written to " + kCacheFileName);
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
