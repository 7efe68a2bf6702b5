/*
 * Converts between numbers, text and Json values, largely in the manner of ECMAScript, and
 * re-encodes or escapes text. Text read as a number is first cut to a recognised literal by the
 * scanners here and only then handed to strtod_l, so that function's wider grammar does not decide
 * what counts as a number. Integer conversions come in two kinds, wrapping modulo 2^32 and
 * saturating at the int32 limits. Reading UTF-8, for trimming or for UTF-16, goes through one
 * decoder that yields U+FFFD for bad bytes instead of failing.
 */
#include "rt/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace rt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr char32_t kReplacement = 0xFFFD;

// One code point of a UTF-8 text; a malformed byte reads as U+FFFD and is skipped alone.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    // Bytes are read as unsigned, because a plain char may be negative from 0x80 up and would then
    // pass the ASCII test below. The caller must ensure i < s.size().
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes. A lower result is an overlong form, such as
    // C0 80 for zero, and is rejected at the end.
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte needed sits at i + extra, so a sequence cut short by the end of the text is
    // rejected before anything past it is read.
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, values beyond Unicode and surrogates are rejected. Since i moves by one byte
    // only, the continuation bytes left behind each come out as U+FFFD too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

// Does not check cp: the caller keeps it at or below 0x10FFFF and replaces surrogates first, as
// toUtf8 does.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isWhiteSpace(char32_t cp) {
    switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string_view trimStart(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // The decoder advances its index even over a non-blank, so it works on a copy and i stays
        // at the first character to keep.
        size_t next = i;
        if (!isWhiteSpace(nextCodePoint(s, next))) break;
        i = next;
    }
    return s.substr(i);
}

std::string_view trim(std::string_view s) {
    s = trimStart(s);
    // Walk forward remembering where the last non-blank ended; code points are
    // variable length, so trailing blanks are found from the front.
    size_t end = 0;
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = nextCodePoint(s, i);
        if (!isWhiteSpace(cp)) end = i;
    }
    return s.substr(0, end);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Covers all letters, so callers compare the result with their radix. The 99 for other characters
// is above any radix used here and ends a number.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Locale-independent, correctly rounded reading of a validated literal
// (decimal, or hexadecimal with its "0x").
double readLiteral(const std::string& literal) {
    // Created once and kept for the life of the process. Plain strtod follows the current locale,
    // where a decimal comma would make "1.5" read as 1.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(literal.c_str(), nullptr, c);
}

// Length of the longest prefix of s that is a decimal literal (sign, digits,
// point, digits, exponent) or a signed "Infinity"; 0 when there is none.
size_t decimalPrefix(std::string_view s, bool& infinity) {
    infinity = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (s.substr(i).starts_with("Infinity")) {
        infinity = true;
        return i + 8;
    }
    size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++intDigits;
    size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++fracDigits;
    }
    // A sign or a point alone is no number, while "5." and ".5" both are.
    if (intDigits == 0 && fracDigits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j]))
            ++j, ++expDigits;
        // The exponent counts only if it has digits. For "1e+" the prefix stays "1", so parseFloat
        // gives 1 while toNumber, which needs the whole text, gives NaN.
        if (expDigits > 0) i = j;
    }
    return i;
}

double decimalValue(std::string_view literal, bool infinity) {
    // The literal still carries its sign here, and it cannot be empty because "Infinity" was
    // matched in it.
    if (infinity) return literal.front() == '-' ? -kInf : kInf;
    return readLiteral(std::string(literal));
}

double hexValue(std::string_view digits) {
    std::string literal = "0x";
    literal += digits;
    return readLiteral(literal);
}

// ECMAScript's ToUint32: whole part modulo 2^32.
uint32_t wrap32(double n) {
    if (!std::isfinite(n)) return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    // fmod keeps the sign of its argument, so negatives are moved up into range: -1 becomes
    // 4294967295, which toInt then turns back into -1.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

uint32_t wrap32(const Json& v) {
    // Stored integers wrap without passing through double, which is exact only up to 2^53:
    // 9007199254740993 gives 1 here, but would give 0 after rounding.
    if (v.is_number_unsigned()) return static_cast<uint32_t>(v.get<uint64_t>());
    if (v.is_number_integer()) return static_cast<uint32_t>(static_cast<uint64_t>(v.get<int64_t>()));
    return wrap32(toNumber(v));
}

std::string arrayText(const Json& v) {
    std::string out;
    bool first = true;
    for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        // A null element leaves an empty place, unlike toText on null itself: [1,null,2] becomes
        // "1,,2". Nested arrays recurse through toText and come out flattened.
        if (!e.is_null()) out += toText(e);
    }
    return out;
}

} // namespace

double toNumber(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    // Hexadecimal is taken only without a sign. "-0x10" falls through to the decimal scan, which
    // stops after "-0" and so gives NaN; a bare "0x" ends the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        std::string_view digits = s.substr(2);
        for (char c : digits)
            if (digitValue(c) >= 16) return kNaN;
        return hexValue(digits);
    }
    bool infinity = false;
    size_t n = decimalPrefix(s, infinity);
    // The literal must fill the trimmed text, so "12px" is NaN here although parseFloat reads 12
    // from it.
    if (n == 0 || n != s.size()) return kNaN;
    return decimalValue(s, infinity);
}

double toNumber(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return 0;
    case Json::value_t::boolean:
        return v.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer:
        return static_cast<double>(v.get<int64_t>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(v.get<uint64_t>());
    case Json::value_t::number_float:
        return v.get<double>();
    case Json::value_t::string:
        return toNumber(std::string_view(v.get_ref<const std::string&>()));
    case Json::value_t::array:
        // Arrays go through their text: [] gives "" and so 0, [5] gives 5, and [1,2] gives "1,2"
        // and so NaN.
        return toNumber(std::string_view(arrayText(v)));
    default:
        return kNaN;
    }
}

int32_t toInt(double n) {
    return static_cast<int32_t>(wrap32(n));
}
int32_t toInt(const Json& v) {
    return static_cast<int32_t>(wrap32(v));
}
uint32_t toUint(double n) {
    return wrap32(n);
}
uint32_t toUint(const Json& v) {
    return wrap32(v);
}

int32_t clampToInt(double n) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // NaN fails both comparisons below and must be caught first. The range tests come before the
    // cast because casting an out-of-range double to an integer is undefined; values in range lose
    // their fraction towards zero.
    if (std::isnan(n)) return 0;
    if (n <= lowest) return std::numeric_limits<int32_t>::min();
    if (n >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(n);
}

int32_t clampToInt(const Json& v) {
    if (v.is_number_unsigned())
        return static_cast<int32_t>(
            std::min<uint64_t>(v.get<uint64_t>(), std::numeric_limits<int32_t>::max()));
    // Clamped as an integer, with no detour through double.
    if (v.is_number_integer())
        return static_cast<int32_t>(std::clamp<int64_t>(v.get<int64_t>(), std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    return clampToInt(toNumber(v));
}

int32_t addSat(int32_t a, int32_t b) {
    // The sum is formed in 64 bits, where two int32 values cannot overflow, and double holds it
    // exactly. 2147483647 + 1 therefore stays at 2147483647.
    return clampToInt(static_cast<double>(static_cast<int64_t>(a) + b));
}

int32_t subSat(int32_t a, int32_t b) {
    return clampToInt(static_cast<double>(static_cast<int64_t>(a) - b));
}

// Reads the leading whole number and ignores what follows: "12px" gives 12, "-0x1F" gives -31 and
// "010" gives 10, as a leading zero does not change the radix.
double parseInt(std::string_view text) {
    std::string_view s = trimStart(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int radix = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        radix = 16;
        s.remove_prefix(2);
    }
    size_t n = 0;
    while (n < s.size() && digitValue(s[n]) < radix)
        ++n;
    // No digit was found, which includes "0x" with nothing valid after it and "Infinity".
    if (n == 0) return kNaN;
    double value = radix == 16 ? hexValue(s.substr(0, n)) : readLiteral(std::string(s.substr(0, n)));
    return negative ? -value : value;
}

double parseFloat(std::string_view text) {
    std::string_view s = trimStart(text);
    bool infinity = false;
    size_t n = decimalPrefix(s, infinity);
    if (n == 0) return kNaN;
    return decimalValue(s.substr(0, n), infinity);
}

std::string toText(double n) {
    if (std::isnan(n)) return "NaN";
    // Also catches negative zero, which therefore loses its sign.
    if (n == 0) return "0";
    if (std::isinf(n)) return n < 0 ? "-Infinity" : "Infinity";
    if (n < 0) return "-" + toText(-n);

    // Shortest digits that read back, as "d.ddde±x".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

    // Number-to-text placement: k digits, point after position p.
    int k = static_cast<int>(digits.size());
    // The digits read as 0.ddd times 10^p: 123.45 has digits "12345", exponent 2 and p = 3, which
    // puts the point after "123".
    int p = exponent + 1;
    // Whole numbers are padded with zeros: 1500 has digits "15" and p = 4, so two are added. From
    // 1e21 on, p exceeds 21 and exponent form takes over.
    if (k <= p && p <= 21) return digits + std::string(static_cast<size_t>(p - k), '0');
    if (0 < p && p <= 21)
        return digits.substr(0, static_cast<size_t>(p)) + "." + digits.substr(static_cast<size_t>(p));
    // Small fractions get -p zeros after the point: 0.000001 has p = -5. At 1e-7 p is -6, and the
    // result is "1e-7".
    if (-6 < p && p <= 0) return "0." + std::string(static_cast<size_t>(-p), '0') + digits;
    std::string out = digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += p - 1 < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(p - 1));
    return out;
}

std::string toText(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
        return std::to_string(v.get<int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(v.get<uint64_t>());
    case Json::value_t::number_float:
        return toText(v.get<double>());
    case Json::value_t::string:
        return v.get<std::string>();
    case Json::value_t::array:
        return arrayText(v);
    case Json::value_t::object:
        return "[object Object]";
    default:
        return "";
    }
}

// Text is judged by length alone, so "0" and "false" are true, and so are empty arrays and
// objects. Null is false.
bool truthy(const Json& v) {
    switch (v.type()) {
    case Json::value_t::boolean:
        return v.get<bool>();
    case Json::value_t::number_integer:
        return v.get<int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return v.get<uint64_t>() != 0;
    case Json::value_t::number_float: {
        double d = v.get<double>();
        return d != 0 && !std::isnan(d);
    }
    case Json::value_t::string:
        return !v.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
        return true;
    default:
        return false;
    }
}

// Equals toUtf16(utf8).size() without building the string, as both count two units from U+10000 up
// and one for each malformed byte.
size_t utf16Length(std::string_view utf8) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size())
        units += nextCodePoint(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = nextCodePoint(utf8, i);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
            continue;
        }
        cp -= 0x10000;
        // The twenty bits left are split in two halves: U+1F600 leaves 0xF600, giving D83D and
        // DE00.
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        bool high = u >= 0xD800 && u <= 0xDBFF;
        bool low = u >= 0xDC00 && u <= 0xDFFF;
        // A pair is joined only when a low surrogate directly follows the high one; the extra
        // increment then consumes it.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        // A lone surrogate has no UTF-8 form.
        appendUtf8(out, high || low ? kReplacement : u);
    }
    return out;
}

std::string encodeURIComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "-_.!~*'()";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Works byte by byte, so a character beyond ASCII yields one escape per UTF-8 byte, as in
        // "%C3%A9". The unsigned value keeps the shift below from giving a negative index.
        auto b = static_cast<unsigned char>(c);
        bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || isDigit(c);
        if (alnum || kept.find(c) != std::string_view::npos) {
            out += c;
            continue;
        }
        out += '%';
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
    return out;
}

std::string decodeURIComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as written.
        if (text[i] == '%' && i + 2 < text.size() && digitValue(text[i + 1]) < 16 &&
            digitValue(text[i + 2]) < 16) {
            // The decoded byte goes straight to the output and is not scanned again, so "%2541"
            // becomes "%41". A "+" is left as it is.
            out += static_cast<char>(digitValue(text[i + 1]) * 16 + digitValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Each input character is replaced once, so the ampersands written here are not escaped again.
// Calling it on its own result does escape them: "&lt;" becomes "&amp;lt;".
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace rt
