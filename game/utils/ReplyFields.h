#pragma once
// Reading server replies and records the loose way the game does: a member that is
// missing, or asked of something that is no record, reads as null.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/Value.h"

namespace replyfields {

using rt::Json;

inline const Json& field(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

// The record carries the key with a value (0 and "" included).
inline bool carries(const Json& record, const char* key) {
    return !field(record, key).is_null();
}

inline double status(const Json& reply) {
    return rt::toNumber(field(reply, "status"));
}
inline int32_t asInt(const Json& record, const char* key) {
    return rt::toInt(field(record, key));
}
inline uint32_t asUint(const Json& record, const char* key) {
    return rt::toUint(field(record, key));
}
// A missing member gives "" rather than "null".
inline std::string asText(const Json& record, const char* key) {
    const Json& v = field(record, key);
    return v.is_null() ? std::string() : rt::toText(v);
}

// The pieces of a text between separators ("a;b" gives "a" and "b"; "" gives "").
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

} // namespace replyfields
