#pragma once
// Where wrapped text may break: the Unicode line-breaking rules, through pango.
#include <cstdint>
#include <string_view>
#include <vector>

namespace rt::linebreak {

// For each code unit of a paragraph (a text without line breaks), whether a line
// may start there by the line-breaking rules, and whether a character starts
// there (where a word too long for a line may be cut). The second unit of a
// surrogate pair is neither.
struct Places {
    std::vector<uint8_t> lineStart, charStart;
};
Places find(std::u16string_view paragraph);

// Whether the code unit is punctuation that must not begin a line (closing
// marks, full stops and commas, exclamation and question marks, small kana).
bool mustNotBegin(char16_t unit);

} // namespace rt::linebreak
