// Placeholders, table look-ups and coloured runs.
#include <gtest/gtest.h>

#include "Lang.h"

namespace {

// One template with three different places, one that repeats a place and one with none.
// ZANTOR_TABLE makes them reachable by name, and the table holds the addresses of the members, not
// copies.
struct SampleLang {
    ZANTOR_LANG(date, "$<1>年$<2>月$<3>日");
    ZANTOR_LANG(twice, "$<1> and $<1>");
    ZANTOR_LANG(plain, "无");
    ZANTOR_TABLE(date, twice, plain)
};

} // namespace

TEST(CoreLang, SprintfFillsInOrder) {
    struct Row {
        std::string got, want;
    };
    // A lone array is spread over the places, but beside another value it is one value joined by
    // commas. Places without a value stay as written, and so does $<0>. Filling goes by ascending
    // number, so an inserted $<2> is itself filled by the second value, while an inserted $<1> is
    // left alone.
    const std::vector<Row> rows{
        {Lang::sprintf("$<1> and $<1>", 7), "7 and 7"},
        {Lang::sprintf("$<1>年$<2>月$<3>日", 2024, 5), "2024年5月$<3>日"},
        {Lang::sprintf("$<0>$<1>", "a"), "$<0>a"},
        {Lang::sprintf("$<1>万"), "$<1>万"},
        {Lang::sprintf("$<1>:$<2>:$<3>", Json::array({20, 5, 1})), "20:5:1"},
        {Lang::sprintf("$<1>|$<2>", Json::array({20, 5, 1}), 4), "20,5,1|4"},
        {Lang::sprintf("$<1>", 1.5), "1.5"},
        {Lang::sprintf("$<1>", 3.0), "3"},
        {Lang::sprintf("$<1>", "a$&b$<1>"), "a$&b$<1>"},
        {Lang::sprintf("$<1>", "$<2>", "x"), "x"},
        {Lang::sprintf("$<2>", "$<1>", "y"), "y"},
        {Lang::sprintf("$<10>$<1>", 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "ten1"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.got, row.want);
}

TEST(CoreLang, GetLangHandsValuesOnAsOneList) {
    const auto* t = &SampleLang::table();
    EXPECT_EQ(Lang::getLang(t, "date", 2024, 5, 1), "2024年5月1日");
    // Unlike sprintf with a lone array, getLang wraps its values in a list first, so the array
    // lands whole in $<1> and the other places stay open.
    EXPECT_EQ(Lang::getLang(t, "date", Json::array({20, 5, 1})), "20,5,1年$<2>月$<3>日");
    EXPECT_EQ(Lang::getLang(t, "twice", "x"), "x and x");
    EXPECT_EQ(Lang::getLang(t, "plain"), "无");
    EXPECT_EQ(Lang::getLang(t, "absent", 1), "");
    EXPECT_EQ(Lang::getLang(nullptr, "date", 1), "");
    EXPECT_EQ(t->size(), 3u);
    EXPECT_EQ(t->at("plain"), &SampleLang::plain);
}

TEST(CoreLang, ColorHtmlRuns) {
    EXPECT_EQ(Lang::getColorHtml({}), "");
    EXPECT_EQ(Lang::getColorHtml({{12, 0xFF0000}}), "<font color=\"#ff0000\">12</font>");
    // Colours are written as hex without leading zeros: 0x00FF00 becomes #ff00 and 0 becomes #0.
    EXPECT_EQ(Lang::getColorHtml({{"a", 0x00FF00}, {"b", 0x0000FF}, {"c", 0}}),
              "<font color=\"#ff00\">a</font><font color=\"#ff\">b</font><font color=\"#0\">c</font>");
    // A player's text is escaped before it goes into HTML.
    EXPECT_EQ(Lang::getColorHtml({{"<b>\"x\"&</b>", 0xDDDDDD}}),
              "<font color=\"#dddddd\">" + rt::escapeHtml("<b>\"x\"&</b>") + "</font>");
    EXPECT_EQ(Lang::escapeHtml("<a>"), rt::escapeHtml("<a>"));
    EXPECT_NE(Lang::escapeHtml("<a>"), "<a>");
}
