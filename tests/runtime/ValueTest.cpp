/*
 * Pins down how the rt conversion functions turn loosely typed Json values, plain numbers and
 * texts into numbers, 32-bit integers, truth values, UTF-16, URI components and HTML. Apart from
 * the HTML test, a test holds a table of inputs with expected results, walks it in one loop and
 * names the failing row in the message. Checks after a loop cover overloads for plain doubles or
 * texts and cases that fit no row. The tests change no shared state, so they can run in whatever
 * order. Numbers are compared exactly, with no tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rt/Value.h"

using rt::Json;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
    Json in;
    double out;
};

// NaN is unequal to itself, so EXPECT_EQ would fail even when NaN is the right answer; that case
// is tested with isnan instead. Other results must match to the last bit, infinities included.
void expectSameNumber(double expected, double actual, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
        return;
    }
    EXPECT_EQ(expected, actual) << what;
}

} // namespace

// Apart from blanks at its ends the whole text must be a number, so "12px" is NaN here while
// parseInt gives 12. Blank text and null count as 0. Arrays come out as their joined text would:
// [] is "" and gives 0, [5] gives 5, and [1,2] is "1,2" and gives NaN. A sign is accepted before
// decimal digits but not before 0x.
TEST(ValueConversion, ToNumberFollowsTheLooseRules) {
    const NumberCase cases[] = {
        {nullptr, 0},
        {"", 0},
        {" \t\n ", 0},
        {" 12 ", 12},
        {"\xE3\x80\x80"
         "7"
         "\xC2\xA0",
         7}, // ideographic space and no-break space are blanks
        {"0x1A", 26},
        {"0X1a", 26},
        {"abc", kNaN},
        {true, 1},
        {false, 0},
        {"1e3", 1000},
        {".5", 0.5},
        {"5.", 5},
        {"-12.5", -12.5},
        {"+3", 3},
        {"00012", 12},
        {"12px", kNaN},
        {"1 2", kNaN},
        {".", kNaN},
        {"1e", kNaN},
        {"0x", kNaN},
        {"-0x1A", kNaN},
        {"0x1G", kNaN},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"infinity", kNaN},
        {"inf", kNaN},
        {"nan", kNaN},
        {"1e400", kInf},
        {"0.1", 0.1},
        {42, 42},
        {-7, -7},
        {std::numeric_limits<uint64_t>::max(), 18446744073709551616.0},
        {1.5, 1.5},
        {Json::array(), 0},
        {Json::array({5}), 5},
        {Json::array({"12"}), 12},
        {Json::array({1, 2}), kNaN},
        {Json::object(), kNaN},
    };
    for (const auto& c : cases)
        expectSameNumber(c.out, rt::toNumber(c.in), c.in.dump());
    // Plain text has its own overload, which must skip blanks and read hex just as the Json one
    // does: 1 * 16 + 10 = 26.
    EXPECT_EQ(26, rt::toNumber(std::string_view(" 0x1A ")));
}

// The fraction is cut towards zero, the rest is taken modulo 2^32, and results from 2^31 up are
// read as negative. So 2147483648 becomes -2147483648, and -4294967295.5 is cut to -4294967295, to
// which 2^32 is added to give 1. The Json integer 9007199254740993 is 2^53 + 1 and must give 1; a
// detour through double would round it to 2^53 and give 0.
TEST(ValueConversion, ToIntWrapsToSigned32Bits) {
    const struct {
        Json in;
        int32_t out;
    } cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {-0.5, 0},
        {"abc", 0},
        {"Infinity", 0},
        {"-Infinity", 0},
        {nullptr, 0},
        {"-1", -1},
        {" 12 ", 12},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {4294967296.0, 0},
        {4294967297.0, 1},
        {1e20, 1661992960},
        // Whole json numbers wrap exactly, beyond what a double holds.
        {int64_t{4294967297}, 1},
        {int64_t{-1}, -1},
        {int64_t{9007199254740993}, 1},
        {std::numeric_limits<uint64_t>::max(), -1},
        {std::numeric_limits<int64_t>::min(), 0},
        // Far past any integer type: still a whole number modulo 2^32, never undefined.
        {1.7976931348623157e308, 0},
        {-1.7976931348623157e308, 0},
        {"1e400", 0},
        {4.9e-324, 0},
        {-4294967295.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::toInt(c.in)) << c.in.dump();
    // A NaN or an infinity has no remainder, so it becomes 0. These two lines use the overload for
    // a plain double; 4294967294 is 2^32 - 2 and so wraps to -2.
    EXPECT_EQ(0, rt::toInt(kNaN));
    EXPECT_EQ(-2, rt::toInt(4294967294.0));
}

// The same cut and wrap as toInt, but the remainder is read as unsigned: -1.5 is cut to -1, and
// 2^32 - 1 is 4294967295.
TEST(ValueConversion, ToUintWrapsToUnsigned32Bits) {
    const struct {
        Json in;
        uint32_t out;
    } cases[] = {
        {"-1", 4294967295u},
        {-1.5, 4294967295u},
        {int64_t{-1}, 4294967295u},
        {4294967296.0, 0},
        {4294967295.0, 4294967295u},
        {"abc", 0},
        {nullptr, 0},
        {"7.9", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::toUint(c.in)) << c.in.dump();
    EXPECT_EQ(0u, rt::toUint(kInf));
}

// Values beyond the range stop at its ends instead of wrapping: the integer 4294967297 gives the
// maximum here, where toInt gives 1. Infinities go to the ends too, but NaN and text that is no
// number give 0. 2147483647.5 reaches the maximum whether it is cut or clamped.
TEST(ValueConversion, ClampToIntSaturates) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    const struct {
        Json in;
        int32_t out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {"16", 16},
        {"abc", 0},
        {nullptr, 0},
        {2147483647.0, hi},
        {2147483647.5, hi},
        {2147483648.0, hi},
        {-2147483648.5, lo},
        {1e10, hi},
        {-1e10, lo},
        {"Infinity", hi},
        {"-Infinity", lo},
        {1.7976931348623157e308, hi},
        {int64_t{4294967297}, hi},
        {std::numeric_limits<int64_t>::min(), lo},
        {std::numeric_limits<uint64_t>::max(), hi},
        {int64_t{-5}, -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::clampToInt(c.in)) << c.in.dump();
    EXPECT_EQ(0, rt::clampToInt(kNaN));
    EXPECT_EQ(hi, rt::clampToInt(kInf));
}

TEST(ValueConversion, SaturatingSumsAndDifferences) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    // One row serves both operations. Sums and differences stop at the ends of int32: 0 - lo would
    // be 2147483648, one too many, so it gives hi. hi + lo fits and stays exact at -1.
    const struct {
        int32_t a, b, sum, difference;
    } cases[] = {
        {2, 3, 5, -1},   {hi, 1, hi, hi - 1}, {hi, hi, hi, 0},  {lo, -1, lo, lo + 1},
        {lo, lo, lo, 0}, {lo, hi, -1, lo},    {hi, lo, -1, hi}, {0, lo, lo, hi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(c.sum, rt::addSat(c.a, c.b));
        EXPECT_EQ(c.difference, rt::subSat(c.a, c.b));
    }
}

// Reading stops at the first character that is no digit, so "1.9" and "1e3" both give 1. A leading
// zero does not mean octal: "010" is 10. After 0x the digits are hex, as in "0xFFg" for 15 * 16 +
// 15 = 255, and a bare "0x" is NaN rather than the 0 before the x.
TEST(ValueConversion, ParseIntReadsLeadingDigits) {
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"12px", 12}, {"  42", 42}, {"-7x", -7},  {"+5", 5},     {"abc", kNaN},
        {"", kNaN},   {"-", kNaN},  {"0x1A", 26}, {"0X1a", 26},  {"0x", kNaN},
        {"1.9", 1},   {"1e3", 1},   {"010", 10},  {" \t8 9", 8}, {"0xFFg", 255},
    };
    for (const auto& c : cases)
        expectSameNumber(c.out, rt::parseInt(c.in), c.in);
}

// An exponent counts only when digits follow it; otherwise the number ends before the e, so "1e+"
// gives 1. Hex is not known here: "0x1A" stops at the x and gives 0, while parseInt gives 26.
TEST(ValueConversion, ParseFloatReadsTheLongestNumber) {
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"1.5e3abc", 1500}, {".5.", 0.5}, {"abc", kNaN}, {"-Infinityx", -kInf}, {"0x1A", 0},
        {"  3.25 ", 3.25},  {"1e", 1},    {"1e+", 1},    {"-.5", -0.5},         {"", kNaN},
    };
    for (const auto& c : cases)
        expectSameNumber(c.out, rt::parseFloat(c.in), c.in);
}

// The text has the fewest digits that read back as the same double, which is why 0.1 + 0.2 needs
// seventeen of them. Plain notation runs from 0.000001 up to just below 1e21; outside that an
// exponent is written, with its plus sign. Negative zero loses its sign.
TEST(ValueConversion, NumberTextIsShortestAndPlacesThePoint) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {1.0, "1"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123.456, "123.456"},
        {-0.0, "0"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {9007199254740992.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.23e25, "1.23e+25"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.000001, "0.000001"},
        {0.0000012345, "0.0000012345"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::toText(c.in)) << c.out;
}

// Whole Json numbers must not pass through a double on the way to text, or 9007199254740993 would
// end in 992. Null is "null" by itself but leaves an empty place inside an array, hence
// "1,a,,1.5".
TEST(ValueConversion, ValueTextKeepsWholeNumbersExact) {
    const struct {
        Json in;
        const char* out;
    } cases[] = {
        {nullptr, "null"},
        {true, "true"},
        {false, "false"},
        {"abc", "abc"},
        {"", ""},
        {42, "42"},
        {-5, "-5"},
        {int64_t{9007199254740993}, "9007199254740993"},
        {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {2.0, "2"},
        {1e21, "1e+21"},
        {Json::array({1, "a", nullptr, 1.5}), "1,a,,1.5"},
        {Json::object(), "[object Object]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::toText(c.in)) << c.in.dump();
    // A number parsed from "2.0" is held as floating point, yet its text has no fraction.
    EXPECT_EQ("2", rt::toText(Json::parse("2.0")));
}

// For text only emptiness counts, so "0" and "false" are true. Arrays and objects are true even
// when empty, although toNumber makes 0 of an empty array.
TEST(ValueConversion, Truthiness) {
    const struct {
        Json in;
        bool out;
    } cases[] = {
        {nullptr, false},
        {false, false},
        {true, true},
        {0, false},
        {0u, false},
        {0.0, false},
        {-0.0, false},
        {kNaN, false},
        {1, true},
        {-1, true},
        {0.5, true},
        {"", false},
        {"0", true},
        {" ", true},
        {"false", true},
        {Json::array(), true},
        {Json::object(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, rt::truthy(c.in)) << c.in.dump();
}

// Characters beyond the basic plane take two units, a surrogate pair. Bytes that form no valid
// sequence count one unit apiece, so the cut sequence of two bytes gives 2. The "b" in the table
// stands in a literal of its own because a hex escape would otherwise swallow it as a further
// digit.
TEST(ValueConversion, Utf16CodeUnits) {
    const struct {
        const char* in;
        size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE4\xB8\xAD\xE6\x96\x87", 2}, // two CJK characters
        {"\xF0\x9F\x98\x80", 2},         // one character beyond the basic plane
        {"a\xF0\x9F\x98\x80"
         "b",
         4},
        {"\xFF", 1},     // a stray byte is one replacement character
        {"\xC0\xAF", 2}, // an overlong form is not decoded
        {"\xE4\xB8", 2}, // a cut sequence
    };
    // The length is computed by one function and the text by another; both must agree on broken
    // input as well.
    for (const auto& c : cases) {
        EXPECT_EQ(c.units, rt::utf16Length(c.in)) << c.in;
        EXPECT_EQ(c.units, rt::toUtf16(c.in).size()) << c.in;
    }

    // One, three and four bytes in UTF-8 become 1 + 1 + 2 = 4 units, and the way back must restore
    // the same bytes.
    const std::string mixed = "a\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(std::u16string(u"a\u4E2D\U0001F600"), rt::toUtf16(mixed));
    EXPECT_EQ(mixed, rt::toUtf8(rt::toUtf16(mixed)));
    // A bad lead byte must not take the slash after it along. In the other direction a surrogate
    // without its partner becomes U+FFFD, and the x behind it survives.
    EXPECT_EQ(u"\uFFFD/", rt::toUtf16("\xC0/"));
    EXPECT_EQ("\xEF\xBF\xBD"
              "x",
              rt::toUtf8(std::u16string_view(u"\xD800x", 2)));
    EXPECT_EQ("\xEF\xBF\xBD", rt::toUtf8(std::u16string_view(u"\xDC00", 1)));
}

TEST(ValueConversion, UriComponentEncoding) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"a b", "a%20b"},
        {"&=?/#+%:", "%26%3D%3F%2F%23%2B%25%3A"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"", ""},
    };
    // Both directions are checked from one row. Encoding works on the UTF-8 bytes, so a three-byte
    // character becomes three escapes.
    for (const auto& c : cases) {
        EXPECT_EQ(c.encoded, rt::encodeURIComponent(c.plain)) << c.plain;
        EXPECT_EQ(c.plain, rt::decodeURIComponent(c.encoded)) << c.encoded;
    }
    // Decoding is more lenient than encoding: lowercase hex is accepted, a plus stays a plus
    // rather than becoming a space, and malformed escapes pass through unchanged.
    EXPECT_EQ("\xE4\xB8\xAD", rt::decodeURIComponent("%e4%b8%ad"));
    EXPECT_EQ("a+b", rt::decodeURIComponent("a+b"));
    EXPECT_EQ("%zz%4", rt::decodeURIComponent("%zz%4"));
}

// The five characters with a meaning in markup are replaced, while bytes of multi-byte characters
// pass untouched. The ampersand in the input is escaped once, and those of the new entities are
// not escaped again.
TEST(ValueConversion, HtmlEscaping) {
    EXPECT_EQ("&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xE4\xB8\xAD",
              rt::escapeHtml("<a href=\"x\">&'\xE4\xB8\xAD"));
    EXPECT_EQ("plain", rt::escapeHtml("plain"));
}
