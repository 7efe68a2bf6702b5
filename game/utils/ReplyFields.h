#pragma once
// Reading server replies and records the loose way the game does: a member that is
// missing, or asked of something that is no record, reads as null.
#include <cstdint>
#include <string>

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
inline bool carries(const Json& record, const char* key) { return !field(record, key).is_null(); }

inline double status(const Json& reply) { return rt::toNumber(field(reply, "status")); }
inline int32_t asInt(const Json& record, const char* key) { return rt::toInt(field(record, key)); }
inline uint32_t asUint(const Json& record, const char* key) { return rt::toUint(field(record, key)); }
// A missing member gives "" rather than "null".
inline std::string asText(const Json& record, const char* key) {
    const Json& v = field(record, key);
    return v.is_null() ? std::string() : rt::toText(v);
}

} // namespace replyfields
