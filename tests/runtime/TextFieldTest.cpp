/*
 * Checks how a text field takes typed text, measures it, breaks it into lines and scrolls it.
 * Typed text goes through typeText, which raises TEXT_INPUT, filters and cuts the text, inserts
 * what is left and returns that part; setText and setHtmlText replace the text directly. Lines,
 * widths, scroll limits and hit tests all come from the resulting layout, whose offsets count
 * UTF-16 code units. The expected pixels rest on the default metrics: 6 for a narrow unit, 12 for
 * a wide one, 16 for a line, and a gutter of 2 inside each edge of the box.
 */
#include <gtest/gtest.h>

#include "rt/TextField.h"
#include "rt/Value.h"

using namespace rt;

namespace {

// A default field refuses typed text, so tests that call typeText need the Input type set first.
std::shared_ptr<TextField> inputField() {
    auto f = std::make_shared<TextField>();
    f->setType(TextType::Input);
    return f;
}

// Cuts the text into its laid-out lines. A line's begin and length count UTF-16 code units, so the
// text is converted before slicing; the same offsets applied to UTF-8 bytes would cut in the wrong
// places after a character such as 中.
std::vector<std::string> lineTexts(const TextField& f) {
    std::u16string text = toUtf16(f.text());
    std::vector<std::string> out;
    for (const auto& l : f.lines())
        out.push_back(toUtf8(text.substr(l.begin, l.length)));
    return out;
}

} // namespace

TEST(TextField, RestrictFiltersTypedText) {
    struct Case {
        std::string restrict, typed, inserted;
    };
    // An empty restrict lets everything through. A leading caret starts from all characters and
    // takes some away, while a later one takes away from what is already allowed: "A-Z^Q" turns
    // "AQZ" into "AZ". A hyphen at either end is a plain character, and a backslash makes the next
    // character plain.
    const std::vector<Case> cases = {
        {"", "a b中", "a b中"},
        {"0-9", "a1b2", "12"},
        {"A-Za-z0-9", "aZ_9-", "aZ9"},
        {"A-Za-z0-9_", "a_b!", "a_b"},
        {"^ ", "a b c", "abc"},
        {"^0-9", "a1b2", "ab"},
        {"A-Z^Q", "AQZ", "AZ"},
        {"0-9\\-", "-1-", "-1-"},
        {"\\^a", "^ab", "^a"},
        {"\\\\", "a\\b", "\\"},
        {"a-", "a-b", "a-"},
        {"-z", "-az", "-z"},
        {"\u4e00-\u9fa5", "中a文", "中文"},
    };
    for (const auto& c : cases) {
        auto f = inputField();
        f->setRestrict(c.restrict);
        // The return value is the part that was inserted, not the part that was typed, so here it
        // equals the whole text of a field that began empty.
        EXPECT_EQ(f->typeText(c.typed), c.inserted) << "restrict " << c.restrict;
        EXPECT_EQ(f->text(), c.inserted) << "restrict " << c.restrict;
    }
}

TEST(TextField, MaxCharsCountsCodeUnitsOfTypedText) {
    struct Case {
        int maxChars;
        std::string before, typed, inserted;
    };
    // The limit covers the text already there: with 5 allowed and "abc" present, two units are
    // left and "中文字" is cut to "中文". Zero means no limit. The cut does not split a surrogate pair,
    // so one free unit takes nothing of an emoji, while two free units take it whole and leave out
    // the "b" after it.
    const std::vector<Case> cases = {
        {5, "", "abcdefg", "abcde"},
        {5, "abc", "中文字", "中文"},
        {0, "", "abcdefghijklmnop", "abcdefghijklmnop"},
        {3, "abc", "d", ""},
        {2, "a", "\U0001F600", ""}, // a pair needs two units
        {3, "a", "\U0001F600b", "\U0001F600"},
    };
    for (const auto& c : cases) {
        auto f = inputField();
        f->setText(c.before);
        f->setMaxChars(c.maxChars);
        EXPECT_EQ(f->typeText(c.typed), c.inserted) << c.maxChars << " after '" << c.before << "'";
        EXPECT_EQ(f->text(), c.before + c.inserted);
    }
    // Text set from code is never cut.
    auto f = inputField();
    f->setMaxChars(3);
    f->setText("abcdef");
    EXPECT_EQ(f->length(), 6u);
}

TEST(TextField, TypingOnlyGoesIntoInputFieldsAndDropsBreaksInSingleLine) {
    auto dynamic = std::make_shared<TextField>();
    EXPECT_EQ(dynamic->typeText("abc"), "");
    EXPECT_EQ(dynamic->text(), "");

    auto single = inputField();
    // Both "\n" and "\r\n" vanish without leaving a blank in their place.
    EXPECT_EQ(single->typeText("a\nb\r\nc"), "abc");
    auto multi = inputField();
    multi->setMultiline(true);
    EXPECT_EQ(multi->typeText("a\nb"), "a\nb");
    EXPECT_EQ(multi->numLines(), 2);
}

TEST(TextField, TextInputCanBeCancelledAndChangeFollowsAnInsertion) {
    auto f = inputField();
    f->setRestrict("0-9");
    std::vector<std::string> seen;
    int changes = 0;
    bool cancel = false;
    // The listener sees the raw typed text before the restrict filter, which is why "a1" and "x"
    // reach it whole. Cancelling here stops the insertion and the CHANGE that would follow it.
    Listener onInput = f->listen(ev::TEXT_INPUT, [&](Event& e) {
        seen.push_back(static_cast<TextEvent&>(e).text);
        if (cancel) e.preventDefault();
    });
    Listener onChange = f->listen(ev::CHANGE, [&](Event&) { ++changes; });

    EXPECT_EQ(f->typeText("a1"), "1");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f->typeText("x"), ""); // filtered out: no change
    EXPECT_EQ(changes, 1);
    cancel = true;
    EXPECT_EQ(f->typeText("2"), "");
    EXPECT_EQ(f->text(), "1");
    EXPECT_EQ(changes, 1);
    // The event is raised even for "x", of which the filter leaves nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "x", "2"}));

    // Code sets no CHANGE; a backspace does.
    f->setText("12");
    // The tags are markup and not text, so the field now holds "3" in place of "12", and the
    // append below makes it "34".
    f->setHtmlText("<b>3</b>");
    f->appendText("4");
    EXPECT_EQ(changes, 1);
    f->backspace();
    EXPECT_EQ(f->text(), "3");
    EXPECT_EQ(changes, 2);
}

TEST(TextField, BackspaceRemovesAWholeSurrogatePair) {
    auto f = inputField();
    f->setText("a\U0001F600");
    f->backspace();
    EXPECT_EQ(f->text(), "a");
    ASSERT_EQ(f->runs().size(), 1u);
    // The run must shrink with the text: its end goes from 3 units to 1, since the emoji took two.
    EXPECT_EQ(f->runs()[0].end, 1u);
}

TEST(TextField, PasswordShowsOneStarPerCodeUnitAndMeasuresThem) {
    auto f = inputField();
    f->setDisplayAsPassword(true);
    f->setText("ab中d");
    EXPECT_EQ(f->text(), "ab中d");
    EXPECT_EQ(f->shownText(), "****");
    // The real text would measure 6 + 6 + 12 + 6 = 30, so 24 shows that the stars are measured.
    EXPECT_EQ(f->textWidth(), 24); // four narrow stars, not a wide 中
}

TEST(TextField, DefaultMetricsMeasureCodeUnitsAndLines) {
    struct Case {
        std::string html;
        double width, height;
        int lines;
    };
    // Widths add up by unit, so "ab中" is 6 + 6 + 12 = 24, and doubling the font size doubles them.
    // A line is as high as its largest font: "a" at 24 beside a default "b" gives 12 + 6 wide and
    // 28 high. The text width is that of the widest line, and a break at the end opens one more
    // empty line, while an empty text still counts as one.
    const std::vector<Case> cases = {
        {"", 0, 0, 1},
        {"ab中", 24, 16, 1},
        {"<font size='24'>ab</font>", 24, 28, 1},
        {"<font size='24'>a</font>b", 18, 28, 1},
        {"ab<br>cde", 18, 32, 2},
        {"ab<br>", 12, 32, 2},
        {"ab  ", 12, 16, 1}, // trailing blanks do not count
    };
    for (const auto& c : cases) {
        TextField f;
        f.setHtmlText(c.html);
        EXPECT_EQ(f.textWidth(), c.width) << c.html;
        EXPECT_EQ(f.textHeight(), c.height) << c.html;
        EXPECT_EQ(f.numLines(), c.lines) << c.html;
    }
}

TEST(TextField, LeadingSpacesTheLinesApart) {
    TextField f;
    f.setHtmlText("ab<br>cde<br>f");
    EXPECT_EQ(f.textHeight(), 48);
    f.setLeading(3);
    ASSERT_EQ(f.numLines(), 3);
    // A line's y is its offset in the text without the gutter: 16 + 3 = 19, then 19 + 19 = 38. The
    // total is 3 * 16 + 2 * 3 = 54.
    EXPECT_EQ(f.lines()[1].y, 19);
    EXPECT_EQ(f.lines()[2].y, 38);
    // Between lines only: none after the last, and a single line keeps its height.
    EXPECT_EQ(f.textHeight(), 54);
    f.setText("ab");
    EXPECT_EQ(f.textHeight(), 16);
}

TEST(TextField, AutoSizeFitsTheBoxAndKeepsItsEdge) {
    struct Case {
        AutoSize mode;
        bool wrap;
        double x, width, height;
    };
    // "abcd" is 24 px wide and one line high, so with the gutters the box becomes 28 by 20. The 72
    // px saved go to one side or are shared: Left keeps x at 10, Center moves it by 36 to 46, and
    // Right by all 72 to 82, which keeps the right edge at 110.
    const std::vector<Case> cases = {
        {AutoSize::None, false, 10, 100, 50},  {AutoSize::Left, false, 10, 28, 20},
        {AutoSize::Center, false, 46, 28, 20}, {AutoSize::Right, false, 82, 28, 20},
        {AutoSize::Left, true, 10, 100, 20}, // wrapping keeps the width
    };
    for (const auto& c : cases) {
        TextField f;
        f.setBox({0, 0, 100, 50});
        f.setX(10);
        f.setWordWrap(c.wrap);
        f.setAutoSize(c.mode);
        f.setText("abcd");
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(f.x(), c.x);
        EXPECT_EQ(f.box().width, c.width);
        EXPECT_EQ(f.box().height, c.height);
    }
    // The centre stays put as the text grows.
    TextField f;
    f.setBox({0, 0, 100, 20});
    f.setAutoSize(AutoSize::Center);
    f.setText("ab");
    double centre = f.x() + f.box().width / 2;
    f.setText("abcdefgh");
    // The box grows from 12 + 4 = 16 to 48 + 4 = 52, so x has to move left by 18 to hold the
    // centre.
    EXPECT_EQ(f.x() + f.box().width / 2, centre);
    EXPECT_EQ(f.box().width, 52);
}

TEST(TextField, WordWrapBreaksLinesAtTheBoxWidth) {
    struct Case {
        std::string text;
        bool wrap;
        std::vector<std::string> lines;
    };
    // 36 px inside the gutters: six narrow or three wide code units a line.
    const std::vector<Case> cases = {
        {"hello world", true, {"hello ", "world"}},
        {"abcdefghij", true, {"abcdef", "ghij"}},
        {"一二三四五", true, {"一二三", "四五"}},
        {"ab 一二三", true, {"ab 一", "二三"}},
        {"ab cd\nef gh ij", true, {"ab cd", "ef gh ", "ij"}},
        {"abcde      f", true, {"abcde      ", "f"}},
        {"hello world", false, {"hello world"}},
        {"a\r\nb\rc", false, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        TextField f;
        f.setBox({0, 0, 40, 100});
        f.setMultiline(true);
        f.setWordWrap(c.wrap);
        f.setText(c.text);
        EXPECT_EQ(lineTexts(f), c.lines) << c.text;
    }
    TextField f;
    f.setBox({0, 0, 40, 100});
    f.setWordWrap(true);
    f.setText("hello world");
    // The line holds "hello " but measures only the five letters, 5 * 6 = 30.
    EXPECT_EQ(f.lines()[0].width, 30); // the blank at the break does not count
    f.setBox({0, 0, 100, 100});        // a wider box lays it out again
    EXPECT_EQ(f.numLines(), 1);
}

TEST(TextField, WrappedLinesNeverBeginWithClosingPunctuation) {
    // At every width the lines give back the text, and none starts with a mark
    // that closes what comes before it.
    const std::u16string closing = u"，。！？、）：；";
    for (const std::string text : {"网络连接错误，您当前的网络不稳定，请再试一次！",
                                   "（测试）。「引用」、好！？", "Hello，世界。OK！", "错误：请重试；谢谢"}) {
        // The narrowest box leaves 12 px inside the gutters, room for just one wide character, so
        // a mark there cannot share the line with its character without running over.
        for (double width = 16; width <= 300; width += 2) {
            TextField f;
            f.setBox({0, 0, width, 400});
            f.setWordWrap(true);
            f.setText(text);
            std::string joined;
            for (const auto& line : lineTexts(f)) {
                // Stops the test on an empty line, since the next check looks at the line's first
                // character.
                ASSERT_FALSE(line.empty()) << text << " at " << width;
                EXPECT_EQ(closing.find(toUtf16(line)[0]), std::u16string::npos)
                    << text << " at " << width << ": " << line;
                joined += line;
            }
            EXPECT_EQ(joined, text) << width;
        }
    }
}

TEST(TextField, WrapFollowsTheLineBreakingRules) {
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // Six narrow or three wide code units a line at 40 (36 inside the gutters).
    const std::vector<Case> cases = {
        // The comma goes with the character before it, which leaves its line.
        {"网络连接错误，您当前的网络不稳定，请再试一次！",
         76,
         {"网络连接错", "误，您当前的", "网络不稳定，", "请再试一次！"}},
        // Latin words and CJK text break between each other and at blanks.
        {"你好hello世界", 64, {"你好hello", "世界"}},
        {"登录 zantor 账号", 76, {"登录 zantor ", "账号"}},
        // A word too long for its line is cut inside, its punctuation kept with it;
        // where a character and its mark cannot share a line, the mark hangs.
        {"abcdefghijklm", 40, {"abcdef", "ghijkl", "m"}},
        {"Hello，世界", 40, {"Hell", "o，世", "界"}},
        {"abcdefghijkl.", 40, {"abcdef", "ghijk", "l."}},
        {"一，二。", 16, {"一，", "二。"}},
        // A hyphen and a slash let a line end after them.
        {"well-known", 40, {"well-", "known"}},
        {"a/b/cdefgh", 40, {"a/b/", "cdefgh"}},
        // A surrogate pair stays whole.
        {"ab\U0001F600\U0001F600\U0001F600", 40, {"ab\U0001F600", "\U0001F600", "\U0001F600"}},
        {"abcd\U0001D400fgh", 40, {"abcd", "\U0001D400fg", "h"}},
    };
    for (const auto& c : cases) {
        TextField f;
        f.setBox({0, 0, c.width, 200});
        f.setWordWrap(true);
        f.setText(c.text);
        EXPECT_EQ(lineTexts(f), c.lines) << c.text;
    }
}

TEST(TextField, ScrollMaximaFollowTheBox) {
    TextField f;
    // Room for exactly three lines plus the gutters above and below.
    f.setBox({0, 0, 40, 4 + 16 * 3});
    f.setText("1\n2\n3\n4\n5");
    // Scroll positions count lines from 1, so five lines with three showing give 5 - 3 + 1 = 3.
    // Values outside the range are pulled back to it: 10 becomes 3 and 0 becomes 1.
    EXPECT_EQ(f.maxScrollV(), 3);
    EXPECT_EQ(f.bottomScrollV(), 3);
    f.setScrollV(10);
    EXPECT_EQ(f.scrollV(), 3);
    EXPECT_EQ(f.bottomScrollV(), 5);
    f.setScrollV(0);
    EXPECT_EQ(f.scrollV(), 1);
    f.setText("1"); // a shorter text brings the scroll back
    EXPECT_EQ(f.scrollV(), 1);
    EXPECT_EQ(f.maxScrollV(), 1);

    f.setText("abcdefghij"); // 60 px in 36
    EXPECT_EQ(f.maxScrollH(), 24);
    f.setScrollH(100);
    EXPECT_EQ(f.scrollH(), 24);
    // Positions are relative to the box, so a scrolled-off character has a negative x, here -22.
    EXPECT_EQ(f.charX(0), 2 - 24);
    f.setWordWrap(true);
    // Wrapped text has no part outside the box to scroll to.
    EXPECT_EQ(f.maxScrollH(), 0);
}

TEST(TextField, TypingScrollsToTheEnd) {
    auto f = inputField();
    f->setMultiline(true);
    f->setBox({0, 0, 100, 4 + 16 * 2});
    f->typeText("1\n2\n3\n4");
    // Four lines with two showing give a last position of 4 - 2 + 1 = 3, which typing reaches
    // without a call to setScrollV.
    EXPECT_EQ(f->scrollV(), 3);
}

TEST(TextField, CharIndexAtPoint) {
    TextField f;
    f.setBox({0, 0, 100, 100});
    f.setText("abc\ndef");
    struct Case {
        double x, y;
        int index;
    };
    // Takes the gutter off and finds the line, then the character: x 8.5 is 6.5 px in, which is
    // index 1. The right edge of "abc" at 2 + 18 = 20 is already outside. The break takes index 3,
    // so "d" on the second line is 4.
    const std::vector<Case> left = {
        {2, 2, 0},  {8.5, 3, 1}, {19.9, 17, 2}, {20, 2, -1},
        {3, 19, 4}, {1, 2, -1},  {3, 1, -1},    {3, 34, -1}, // gutter, above, below the text
    };
    for (const auto& c : left)
        EXPECT_EQ(f.getCharIndexAtPoint(c.x, c.y), c.index) << c.x << "," << c.y;

    f.setAlign(TextAlign::Center); // (96 - 18) / 2 = 39 in from the gutter
    EXPECT_EQ(f.getCharIndexAtPoint(41, 2), 0);
    EXPECT_EQ(f.getCharIndexAtPoint(40, 2), -1);
    // Index 5 is "e", the second character of its line, hence one narrow unit past the line's
    // start.
    EXPECT_EQ(f.charX(5), 2 + 39 + 6);

    f.setAlign(TextAlign::Left);
    f.setBox({0, 0, 100, 20});
    f.setScrollV(2); // the second line now shows on top
    EXPECT_EQ(f.getCharIndexAtPoint(3, 3), 4);
}

TEST(TextField, FormatOfARangeAndTextColour) {
    TextField f;
    f.setText("abcdef");
    TextFormat red;
    red.color = 0xff0000;
    // The end is exclusive: indexes 2 and 3 turn red, which splits the text into three runs.
    f.setTextFormat(red, 2, 4);
    ASSERT_EQ(f.runs().size(), 3u);
    EXPECT_EQ(f.runAt(1).color, 0u);
    EXPECT_EQ(f.runAt(2).color, 0xff0000u);
    EXPECT_EQ(f.runAt(4).color, 0u);
    TextFormat blue;
    blue.color = 0x0000ff;
    // Overwrites the red at index 3 and leaves it only at 2.
    f.setTextFormat(blue, 3); // to the end
    EXPECT_EQ(f.runAt(2).color, 0xff0000u);
    EXPECT_EQ(f.runAt(5).color, 0x0000ffu);

    f.appendText("g"); // new text takes the default format
    EXPECT_EQ(f.runAt(6).color, 0u);

    f.setTextColor(0x00ff00); // the whole text and the default
    ASSERT_EQ(f.runs().size(), 1u);
    EXPECT_EQ(f.runs()[0].color, 0x00ff00u);
    f.setText("x");
    EXPECT_EQ(f.runs()[0].color, 0x00ff00u);
}

TEST(TextField, ChangesMarkThePictureStale) {
    TextField f;
    uint64_t before = DisplayObject::changeCount();
    f.setText("a");
    // The counter is shared by all display objects, so only its growth is checked and not an exact
    // step.
    EXPECT_GT(DisplayObject::changeCount(), before);
    before = DisplayObject::changeCount();
    f.setHtmlText("<b>b</b>");
    EXPECT_GT(DisplayObject::changeCount(), before);
}
