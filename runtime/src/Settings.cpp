/*
 * Keeps the process's settings as strings in one in-memory map that all the methods share. The
 * transparent comparator lets a string_view be looked up without building a string.
 */
#include "rt/Settings.h"

namespace rt {
namespace {

std::map<std::string, std::string, std::less<>>& values() {
    static std::map<std::string, std::string, std::less<>> v;
    return v;
}

} // namespace

void Settings::set(std::string_view key, std::string value) {
    values().insert_or_assign(std::string(key), std::move(value));
}

void Settings::erase(std::string_view key) {
    auto it = values().find(key);
    if (it != values().end()) values().erase(it);
}

void Settings::clear() {
    values().clear();
}

std::optional<std::string> Settings::find(std::string_view key) {
    auto it = values().find(key);
    // Tells an absent key from one set to an empty string.
    if (it == values().end()) return std::nullopt;
    return it->second;
}

std::string Settings::get(std::string_view key, std::string_view fallback) {
    auto it = values().find(key);
    // The fallback serves only an absent key; a key set to an empty string gives that empty
    // string.
    return it == values().end() ? std::string(fallback) : it->second;
}

const std::map<std::string, std::string, std::less<>>& Settings::all() {
    // This is the live map, not a copy: later changes show through it, and erasing invalidates
    // iterators to the erased entry.
    return values();
}

} // namespace rt
