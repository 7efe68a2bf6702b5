#include "rt/KeyValueStore.h"

#include <cctype>

#include "rt/Files.h"
#include "rt/JsonParse.h"
#include "rt/Value.h"

namespace rt {
namespace {

// A store name becomes a file name, so it may not reach outside the storage directory.
bool isValidName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

std::string KeyValueStore::fileName(std::string_view name) {
    return std::string(name) + ".store";
}

KeyValueStore::KeyValueStore(std::string name) : name_(std::move(name)), validName_(isValidName(name_)) {
    if (!validName_) return;
    auto text = readTextFile(Files::storageFile(fileName(name_)));
    if (!text) return;
    Json doc = parseJson(*text);
    if (!doc.is_object()) return;
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) values_[key] = value.get<std::string>();
}

std::optional<std::string> KeyValueStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string KeyValueStore::value(std::string_view key) const {
    return get(key).value_or("");
}

bool KeyValueStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void KeyValueStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void KeyValueStore::clear() {
    values_.clear();
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

Result<void> KeyValueStore::flush() const {
    if (!validName_) return Failure{"Invalid store name: " + name_};
    Json doc = Json::object();
    for (const auto& [key, value] : values_)
        doc[key] = value;
    // Invalid UTF-8 in a value is replaced rather than making the write fail.
    std::string text = doc.dump(1, '\t', false, Json::error_handler_t::replace);
    // The store holds the remembered account: only its owner may read it.
    return savePrivateFile(Files::storageFile(fileName(name_)), text);
}

} // namespace rt
