/*
 * Reads a JSON object of strings into a map once, in the constructor, and answers lookups from
 * that map alone. Each change edits the map first and then stores all of it again through Files.
 */
#include "host/Settings.hpp"

#include <boost/json.hpp>
#include <stdexcept>

#include "host/Files.hpp"

namespace host {

Settings::Settings(Files& files, std::string fileName) : files_(files), fileName_(std::move(fileName)) { load(); }

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return std::string(found != values_.end() ? std::string_view(found->second) : fallback);
}

void Settings::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    save();
}

bool Settings::hasKey(std::string_view key) const { return values_.contains(key); }

void Settings::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    // An absent key changes nothing, so nothing is written.
    if (found == values_.end()) return;
    values_.erase(found);
    save();
}

void Settings::deleteAll() {
    values_.clear();
    save();
}

void Settings::load() {
    files_.load(fileName_, [this](const std::string& text) {
        // An empty file holds nothing to keep.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
        // Stored values are whatever bytes the game gave, so a value cut inside a UTF-8 sequence
        // must not make the whole file unreadable.
        boost::json::parse_options options;
        options.allow_invalid_utf8 = true;
        boost::system::error_code error;
        const boost::json::value root = boost::json::parse(text, error, {}, options);
        // Throwing out of the callback passes the failure to files_.load(). Nothing has been put
        // in values_ yet, so the settings stay empty.
        if (error) throw std::runtime_error(error.message());
        if (!root.is_object()) throw std::runtime_error("not a JSON object");
        // Only string members are taken: {"a":"x","b":3} gives just "a", and the next save()
        // writes the file without "b".
        for (const auto& [key, value] : root.get_object())
            if (value.is_string()) values_.emplace(std::string(key), std::string(value.get_string()));
    });
}

void Settings::save() {
    // Built from the sorted map, so the keys are added in sorted order.
    boost::json::object root;
    for (const auto& [key, value] : values_) root.emplace(key, value);
    files_.store(fileName_, boost::json::serialize(root));
}

}  // namespace host
