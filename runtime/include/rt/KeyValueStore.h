#pragma once
// A named local store of text keys and values that survives restarts: one file per
// store in the storage directory, read when the store is opened and replaced
// atomically by flush(). A store file that cannot be read or parsed opens empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Result.h"

namespace rt {

class KeyValueStore {
  public:
    // Opens the store of that name (letters, digits, '.', '_', '-'; not starting
    // with '.'). A store with another name stays empty and cannot be flushed.
    explicit KeyValueStore(std::string name);

    const std::string& name() const { return name_; }

    std::optional<std::string> get(std::string_view key) const;
    // The value of a key, or "" when it is absent.
    std::string value(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();
    std::vector<std::string> keys() const;

    // Writes the store to its file.
    Result<void> flush() const;

    // The file a store of that name lives in.
    static std::string fileName(std::string_view name);

  private:
    std::string name_;
    bool validName_;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace rt
