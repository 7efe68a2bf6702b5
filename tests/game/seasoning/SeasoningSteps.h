#pragma once
// Replies of the seasoning commands for the tests: a general's information with
// the friends invited for it, and pages of friends that can be invited.
#include <string>
#include <vector>

#include "rt/Value.h"

namespace seasoning {

using rt::Json;

// Friends invited, one for each number of helps given.
inline Json invited(const std::vector<int>& helps) {
    Json out = Json::array();
    for (size_t i = 0; i < helps.size(); ++i)
        out.push_back({{"mc", "友" + std::to_string(i + 1)}, {"s", helps[i]}, {"sex", 0}, {"jb", 20}});
    return out;
}

// The information of general gid (鲁智深 by default); fields given replace.
inline Json info(int gid, const Json& with = Json::object(), const Json& friends = Json::array()) {
    Json subject{{"wjid", gid}, {"mc", "鲁智深"}, {"tx", "WJ_luzhishen"},
                 {"zy", 1},     {"tf", 31},       {"llcs", 0},
                 {"jj", 1},     {"llrs", 5},      {"gjl", 160},
                 {"fyl", 170},  {"tl", 200},      {"mj", 60},
                 {"llgjl", 4},  {"llfyl", 5},     {"lltl", 6},
                 {"llmj", 2}};
    subject.update(with);
    return {{"status", 0}, {"xxinfo", Json::array({subject})}, {"yyqhy", friends}};
}

// A page of invitable friends of these invitation states, their ids from first on,
// and the count over all pages.
inline Json friendsPage(int first, const std::vector<int>& types, int total) {
    Json list = Json::array();
    for (size_t i = 0; i < types.size(); ++i) {
        const int jsid = first + static_cast<int>(i);
        list.push_back({{"jsid", jsid},
                        {"mc", "朋友" + std::to_string(jsid)},
                        {"type", types[i]},
                        {"sex", 1},
                        {"jb", 15}});
    }
    return {{"status", 0}, {"list", list}, {"zs", total}};
}

} // namespace seasoning
