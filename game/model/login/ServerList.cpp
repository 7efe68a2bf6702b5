#include "model/login/ServerList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "utils/ReplyFields.h"

using replyfields::field;
using rt::Json;

namespace {

// Marks in server entries: true or non-zero.
bool flag(const Json& v) {
    if (v.is_string()) {
        double n = rt::toNumber(v);
        return std::isnan(n) ? !v.get_ref<const std::string&>().empty() : n != 0;
    }
    return rt::truthy(v);
}

// Server list order: a missing value lowest, then every value that reads as a
// number (numbers, flags, texts such as "1") by that number, then the other texts
// by their text (a total order, so sorting mixed lists stays sound).
int compareValues(const Json& a, const Json& b) {
    auto rank = [](const Json& v) {
        if (v.is_number() || v.is_boolean()) return 1;
        if (v.is_string()) return std::isnan(rt::toNumber(v)) ? 2 : 1;
        return 0;
    };
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        double x = rt::toNumber(a), y = rt::toNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 2) {
        int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

} // namespace

ServerList::Arranged ServerList::arrange(const Json& list) {
    Arranged out;
    // An entry that is no record is no server.
    std::vector<Json> entries;
    for (const Json& entry : replyfields::records(list))
        entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
        for (const char* key : {"tj", "js", "sj"}) {
            int c = compareValues(field(a, key), field(b, key));
            if (c != 0) return c > 0;
        }
        return false;
    });
    std::vector<Json> withRole;
    for (auto& entry : entries) {
        if (flag(field(entry, "tj"))) out.recommended = entry;
        if (flag(field(entry, "js"))) withRole.push_back(entry);
        out.all.push_back(std::move(entry));
    }
    std::stable_sort(withRole.begin(), withRole.end(), [](const Json& a, const Json& b) {
        return compareValues(field(a, "sj"), field(b, "sj")) > 0;
    });
    for (auto& entry : withRole)
        out.withRole.push_back(std::move(entry));
    return out;
}
