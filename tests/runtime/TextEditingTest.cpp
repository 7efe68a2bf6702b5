// Editing an input field without a window: the caret, the selection, the
// clipboard, the composition and the blink (the keys come through the window in
// WindowTest).
#include <gtest/gtest.h>

#include "rt/Loop.h"
#include "rt/TextField.h"
#include "rt/testing/FakeClipboard.h"
#include "rt/testing/VirtualClock.h"

using namespace rt;

namespace {

// Default metrics: 6 px a code unit up to 255, 12 above; lines 16 high; 2 px gutter.
std::shared_ptr<TextField> inputField(std::string text = "", Rect box = {0, 0, 200, 20}) {
    auto f = std::make_shared<TextField>();
    f->setType(TextType::Input);
    f->setBox(box);
    f->setText(std::move(text));
    return f;
}

class FocusedField : public ::testing::Test {
  protected:
    void SetUp() override { Stage::instance().reset(); }
    void TearDown() override { Stage::instance().reset(); }
    std::shared_ptr<TextField> focused(std::string text, Rect box = {0, 0, 200, 20}) {
        auto f = inputField(std::move(text), box);
        Stage::instance().addChild(f);
        Stage::instance().setFocus(f.get());
        return f;
    }
    VirtualClockScope clock_;
};

} // namespace

TEST(TextEditing, TypingReplacesTheSelectionAndKeepsTheFormatsAround) {
    auto f = inputField();
    f->setHtmlText("<b>ab</b>cd");
    EXPECT_EQ(f->caretIndex(), 4u); // text from code: the caret at the end
    f->setSelection(1, 3);
    EXPECT_EQ(f->selectedText(), "bc");
    EXPECT_EQ(f->textAfterTyping("XY"), "aXYd");
    EXPECT_EQ(f->typeText("XY"), "XY");
    EXPECT_EQ(f->text(), "aXYd");
    EXPECT_EQ(f->caretIndex(), 3u);
    EXPECT_FALSE(f->hasSelection());
    ASSERT_EQ(f->runs().size(), 2u); // the bold "a", then typed text in the default
    EXPECT_TRUE(f->runs()[0].bold);
    EXPECT_EQ(f->runs()[0].end, 1u);
    EXPECT_FALSE(f->runs()[1].bold);

    f->setSelection(0, 0);
    f->deleteForward();
    EXPECT_EQ(f->text(), "XYd");
    ASSERT_EQ(f->runs().size(), 1u);
    EXPECT_EQ(f->runs()[0].end, 3u);
}

TEST(TextEditing, MaxCharsCountsTheTextThatStays) {
    struct Case {
        int maxChars;
        std::string text;
        long anchor, caret;
        std::string typed, after;
    };
    const std::vector<Case> cases = {
        {5, "abcde", 1, 3, "XYZ", "aXYde"},      // two selected: room for two
        {5, "abcde", 0, 5, "中文字符串六", "中文字符串"}, // all selected: the whole limit
        {5, "abcd", 2, 2, "XYZ", "abXcd"},       // in the middle
        {3, "ab", 1, 1, "\U0001F600", "ab"},     // a pair never goes in half
        {4, "ab", 2, 1, "\U0001F600", "a\U0001F600"},
    };
    for (const auto& c : cases) {
        auto f = inputField(c.text);
        f->setMaxChars(c.maxChars);
        f->setSelection(c.anchor, c.caret);
        f->typeText(c.typed);
        EXPECT_EQ(f->text(), c.after) << c.text << " [" << c.anchor << "," << c.caret << ") " << c.typed;
    }
}

TEST(TextEditing, TheCaretMovesByWholeCharacters) {
    auto f = inputField("a\U0001F600中b"); // units: a 0, pair 1-2, 中 3, b 4
    using M = TextField::CaretMove;
    std::vector<size_t> seen;
    for (int i = 0; i < 5; ++i) {
        f->moveCaret(M::Left);
        seen.push_back(f->caretIndex());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{4, 3, 1, 0, 0}));
    f->moveCaret(M::Right);
    f->moveCaret(M::Right, true);
    EXPECT_EQ(f->selectedText(), "\U0001F600");

    // A selection set from code never ends inside a pair.
    f->setSelection(2, 5);
    EXPECT_EQ(f->selectionBeginIndex(), 1u);
    EXPECT_EQ(f->selectedText(), "\U0001F600中b");
    f->backspace();
    EXPECT_EQ(f->text(), "a");
    f->setSelection(-4, 99);
    EXPECT_EQ(f->selectedText(), "a");
}

TEST(TextEditing, UpAndDownKeepTheCaretsPlaceAcrossLines) {
    auto f = inputField("abc\ndefgh\nij", {0, 0, 200, 100});
    f->setMultiline(true);
    using M = TextField::CaretMove;
    f->setSelection(6, 6); // "de|fgh", 12 px in
    struct Step {
        M move;
        size_t caret;
    };
    const std::vector<Step> steps = {
        {M::Up, 2},   {M::Up, 0},    {M::Down, 4}, {M::End, 9},
        {M::Down, 12}, {M::Down, 12}, {M::Home, 10},
    };
    for (const auto& s : steps) {
        f->moveCaret(s.move);
        EXPECT_EQ(f->caretIndex(), s.caret) << static_cast<int>(s.move);
    }
    // A press goes to the nearest boundary; a drag from it selects.
    f->placeCaretAt(2 + 6 * 1.4, 2 + 16 + 4);
    EXPECT_EQ(f->caretIndex(), 5u);
    f->placeCaretAt(2 + 6 * 1.6, 2 + 4, true);
    EXPECT_EQ(f->selectedText(), "c\nd");
    f->placeCaretAt(500, 500);
    EXPECT_EQ(f->caretIndex(), 12u);
}

TEST(TextEditing, TheCaretStaysInViewOfALongLine) {
    auto f = inputField("", {0, 0, 64, 20}); // 60 px of text: ten letters
    f->typeText("abcdefghijklmnopqrst");       // 120 px
    EXPECT_EQ(f->scrollH(), 60);
    f->moveCaret(TextField::CaretMove::Home);
    EXPECT_EQ(f->scrollH(), 0);
    for (int i = 0; i < 12; ++i)
        f->moveCaret(TextField::CaretMove::Right);
    EXPECT_EQ(f->scrollH(), 12); // the caret, 72 px in, just inside the right edge
    EXPECT_EQ(f->caretBounds().x, 2 + 72 - 12);
}

TEST(TextEditing, TheClipboardTakesTheSelectionAndPastesAsTyping) {
    FakeClipboard clipboard("1a2b3c");
    auto f = inputField("hello");
    f->setRestrict("a-z");
    f->setMaxChars(7);
    int changes = 0;
    Listener onChange = f->listen(ev::CHANGE, [&](Event&) { ++changes; });

    EXPECT_EQ(f->paste(), "ab"); // restrict, then the limit
    EXPECT_EQ(f->text(), "helloab");
    f->setSelection(1, 3);
    EXPECT_EQ(f->copy(), "el");
    EXPECT_EQ(f->cut(), "el");
    EXPECT_EQ(f->text(), "hloab");
    EXPECT_EQ(clipboard.copies, (std::vector<std::string>{"el", "el"}));
    EXPECT_EQ(changes, 2);

    // Pasted text is typed text: a TEXT_INPUT listener may refuse it.
    Listener refuse = f->listen(ev::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    EXPECT_EQ(f->paste(), "");
    EXPECT_EQ(f->text(), "hloab");

    // Nothing selected: nothing copied; a dynamic field copies but takes nothing.
    f->setSelection(2, 2);
    EXPECT_EQ(f->copy(), "");
    TextField label;
    label.setText("标签");
    label.setSelection(0, 1);
    EXPECT_EQ(label.copy(), "标");
    EXPECT_EQ(label.cut(), "");
    EXPECT_EQ(label.paste(), "");
    EXPECT_EQ(label.text(), "标签");
}

TEST(TextEditing, APasswordNeverLeavesTheField) {
    FakeClipboard clipboard("before");
    auto f = inputField("secret");
    f->setDisplayAsPassword(true);
    f->selectAll();
    EXPECT_EQ(f->copy(), "");
    EXPECT_EQ(f->cut(), "");
    EXPECT_EQ(f->text(), "secret");
    EXPECT_TRUE(clipboard.copies.empty());
    EXPECT_EQ(clipboard.text(), "before");
    // It still takes a paste, and what it shows stays masked.
    EXPECT_EQ(f->paste(), "before");
    EXPECT_EQ(f->text(), "before");
    f->setComposition("mi");
    EXPECT_EQ(f->composition(), "");
    EXPECT_EQ(f->shownText(), "******");
}

TEST(TextEditing, ACompositionShowsAtTheCaretAndIsNoPartOfTheText) {
    auto f = inputField("abcd");
    f->setSelection(2, 2);
    f->setComposition("中文", 1);
    EXPECT_EQ(f->text(), "abcd");
    EXPECT_EQ(f->composition(), "中文");
    EXPECT_EQ(f->shownText(), "ab中文cd");
    EXPECT_EQ(f->textWidth(), 4 * 6 + 2 * 12);
    const auto& runs = f->shownRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].underline);
    EXPECT_EQ(runs[1].begin, 2u);
    EXPECT_EQ(runs[1].end, 4u);
    EXPECT_EQ(f->caretBounds().x, 2 + 12 + 12); // one character into it
    EXPECT_EQ(f->charX(2), 2 + 12 + 24);        // "c" drawn after it
    EXPECT_EQ(f->getCharIndexAtPoint(2 + 12 + 24 + 3, 5), 2);
    EXPECT_EQ(f->getCharIndexAtPoint(2 + 12 + 5, 5), -1);

    // The cursor counts characters, a pair as one.
    f->setComposition("\U0001F600a", 1);
    EXPECT_EQ(f->caretBounds().x, 2 + 12 + 24);

    // The committed text is typed; the composition goes.
    f->typeText("中文");
    EXPECT_EQ(f->text(), "ab中文cd");
    EXPECT_EQ(f->composition(), "");
    EXPECT_EQ(f->shownRuns().size(), 1u);

    // A composition takes the place of the selection; a move drops it.
    f->setSelection(0, 2);
    f->setComposition("x");
    EXPECT_EQ(f->text(), "中文cd");
    EXPECT_EQ(f->shownText(), "x中文cd");
    f->moveCaret(TextField::CaretMove::End);
    EXPECT_EQ(f->shownText(), "中文cd");
}

TEST_F(FocusedField, TheCaretBlinksOnTheLoopClockAndShowsOnlyWhereItTypes) {
    auto f = focused("ab");
    auto blink = [&] {
        std::string seen;
        for (int i = 0; i < 6; ++i) {
            seen += f->caretShown() ? '|' : '.';
            Loop::instance().advance(250);
        }
        return seen;
    };
    EXPECT_EQ(blink(), "||..||");
    Loop::instance().advance(200); // 1700 ms: hidden
    EXPECT_FALSE(f->caretShown());
    f->moveCaret(TextField::CaretMove::Left); // a move shows it at once
    EXPECT_TRUE(f->caretShown());
    EXPECT_EQ(f->caretBounds().x, 2 + 6);

    f->selectAll(); // a selection shows no caret
    EXPECT_FALSE(f->caretShown());
    f->setSelection(0, 0);
    auto other = focused("cd");
    EXPECT_FALSE(f->caretShown());
    EXPECT_TRUE(other->caretShown());
    other->setType(TextType::Dynamic);
    EXPECT_FALSE(other->caretShown());
}

TEST_F(FocusedField, LeavingTheFieldDropsItsComposition) {
    auto f = focused("ab");
    f->setComposition("ni");
    auto other = focused("");
    EXPECT_EQ(f->composition(), "");
    EXPECT_EQ(f->shownText(), "ab");
}
