#pragma once
// The one way the game reads server replies and the records inside them, the loose
// way the game does: a member that is missing, or asked of something that is no
// record, reads as null; numbers and texts go through the runtime's conversions. No
// reader throws, whatever type a member has, so no reply can end the program.
//
//   using namespace replyfields;
//   if (status(reply) != 0) return;
//   user.level = asUint(reply, "level");            // missing: 0
//   user.name = asText(reply, "nc");                // missing: ""
//   for (const Json& role : records(reply, "jsxx")) // only the entries that are records
//       names.push_back(asText(role, "nc"));
//   const Json& city = subRecord(reply, "city");    // {} when it is no record
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "rt/Value.h"

namespace replyfields {

using rt::Json;

// The member, or null when the record lacks it or is no record.
inline const Json& field(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}
inline const Json& field(const Json& record, const std::string& key) {
    return field(record, key.c_str());
}

// The record carries the key with a value (0 and "" included).
inline bool carries(const Json& record, const char* key) {
    return !field(record, key).is_null();
}

// "When present": the value is neither missing nor empty nor zero (a text that
// reads as the number 0, "0" or " ", is absent; a list or record needs entries).
inline bool present(const Json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return rt::toNumber(v) != 0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty() && rt::toNumber(v) != 0;
    return !v.empty();
}
inline bool present(const Json& record, const char* key) {
    return present(field(record, key));
}

// Numbers: a missing member gives what the loose conversion gives null (0).
inline double asNumber(const Json& record, const char* key) {
    return rt::toNumber(field(record, key));
}
// A missing (or null) member gives the fallback instead.
inline double asNumberOr(const Json& record, const char* key, double fallback) {
    const Json& v = field(record, key);
    return v.is_null() ? fallback : rt::toNumber(v);
}
inline double status(const Json& reply) {
    return asNumber(reply, "status");
}
inline int32_t asInt(const Json& record, const char* key) {
    return rt::toInt(field(record, key));
}
inline uint32_t asUint(const Json& record, const char* key) {
    return rt::toUint(field(record, key));
}

// Texts: a missing member gives "" rather than "null".
inline std::string asText(const Json& record, const char* key) {
    const Json& v = field(record, key);
    return v.is_null() ? std::string() : rt::toText(v);
}
// The text, or nothing when the member is missing.
inline std::optional<std::string> asOptText(const Json& record, const char* key) {
    const Json& v = field(record, key);
    if (v.is_null()) return std::nullopt;
    return rt::toText(v);
}

// The member when it carries a value, else the fallback.
inline Json valueOr(const Json& record, const char* key, Json fallback) {
    const Json& v = field(record, key);
    return v.is_null() ? std::move(fallback) : v;
}

// The member when it is a list, else an empty list.
inline const Json& asList(const Json& record, const char* key) {
    static const Json empty = Json::array();
    const Json& v = field(record, key);
    return v.is_array() ? v : empty;
}
// The member when it is a record, else an empty record.
inline const Json& subRecord(const Json& record, const char* key) {
    static const Json empty = Json::object();
    const Json& v = field(record, key);
    return v.is_object() ? v : empty;
}

// The entries of a list that are records, in order: entries of any other type are
// skipped, and a value that is no list has none.
class Records {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = const Json*;
        using reference = const Json&;

        iterator() = default;
        iterator(Json::const_iterator at, Json::const_iterator end) : at_(at), end_(end) { skip(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return &*at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

      private:
        void skip() {
            while (at_ != end_ && !at_->is_object())
                ++at_;
        }
        Json::const_iterator at_, end_;
    };

    explicit Records(const Json& list) : list_(list.is_array() ? list : emptyList()) {}
    iterator begin() const { return {list_.cbegin(), list_.cend()}; }
    iterator end() const { return {list_.cend(), list_.cend()}; }
    bool empty() const { return begin() == end(); }
    size_t size() const { return static_cast<size_t>(std::distance(begin(), end())); }

  private:
    static const Json& emptyList() {
        static const Json empty = Json::array();
        return empty;
    }
    const Json& list_;
};

inline Records records(const Json& list) {
    return Records(list);
}
inline Records records(const Json& record, const char* key) {
    return Records(field(record, key));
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

// Two ids (gid, wid, pid...) name one thing: both held and equal as numbers, so a
// text id matches a number; a missing id matches nothing.
inline bool sameId(const Json& a, const Json& b) {
    if (a.is_null() || b.is_null()) return false;
    return rt::toNumber(a) == rt::toNumber(b);
}

} // namespace replyfields
