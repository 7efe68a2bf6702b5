/*
 * Checks the conversion between a small HTML subset and plain text with format runs, in both
 * directions. A table of cases goes through parseHtml, and expectRuns compares every field of each
 * resulting run. The later tests go the other way, through TextField and runsToHtml, and feed the
 * written HTML back in to see the same runs. Run positions count UTF-16 units of the text without
 * its tags, not bytes of the UTF-8 string.
 */
#include <gtest/gtest.h>

#include "rt/TextField.h"
#include "rt/Value.h"

using namespace rt;

namespace {

// An expected run, with end exclusive. The defaults must equal those of a default TextRun, because
// the table is parsed with an untouched base: {0, 12} means twelve units in the base format.
struct RunSpec {
    RunSpec(size_t begin, size_t end, uint32_t color = 0, double size = 12, bool bold = false,
            bool underline = false, std::string url = "", std::string font = "")
        : begin(begin), end(end), color(color), size(size), bold(bold), underline(underline),
          url(std::move(url)), font(std::move(font)) {}
    size_t begin, end;
    uint32_t color;
    double size;
    bool bold;
    bool underline;
    std::string url;
    std::string font;
};

struct HtmlCase {
    const char* name;
    std::string html;
    std::string text;
    std::vector<RunSpec> runs;
};

// The size assertion returns from this helper only, which keeps got[i] in range below; the calling
// test carries on with its next check.
void expectRuns(const std::vector<TextRun>& got, const std::vector<RunSpec>& want, const std::string& label) {
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(label + " run " + std::to_string(i));
        EXPECT_EQ(got[i].begin, want[i].begin);
        EXPECT_EQ(got[i].end, want[i].end);
        EXPECT_EQ(got[i].color, want[i].color);
        EXPECT_EQ(got[i].size, want[i].size);
        EXPECT_EQ(got[i].bold, want[i].bold);
        EXPECT_EQ(got[i].underline, want[i].underline);
        EXPECT_EQ(got[i].url, want[i].url);
        EXPECT_EQ(got[i].font, want[i].font);
    }
}

} // namespace

TEST(TextFieldHtml, ParsesTheSubsetIntoTextAndRuns) {
    // Neighbouring text of equal format must come out as one run, so unknown tags and stray closes
    // do not split it. "当前等级: " is six units, which puts the 5 at {6, 7}. Colours are read as
    // plain hex numbers: "#ff00" is 0x00ff00. A relative size adds to the current one: +2 on 12
    // gives 14. Closing an outer font also ends a bold opened inside it.
    const std::vector<HtmlCase> cases = {
        {"plain", "no tags here", "no tags here", {{0, 12}}},
        {"empty", "", "", {}},
        {"colour", "<font color='#ff0000'>红</font>字", "红字", {{0, 1, 0xff0000}, {1, 2}}},
        {"short hex colour", "<font color=\"#ff00\">a</font>", "a", {{0, 1, 0x00ff00}}},
        {"upper-case tag and attributes",
         "<FONT FACE='新宋体' SIZE='14' COLOR='#ff0000'><b>甲说：好</b></FONT>",
         "甲说：好",
         {{0, 4, 0xff0000, 14, true, false, "", "新宋体"}}},
        {"nested and unclosed",
         "<font color='#5a2410'>当前等级: <font color='#9c0000'>5",
         "当前等级: 5",
         {{0, 6, 0x5a2410}, {6, 7, 0x9c0000}}},
        {"inner close returns to outer",
         "<font color='#111111'>a<font color='#222222'>b</font>c</font>d",
         "abcd",
         {{0, 1, 0x111111}, {1, 2, 0x222222}, {2, 3, 0x111111}, {3, 4}}},
        {"closing outer ends inner",
         "<font color='#ff0000'>a<b>b</font>c",
         "abc",
         {{0, 1, 0xff0000}, {1, 2, 0xff0000, 12, true}, {2, 3}}},
        {"bold and underline",
         "a<b>b<u>c</u></b>d",
         "abcd",
         {{0, 1}, {1, 2, 0, 12, true}, {2, 3, 0, 12, true, true}, {3, 4}}},
        {"line breaks", "a<br>b<br/>c<BR />d", "a\nb\nc\nd", {{0, 7}}},
        {"link",
         "<a href='event:go' target='_blank'>go</a> now",
         "go now",
         {{0, 2, 0, 12, false, false, "event:go"}, {2, 6}}},
        {"entities", "&amp;&lt;&gt;&quot;&apos;&nbsp;&#65;&#x4e2d;", "&<>\"'\u00a0A中", {{0, 8}}},
        {"entity in attribute",
         "<a href=\"a?b=1&amp;c=2\">x</a>",
         "x",
         {{0, 1, 0, 12, false, false, "a?b=1&c=2"}}},
        {"not entities", "&foo; & x &#0; &amp", "&foo; & x &#0; &amp", {{0, 19}}},
        {"unknown tags keep their text", "<p>a</p><i>b</i><span class='x'>c</span>", "abc", {{0, 3}}},
        {"stray angle brackets", "1 < 2 and 3 > 2, a<b", "1 < 2 and 3 > 2, a<b", {{0, 20}}},
        {"unmatched close", "a</font>b</b>", "ab", {{0, 2}}},
        {"bare attribute value and relative size",
         "<font size=+2 color=#0000ff>a</font>",
         "a",
         {{0, 1, 0x0000ff, 14}}},
        {"comment", "<!-- note -->a", "a", {{0, 1}}},
    };
    TextRun base;
    for (const auto& c : cases) {
        ParsedHtml p = parseHtml(c.html, base);
        EXPECT_EQ(p.text, c.text) << c.name;
        expectRuns(p.runs, c.runs, c.name);
    }
}

TEST(TextFieldHtml, StartsFromTheBaseFormat) {
    TextRun base;
    base.color = 0x333333;
    base.size = 20;
    ParsedHtml p = parseHtml("a<font color='#ff0000'>b</font>", base);
    // The font tag changes the colour alone; size 20 is inherited from the base.
    expectRuns(p.runs, {{0, 1, 0x333333, 20}, {1, 2, 0xff0000, 20}}, "base");
}

TEST(TextFieldHtml, HtmlTextReadsBackWhatWasSetOrTheRunsAsHtml) {
    TextField f;
    f.setText("a<b & c\nd");
    EXPECT_EQ(f.htmlText(), "a&lt;b &amp; c<br>d");

    const std::string html = "<FONT COLOR='#ff0000'>x</FONT>y";
    f.setHtmlText(html);
    // HTML that was set is returned as given, with its upper-case tags and single quotes, not
    // rebuilt from the runs.
    EXPECT_EQ(f.htmlText(), html);

    // After a format change the runs are written out, and read back the same.
    f.setText("abcdef");
    TextFormat red;
    red.color = 0xff0000;
    red.bold = true;
    // The end index is exclusive: 2 to 4 covers "cd".
    f.setTextFormat(red, 2, 4);
    EXPECT_EQ(f.htmlText(), "ab<font color=\"#ff0000\"><b>cd</b></font>ef");
    TextField back;
    back.setHtmlText(f.htmlText());
    EXPECT_EQ(back.text(), "abcdef");
    expectRuns(back.runs(), {{0, 2}, {2, 4, 0xff0000, 12, true}, {4, 6}}, "round trip");
}

TEST(TextFieldHtml, ALineBreakSplitOverTwoRunsIsWrittenOnce) {
    // "\r\n" is one line break even when a format change falls between the two.
    TextRun base;
    ParsedHtml p = parseHtml("a\r<b>\nb</b>", base);
    ASSERT_EQ(p.runs.size(), 2u);
    // The first run holds "a\r" and the bold one "\nb". The break is written with the first run,
    // so the newline that opens the second must add nothing.
    EXPECT_EQ(runsToHtml(toUtf16(p.text), p.runs, base), "a<br><b>b</b>");
}
