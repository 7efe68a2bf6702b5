// The loose value conversions on any text and on every value of any document:
// nothing undefined, and the round trips the game relies on hold.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzInput.h"
#include "rt/JsonParse.h"
#include "rt/Value.h"

namespace {

// Takes any double, including NaN and the infinities. The integer conversions run for their own
// sake; only the text round trip is checked.
void number(double x) {
    (void)rt::toInt(x);
    (void)rt::toUint(x);
    (void)rt::clampToInt(x);
    // NaN equals nothing, itself included, so the comparison below could not hold for it.
    if (std::isnan(x)) return;
    fuzz::expect(rt::toNumber(std::string_view(rt::toText(x))) == x,
                 "a number's text reads back as that number");
}

void value(const rt::Json& v) {
    number(rt::toNumber(v));
    (void)rt::toInt(v);
    (void)rt::toUint(v);
    (void)rt::clampToInt(v);
    (void)rt::toText(v);
    (void)rt::truthy(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in = fuzz::text(data, size);
    number(rt::toNumber(in));
    number(rt::parseInt(in));
    number(rt::parseFloat(in));

    const std::u16string units = rt::toUtf16(in);
    fuzz::expect(units.size() == rt::utf16Length(in), "utf16Length counts the code units");
    // The trip starts from units, not from the input bytes, so it asks nothing of input that is
    // not well-formed UTF-8.
    fuzz::expect(rt::toUtf16(rt::toUtf8(units)) == units, "UTF-16 of the UTF-8 of units is those units");
    fuzz::expect(rt::decodeURIComponent(rt::encodeURIComponent(in)) == in,
                 "URI component encoding round-trips");
    (void)rt::escapeHtml(in);

    // Two 32-bit operands need eight bytes; memcpy reads them because data need not be aligned for
    // int32_t.
    if (size >= 8) {
        int32_t a = 0, b = 0;
        std::memcpy(&a, data, 4);
        std::memcpy(&b, data + 4, 4);
        // Widening before the arithmetic keeps the exact result: 2147483647 + 1 is 2147483648
        // here, which clamp brings down to 2147483647.
        const int64_t sum = int64_t{a} + b, difference = int64_t{a} - b;
        constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        fuzz::expect(rt::addSat(a, b) == std::clamp(sum, lo, hi), "addSat holds the sum at the range's ends");
        fuzz::expect(rt::subSat(a, b) == std::clamp(difference, lo, hi), "subSat holds the difference");
    }

    const rt::Json doc = rt::parseJson(in);
    if (doc.is_discarded()) return 0;
    // An explicit stack takes the place of recursion, so deep nesting does not use up the call
    // stack. The pointers stay valid because doc is const and outlives the walk.
    std::vector<const rt::Json*> open{&doc};
    while (!open.empty()) {
        const rt::Json* v = open.back();
        open.pop_back();
        value(*v);
        if (v->is_structured())
            for (const auto& child : *v)
                open.push_back(&child);
    }
    return 0;
}
