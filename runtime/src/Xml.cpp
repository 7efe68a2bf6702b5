/*
 * Turns small XML documents into plain structs and back with pugixml. The readers load their text
 * through parseDocument, which hands back the root element or a Failure with the reason, and then
 * copy the texts they need into strings, so their results don't depend on the parsed tree. The
 * writers build a new tree and serialise it through write. XmlRecord holds a flat document as an
 * ordered list of names and texts, and parseVersion is a strict conversion from text to a finite
 * number.
 */
#include "rt/Xml.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

namespace rt {
namespace {

// Blanks around texts are layout, not content.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default | pugi::parse_trim_pcdata;

// The returned node is a handle into doc, so doc must outlive it.
Result<pugi::xml_node> parseDocument(pugi::xml_document& doc, std::string_view text) {
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_utf8);
    if (!parsed) {
        return Failure{std::string("XML parse error at offset ") + std::to_string(parsed.offset) + ": " +
                       parsed.description()};
    }
    pugi::xml_node root = doc.document_element();
    if (!root) return Failure{"XML document has no root element"};
    return root;
}

std::string childText(pugi::xml_node root, const char* name) {
    // A missing child is a null node whose text reads as "", so an absent element and an empty one
    // look the same here.
    return root.child(name).text().get();
}

std::string write(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, and the output begins at the root element.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

void appendText(pugi::xml_node parent, const std::string& name, const std::string& text) {
    parent.append_child(name.c_str()).text().set(text.c_str());
}

} // namespace

// The pointer leads into fields_, so adding a field may invalidate it.
const std::string* XmlRecord::find(std::string_view name) const {
    for (const auto& [n, text] : fields_)
        if (n == name) return &text;
    return nullptr;
}

std::string XmlRecord::get(std::string_view name, std::string_view fallback) const {
    const std::string* text = find(name);
    return text ? *text : std::string(fallback);
}

// Replacing a text leaves the field in its place and a new name goes to the end, so fields are
// written in the order they were first set.
void XmlRecord::set(std::string_view name, std::string_view text) {
    for (auto& [n, t] : fields_) {
        if (n == name) {
            t = text;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(text));
}

Result<XmlRecord> parseXmlRecord(std::string_view document) {
    pugi::xml_document doc;
    auto root = parseDocument(doc, document);
    if (!root) return Failure{root.error()};
    // A repeated name keeps its first text, as lookups read it.
    XmlRecord record(root->name());
    for (pugi::xml_node child : root->children()) {
        // Skips comments and loose text between the elements. Elements nested deeper add nothing,
        // as only a child's own text is read.
        if (child.type() != pugi::node_element || record.has(child.name())) continue;
        record.set(child.name(), child.text().get());
    }
    return record;
}

std::string writeXmlRecord(const XmlRecord& record) {
    pugi::xml_document doc;
    // An element needs a name, so a record without one is written under "root".
    pugi::xml_node root = doc.append_child(record.root().empty() ? "root" : record.root().c_str());
    for (const auto& [name, text] : record.fields())
        appendText(root, name, text);
    return write(doc);
}

Result<PackedConfig> parsePackedConfig(std::string_view document) {
    pugi::xml_document doc;
    auto root = parseDocument(doc, document);
    if (!root) return Failure{root.error()};
    return PackedConfig{childText(*root, "version"), childText(*root, "updateInfoURL")};
}

Result<StoredConfig> parseStoredConfig(std::string_view document) {
    pugi::xml_document doc;
    auto root = parseDocument(doc, document);
    if (!root) return Failure{root.error()};
    return StoredConfig{childText(*root, "version")};
}

Result<UpdateInfo> parseUpdateInfo(std::string_view document) {
    pugi::xml_document doc;
    auto root = parseDocument(doc, document);
    if (!root) return Failure{root.error()};
    return UpdateInfo{childText(*root, "version"), childText(*root, "downloadURL"),
                      childText(*root, "signature")};
}

std::string writePackedConfig(const PackedConfig& config) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("config");
    appendText(root, "updateInfoURL", config.updateInfoURL);
    appendText(root, "version", config.version);
    return write(doc);
}

std::string writeStoredConfig(const StoredConfig& config) {
    pugi::xml_document doc;
    appendText(doc.append_child("config"), "version", config.version);
    return write(doc);
}

// Accepts one plain decimal number with blanks around it: " 1.5\n" gives 1.5, while "1.2.3" passes
// the character check but fails because strtod stops at the second point.
std::optional<double> parseVersion(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return std::nullopt;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    std::string digits(text.substr(begin, end - begin));
    // Keeps out forms strtod would accept, such as exponents, hexadecimal, "inf" and "nan".
    for (char c : digits)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'))
            return std::nullopt;
    char* stop = nullptr;
    double v = std::strtod(digits.c_str(), &stop);
    // A lone "-" converts nothing and leaves stop at the start; a number too large becomes
    // infinite. Both are refused.
    if (stop != digits.c_str() + digits.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace rt
