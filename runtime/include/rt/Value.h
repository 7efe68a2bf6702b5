#pragma once
// The loose conversions the game relies on, in one place: what a server text or
// number becomes when the game reads it as a number, an integer or a text.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rt {

using Json = nlohmann::ordered_json;

// Number of a value: null 0, "" 0, " 12 " 12, "0x1A" 26, "abc" NaN, true 1, false 0,
// "Infinity" infinity; an array converts through its text ([] 0, [5] 5, [1,2] NaN),
// an object is NaN. Blanks include the no-break and ideographic spaces.
double toNumber(const Json& v);
double toNumber(std::string_view text);

// 32-bit signed integer of a number: NaN and infinities give 0, larger values wrap.
int32_t toInt(double n);
int32_t toInt(const Json& v);

// 32-bit unsigned integer of a number: "-1" gives 4294967295.
uint32_t toUint(double n);
uint32_t toUint(const Json& v);

// 32-bit signed integer of a number, saturating: NaN gives 0, values past the range
// give its nearest end, fractions are dropped (1e10 2147483647, -Infinity
// -2147483648, -2.9 -2). For sizes, counts and ids read from outside.
int32_t clampToInt(double n);
int32_t clampToInt(const Json& v);

// Sum and difference of two 32-bit integers, held at the range's ends instead of
// overflowing.
int32_t addSat(int32_t a, int32_t b);
int32_t subSat(int32_t a, int32_t b);

// Whole number from a text's leading digits (after blanks and a sign): "12px" 12,
// "abc" NaN, "0x1A" 26.
double parseInt(std::string_view text);
double parseFloat(std::string_view text);

// Text of a number: 1.0 as "1", 1.5 as "1.5", the shortest form that reads back.
std::string toText(double n);
// Text of a value: strings as they are, numbers as above (whole json numbers with
// every digit), null "null", true "true"; an array joins its elements' texts with
// "," (null elements empty), an object is "[object Object]".
std::string toText(const Json& v);

// Truthiness: null, false, 0, NaN and "" are false; everything else is true.
bool truthy(const Json& v);

// Length of a UTF-8 text in UTF-16 code units, as the game counts characters.
// A malformed byte counts as one replacement character, in all three below.
size_t utf16Length(std::string_view utf8);
// UTF-16 code units of a UTF-8 text and back.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Percent-encoding of a URI component (UTF-8; letters, digits and -_.!~*'() stay).
// Decoding keeps a "%" that is not followed by two hex digits as written.
std::string encodeURIComponent(std::string_view text);
std::string decodeURIComponent(std::string_view text);

// HTML escaping of & < > " ' for putting outside text into HTML.
std::string escapeHtml(std::string_view text);

} // namespace rt
