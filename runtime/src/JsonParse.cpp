#include "rt/JsonParse.h"

#include <utility>
#include <vector>

namespace rt {
namespace {

// Thrown from the parser's callback to stop at the first level too deep, rather than
// reading the rest of a hostile document.
struct TooDeep {};

} // namespace

Json parseJson(std::string_view text, JsonComments comments) {
    // The callback's depth is the number of levels already open around the new one.
    Json::parser_callback_t bound = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && static_cast<size_t>(depth) >= kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text, bound, false, comments == JsonComments::Allowed);
    } catch (const TooDeep&) {
        return Json(Json::value_t::discarded);
    }
}

size_t jsonDepth(const Json& value) {
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        auto [v, above] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        const size_t level = above + 1;
        deepest = std::max(deepest, level);
        for (const auto& child : *v)
            open.emplace_back(&child, level);
    }
    return deepest;
}

} // namespace rt
