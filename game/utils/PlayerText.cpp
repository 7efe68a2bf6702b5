/*
 * Tests a text in a fixed order, blank, characters, width, and returns the first fault found, so a
 * text with several faults reports just one.
 */
#include "utils/PlayerText.h"

#include <algorithm>

#include "rt/Value.h"
#include "utils/TimeFormater.h"

namespace {

// The ideographic space U+3000 is not among these, so it ends as a Character fault.
bool blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Every allowed character lies in the basic plane: a surrogate never passes.
bool allowed(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    if (c >= 0x4E00 && c <= 0x9FA5) return true;
    switch (c) {
    case 0x3002: // 。
    case 0xFF0C: // ，
    case 0xFF1F: // ？
    case 0xFF01: // ！
    case u',':
    case u'!':
    case u'?':
    case u'.':
        return true;
    default:
        return blank(c);
    }
}

} // namespace

PlayerText::Fault PlayerText::check(std::string_view text, int maxWidth) {
    const std::u16string units = rt::toUtf16(text);
    // all_of holds for an empty range, so "" is Blank as well.
    if (std::all_of(units.begin(), units.end(), blank)) return Fault::Blank;
    if (!std::all_of(units.begin(), units.end(), allowed)) return Fault::Character;
    // With a limit of 4, two ideographs count 4 and pass; three count 6 and fail.
    if (TimeFormater::getLength(text) > maxWidth) return Fault::Width;
    return Fault::None;
}
