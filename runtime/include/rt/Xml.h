#pragma once
// The few XML documents the programs exchange: flat records (a root element whose
// children are named text fields, as in <root><code>0</code><jcid>7</jcid></root>),
// the module configuration and the update information. A document that does not
// parse is a failure with the parser's message, never a crash.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/Result.h"

namespace rt {

// A root element and its child elements' texts, in document order. Texts are
// trimmed of surrounding blanks; an element with no text has "".
class XmlRecord {
  public:
    XmlRecord() = default;
    explicit XmlRecord(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }
    void setRoot(std::string r) { root_ = std::move(r); }

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Text of the first field of that name, or null.
    const std::string* find(std::string_view name) const;
    // Text of the first field of that name, or `fallback` when there is none.
    std::string get(std::string_view name, std::string_view fallback = "") const;
    // Sets the first field of that name, or adds one at the end.
    void set(std::string_view name, std::string_view text);

    using Field = std::pair<std::string, std::string>;
    const std::vector<Field>& fields() const { return fields_; }

  private:
    std::string root_;
    std::vector<Field> fields_;
};

Result<XmlRecord> parseXmlRecord(std::string_view document);
// Compact text without a declaration: <root><a>1</a></root>. Texts are escaped.
std::string writeXmlRecord(const XmlRecord& record);

// "config.xml" as packed with the application: <config><updateInfoURL/><version/></config>.
struct PackedConfig {
    std::string version;
    std::string updateInfoURL;
};
// "config.xml" as stored beside a cached module: <config><version/></config>.
struct StoredConfig {
    std::string version;
};
// The update information: <.><version/><downloadURL/><signature/></.>; the
// signature is empty when the document has none.
struct UpdateInfo {
    std::string version;
    std::string downloadURL;
    std::string signature;
};

// Missing elements read as "".
Result<PackedConfig> parsePackedConfig(std::string_view document);
Result<StoredConfig> parseStoredConfig(std::string_view document);
Result<UpdateInfo> parseUpdateInfo(std::string_view document);
std::string writePackedConfig(const PackedConfig& config);
std::string writeStoredConfig(const StoredConfig& config);

// A version as a decimal number: "1.34" 1.34, "1.100" 1.1; "", "abc", "1.2.3"
// and non-finite values are no number.
std::optional<double> parseVersion(std::string_view text);

} // namespace rt
