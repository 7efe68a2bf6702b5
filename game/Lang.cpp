/*
 * Fills numbered placeholders in text templates and builds coloured HTML runs. A table lookup ends
 * in the same filling step as a direct call, and both turn values into text through textOf, which
 * coloured runs use as well before escaping.
 */
#include "Lang.h"

#include <cstdio>

namespace {

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // Inserted text is not searched again in the same pass.
    size_t at = text.find(what);
    while (at != std::string::npos) {
        text.replace(at, what.size(), with);
        at = text.find(what, at + with.size());
    }
}

std::string hexOf(uint32_t color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", color);
    return buf;
}

} // namespace

// Nested lists flatten into one comma-joined text: [1,[2,3]] gives "1,2,3", and an empty list
// gives "".
std::string Lang::textOf(const Json& v) {
    if (!v.is_array()) return rt::toText(v);
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += textOf(v[i]);
    }
    return out;
}

std::string Lang::sprintfList(std::string_view format, const Json& values) {
    const Json* list = &values;
    // Only one level is spread: [[5,6]] fills $<1> with 5 and $<2> with 6, while [[5,6],7] fills
    // $<1> with "5,6".
    if (values.is_array() && values.size() == 1 && values[0].is_array()) list = &values[0];
    std::string out(format);
    if (!list->is_array()) return out;
    for (size_t n = 1; n <= list->size(); ++n)
        replaceAll(out, "$<" + std::to_string(n) + ">", textOf((*list)[n - 1]));
    return out;
}

std::string Lang::getLangList(const Table* table, std::string_view key, const Json& values) {
    if (!table) return {};
    auto it = table->find(key);
    if (it == table->end() || !it->second) return {};
    // The extra array is what sprintfList spreads again, so values [1,2] still fill two
    // placeholders, and a single list argument stays whole in $<1>.
    return sprintfList(*it->second, Json::array({values}));
}

std::string Lang::getColorHtml(const std::vector<ColorRun>& runs) {
    std::string out;
    for (const auto& [text, color] : runs)
        out += "<font color=\"#" + hexOf(color) + "\">" + escapeHtml(textOf(text)) + "</font>";
    return out;
}

std::string Lang::escapeHtml(std::string_view text) {
    return rt::escapeHtml(text);
}
