#pragma once
// Placeholders and coloured runs for the text tables.
//
// A text table is a class named after what it serves with the suffix Lang. Its
// texts are static members under their short keys, and table() gives the same
// texts by key for getLang:
//
//   struct StageMediatorLang {
//       ZANTOR_LANG(tcts, "...");
//       ZANTOR_LANG(dhcg, "...");
//       static const Lang::Table& table() { static const Lang::Table t{ZANTOR_KEYS(tcts, dhcg)}; return t; }
//   };
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/Value.h"

using rt::Json;

#define ZANTOR_LANG(key, text) static inline const std::string key = text
#define ZANTOR_KEY_PAIR(k) {#k, &k}

class Lang {
public:
    // Key to text of a table (pointers to the static members).
    using Table = std::map<std::string, const std::string*, std::less<>>;

    // Fills "$<1>", "$<2>"... in order with the text forms of the values; exactly one
    // list value is spread into its elements.
    static std::string sprintfList(std::string_view format, const Json& values);
    template <class... A> static std::string sprintf(std::string_view format, A&&... values) {
        return sprintfList(format, Json::array({Json(std::forward<A>(values))...}));
    }

    // The table's text under key, filled with the values handed on as one list.
    // No table gives "" (nothing); a key the table lacks gives "".
    static std::string getLangList(const Table* table, std::string_view key, const Json& values);
    template <class... A> static std::string getLang(const Table* table, std::string_view key, A&&... values) {
        return getLangList(table, key, Json::array({Json(std::forward<A>(values))...}));
    }

    // One run: a value shown in its text form and a colour 0xRRGGBB.
    using ColorRun = std::pair<Json, uint32_t>;
    static std::string getColorHtml(const std::vector<ColorRun>& runs);

    // Text form used when filling: numbers shortest, lists joined by commas.
    static std::string textOf(const Json& v);
};
