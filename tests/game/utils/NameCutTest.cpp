// The name cut: characters are kept while the width before them (code units, those
// above 255 counting two) is below the limit, so the last may end past it; a
// character of two code units goes whole or not at all.
#include <gtest/gtest.h>

#include "utils/TimeFormater.h"

namespace {

TEST(NameCutTest, KeepsWholeCharactersWhileTheWidthBeforeIsBelowTheLimit) {
    const std::string grin = "\xf0\x9f\x98\x80"; // two code units, width 4
    const struct {
        std::string text;
        int width;
        std::string kept;
    } cases[] = {
        {"一二三四五六", 10, "一二三四五"},
        {"abcdefghi一", 10, "abcdefghi一"},   // width 11
        {"abcdefghi一j", 10, "abcdefghi一"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcdefghij"},
        {"abcdefghi" + grin + "x", 10, "abcdefghi" + grin}, // kept whole, width 13
        {"一二三四五" + grin, 10, "一二三四五"},               // dropped whole
        {"ab" + grin + "c", 3, "ab" + grin},
        {"", 10, ""},
        {"一二三四五六七八九十", 9, "一二三四五"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormater::cutToWidth(c.text, c.width), c.kept) << c.text << " to " << c.width;
}

} // namespace
