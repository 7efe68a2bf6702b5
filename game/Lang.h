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
//       ZANTOR_TABLE(tcts, dhcg)
//   };
//
// ZANTOR_TABLE(k...) defines `static const Lang::Table& table()`; ZANTOR_KEYS(k...)
// gives just the {"k", &k} pairs for a table written by hand.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/Value.h"

using rt::Json;

#define ZANTOR_LANG(key, text) static inline const std::string key = text
#define ZANTOR_KEY_PAIR(k)                                                                                   \
    { #k, &k }

// ZANTOR_FOR_EACH(m, a, b, c) gives m(a), m(b), m(c) (up to 300 items).
#define ZANTOR_PARENS ()
#define ZANTOR_EXPAND(...) ZANTOR_EXPAND4(ZANTOR_EXPAND4(ZANTOR_EXPAND4(ZANTOR_EXPAND4(__VA_ARGS__))))
#define ZANTOR_EXPAND4(...) ZANTOR_EXPAND3(ZANTOR_EXPAND3(ZANTOR_EXPAND3(ZANTOR_EXPAND3(__VA_ARGS__))))
#define ZANTOR_EXPAND3(...) ZANTOR_EXPAND2(ZANTOR_EXPAND2(ZANTOR_EXPAND2(ZANTOR_EXPAND2(__VA_ARGS__))))
#define ZANTOR_EXPAND2(...) ZANTOR_EXPAND1(ZANTOR_EXPAND1(ZANTOR_EXPAND1(ZANTOR_EXPAND1(__VA_ARGS__))))
#define ZANTOR_EXPAND1(...) __VA_ARGS__
#define ZANTOR_FOR_EACH(macro, ...) __VA_OPT__(ZANTOR_EXPAND(ZANTOR_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZANTOR_FOR_EACH_STEP(macro, first, ...)                                                              \
    macro(first) __VA_OPT__(, ZANTOR_FOR_EACH_AGAIN ZANTOR_PARENS(macro, __VA_ARGS__))
#define ZANTOR_FOR_EACH_AGAIN() ZANTOR_FOR_EACH_STEP

#define ZANTOR_KEYS(...) ZANTOR_FOR_EACH(ZANTOR_KEY_PAIR, __VA_ARGS__)
#define ZANTOR_TABLE(...)                                                                                    \
    static const Lang::Table& table() {                                                                      \
        static const Lang::Table t{ZANTOR_KEYS(__VA_ARGS__)};                                                \
        return t;                                                                                            \
    }

class Lang {
  public:
    // Key to text of a table (pointers to the static members).
    using Table = std::map<std::string, const std::string*, std::less<>>;

    // Fills "$<1>", "$<2>"... in order with the text forms of the values; exactly one
    // list value is spread into its elements. `values` is the list of the values.
    static std::string sprintfList(std::string_view format, const Json& values);
    template <class... A> static std::string sprintf(std::string_view format, A&&... values) {
        return sprintfList(format, Json::array({Json(std::forward<A>(values))...}));
    }

    // The table's text under key, filled with the values handed on as one list.
    // No table gives "" (nothing); a key the table lacks gives "".
    static std::string getLangList(const Table* table, std::string_view key, const Json& values);
    template <class... A>
    static std::string getLang(const Table* table, std::string_view key, A&&... values) {
        return getLangList(table, key, Json::array({Json(std::forward<A>(values))...}));
    }

    // One run: a value shown in its text form and a colour 0xRRGGBB.
    using ColorRun = std::pair<Json, uint32_t>;
    // <font color="#rrggbb">text</font> for each run; the texts are HTML-escaped.
    static std::string getColorHtml(const std::vector<ColorRun>& runs);

    // Outside text (a player's name, a server text) made safe to put into HTML.
    static std::string escapeHtml(std::string_view text);

    // Text form used when filling: numbers shortest, lists joined by commas.
    static std::string textOf(const Json& v);
};
