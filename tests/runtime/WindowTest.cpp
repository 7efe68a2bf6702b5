/*
 * Drives a real window on a test X display and checks what reaches the stage, its fields and the
 * clipboard, and what is drawn. Input is first queued on the window and takes effect when pump()
 * is called; pictures follow when the loop's virtual clock is advanced past a frame tick. The
 * fixture opens a fresh window over an emptied stage for each of its tests, because the stage and
 * the loop are process-wide singletons. Positions are given in stage units and converted to window
 * pixels by the fixture. The last test stands outside the fixture and checks that opening fails
 * when the window library cannot be loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "rt/Loop.h"
#include "rt/Plugins.h"
#include "rt/TextField.h"
#include "rt/Window.h"
#include "rt/testing/FakeClipboard.h"
#include "support/XServer.h"

using namespace rt;

namespace {

class WindowTest : public ::testing::Test {
  protected:
    // The order matters: the display must exist before a window can open on it, and the clock and
    // stage are set before the window takes its fit from them.
    void SetUp() override {
        std::string reason;
        // A machine without Xvfb skips these tests, but one that has it and still gets no display
        // fails, so that a broken setup is not taken for a missing one.
        if (!useTestDisplay(x_, &reason)) {
            if (hasXvfb()) FAIL() << reason; // installed but broken
            GTEST_SKIP() << reason;
        }
        // With the virtual clock time passes when a test calls advance(), so frame ticks and the
        // caret's blinking come at known moments.
        Loop::instance().useVirtualClock();
        Stage::instance().reset();
        Stage::instance().setSize(320, 480);
        std::string error;
        // 480 by 720: the stage is drawn at one and a half times its size.
        window_ = Window::open("test", 480, 720, &error);
        // A fatal failure here keeps the test body from running, so the bodies can use window_
        // without checking it for null.
        ASSERT_TRUE(window_) << error;
    }
    // This runs even after a skipped or failed SetUp, and after a test that closed its window
    // itself, so window_ may already be empty; resetting it again does nothing.
    void TearDown() override {
        Stage::instance().reset();
        window_.reset();
    }

    // Where a stage point is in the window.
    std::pair<int, int> at(double x, double y) const {
        // At 1.5 times the size, stage point (30, 50) becomes window pixel (45, 75). Fractions of
        // a pixel are cut off.
        Point p = window_->fit().toArea({x, y});
        return {int(p.x), int(p.y)};
    }
    // This only queues the press and the release; nothing sees them until the test calls pump().
    void tapAt(double x, double y) {
        auto [wx, wy] = at(x, y);
        window_->queueMouseButton(Window::Button::Press, wx, wy);
        window_->queueMouseButton(Window::Button::Release, wx, wy);
    }

    // Declared before window_ and so destroyed after it: the display outlives the window that is
    // open on it.
    XServer x_;
    std::unique_ptr<Window> window_;
};

// The box is 200 by 24, so a field at (20, 40) covers x from 20 to 220 and y from 40 to 64. The
// taps at x = 215 rely on this to land inside, near the right edge.
std::shared_ptr<TextField> inputAt(double x, double y) {
    auto f = std::make_shared<TextField>();
    f->setType(TextType::Input);
    f->moveTo(x, y);
    f->setBox({0, 0, 200, 24});
    Stage::instance().addChild(f);
    return f;
}

std::shared_ptr<SimpleButton> buttonAt(double x, double y) {
    auto b = std::make_shared<SimpleButton>();
    b->setLabel("OK");
    b->moveTo(x, y);
    b->setBox({0, 0, 100, 30});
    Stage::instance().addChild(b);
    return b;
}

} // namespace

TEST_F(WindowTest, TypesIntoTheTappedFieldAndTapsAButton) {
    auto field = inputAt(20, 40);
    field->setRestrict("a-z");
    field->setMaxChars(5);
    auto button = buttonAt(20, 100);
    std::vector<std::string> seen;
    Listeners ls;
    for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_UP, ev::CLICK})
        ls += button->listen(type, [&seen](Event& e) { seen.push_back(e.type()); });

    tapAt(30, 50);
    window_->pump();
    EXPECT_EQ(Stage::instance().focus(), field.get());
    // Traced through: "ab1c" loses the 1 and leaves "abc". Of "d中ef" the d and e fit, the
    // character outside a-z is refused and f is over the limit, giving "abcde". Backspace makes it
    // "abcd", then x fills the fifth place and y is dropped.
    window_->queueText("ab1c");
    window_->queueText("d中ef");
    window_->queueKey(Window::Key::Backspace);
    window_->queueText("xy");
    window_->pump();
    EXPECT_EQ(field->text(), "abcdx"); // restrict, backspace, then the limit of five

    // The point lies inside the button, which covers x from 20 to 120 and y from 100 to 130.
    tapAt(70, 115);
    window_->pump();
    EXPECT_EQ(seen, (std::vector<std::string>{ev::MOUSE_DOWN, ev::MOUSE_UP, ev::CLICK}));
    EXPECT_EQ(Stage::instance().focus(), field.get()); // a button takes no focus
}

namespace {

// What a player does at the keyboard: a key with its modifiers, or typed text.
struct Stroke {
    Window::Key key = Window::Key::Escape;
    unsigned modifiers = Window::NoModifier;
    std::string text;
};
Stroke press(Window::Key k, unsigned modifiers = Window::NoModifier) {
    return {k, modifiers, ""};
}
// The key is only a filler, since play() looks at the text first. An empty text would therefore be
// sent as the Escape key.
Stroke typed(std::string text) {
    return {Window::Key::Escape, Window::NoModifier, std::move(text)};
}

// The strokes are queued together and handled by a single pump, so they must take effect strictly
// in order.
void play(Window& window, const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        if (s.text.empty())
            window.queueKey(s.key, s.modifiers);
        else
            window.queueText(s.text);
    }
    window.pump();
}

} // namespace

// Keys are tested as sequences, with the text, the caret and the selection checked at the end. The
// caret index counts whole characters, so deleting must never split one.
TEST_F(WindowTest, EditingKeysWorkAtTheCaret) {
    using K = Window::Key;
    constexpr unsigned S = Window::Shift, C = Window::Ctrl;
    struct Case {
        std::string name;
        std::vector<Stroke> strokes;
        std::string after;
        size_t caret;
        std::string selected;
    };
    // Two rows traced. In "shift selects", Left puts the caret at 5, two shifted Lefts select
    // "de", and X replaces it: "abcXf", caret 4. In "whole characters", two Lefts put the caret
    // behind the emoji; Backspace takes the emoji, Delete the character after it, and "ab" is left
    // with the caret at 1.
    const std::vector<Case> cases = {
        {"left then type", {typed("abcd"), press(K::Left), press(K::Left), typed("X")}, "abXcd", 3, ""},
        {"home and end", {typed("abcd"), press(K::Home), typed("X"), press(K::End), typed("Y")}, "XabcdY", 6, ""},
        {"delete and backspace",
         {typed("abcd"), press(K::Home), press(K::Delete), press(K::Right), press(K::Backspace)},
         "cd",
         0,
         ""},
        {"whole characters",
         {typed("a😀中b"), press(K::Left), press(K::Left), press(K::Backspace), press(K::Delete)},
         "ab",
         1,
         ""},
        {"shift selects, typing replaces",
         {typed("abcdef"), press(K::Left), press(K::Left, S), press(K::Left, S), typed("X")},
         "abcXf",
         4,
         ""},
        {"shift home", {typed("abcdef"), press(K::Left), press(K::Home, S)}, "abcdef", 0, "abcde"},
        {"shift home, backspace", {typed("abcdef"), press(K::Left), press(K::Home, S), press(K::Backspace)}, "f", 0, ""},
        {"shift end", {typed("abcdef"), press(K::Home), press(K::Right), press(K::End, S)}, "abcdef", 6, "bcdef"},
        {"left from a selection stops at its edge",
         {typed("abcdef"), press(K::Left, S), press(K::Left, S), press(K::Left), typed("X")},
         "abcdXef",
         5,
         ""},
        {"select all, type", {typed("abc"), press(K::A, C), typed("中")}, "中", 1, ""},
        {"a without ctrl selects nothing", {typed("abc"), press(K::A)}, "abc", 3, ""},
        {"up and down on one line", {typed("abc"), press(K::Up), typed("X"), press(K::Down), typed("Y")}, "XabcY", 5, ""},
    };
    for (const auto& c : cases) {
        // The field of the previous case stood at the same place, so it has to go before the new
        // one can be tapped.
        Stage::instance().reset();
        auto field = inputAt(20, 40);
        tapAt(215, 50); // past the end of any text: the caret at the end
        window_->pump();
        // Without the focus the strokes would not reach this field and the three checks below
        // would tell nothing, so the test stops here.
        ASSERT_EQ(Stage::instance().focus(), field.get()) << c.name;
        play(*window_, c.strokes);
        EXPECT_EQ(field->text(), c.after) << c.name;
        EXPECT_EQ(field->caretIndex(), c.caret) << c.name;
        EXPECT_EQ(field->selectedText(), c.selected) << c.name;
    }
}

TEST_F(WindowTest, APressPlacesTheCaretAndADragSelects) {
    auto field = inputAt(20, 40);
    field->setText("abcdef");
    // It is handed to nothing: while it exists, the field's copy ends up in it, so it has to be
    // made before the keys are pumped.
    FakeClipboard clipboard;
    // charX(2) is where the third character begins. One unit to the right of it is still nearer to
    // that edge than to the next one, so the caret lands at 2.
    tapAt(20 + field->charX(2) + 1, 50); // just after "ab"
    window_->pump();
    EXPECT_EQ(field->caretIndex(), 2u);
    window_->queueText("X");
    window_->pump();
    EXPECT_EQ(field->text(), "abXcdef");

    // The positions are measured after the X went in, because charX() depends on the current text.
    // Gaps 1 and 4 of "abXcdef" enclose "bXc".
    auto [fromX, fromY] = at(20 + field->charX(1) + 1, 50);
    auto [toX, toY] = at(20 + field->charX(4) + 1, 50);
    window_->queueMouseButton(Window::Button::Press, fromX, fromY);
    // The last argument says that the button is held, which makes this move a drag.
    window_->queueMouseMove(toX, toY, true);
    window_->queueMouseButton(Window::Button::Release, toX, toY);
    // The copy waits in the same queue as the drag, so the selection must be complete by the time
    // the key is handled.
    window_->queueKey(Window::Key::C, Window::Ctrl);
    window_->pump();
    EXPECT_EQ(field->selectedText(), "bXc");
    EXPECT_EQ(clipboard.text(), "bXc");
}

TEST_F(WindowTest, CopyCutAndPasteGoThroughTheClipboardUnderTheFieldsRules) {
    using K = Window::Key;
    constexpr unsigned S = Window::Shift, C = Window::Ctrl;
    FakeClipboard clipboard;
    auto name = inputAt(20, 40);
    auto code = inputAt(20, 80);
    code->setRestrict("a-z");
    code->setMaxChars(5);
    auto password = inputAt(20, 120);
    password->setDisplayAsPassword(true);

    tapAt(215, 50);
    window_->pump();
    // Two shifted Lefts select the two Chinese characters. The copy leaves text and selection
    // alone, so the cut finds the same selection; each puts one entry in the clipboard, and only
    // the cut shortens the text.
    play(*window_, {typed("abc中文"), press(K::Left, S), press(K::Left, S), press(K::C, C), press(K::X, C)});
    EXPECT_EQ(name->text(), "abc");
    EXPECT_EQ(clipboard.copies, (std::vector<std::string>{"中文", "中文"}));

    // A pasted text meets the character rule and the limit as typing does,
    // the limit counting what stays around the selection.
    tapAt(215, 90);
    window_->pump();
    // The rule is applied before the limit: without the 1 there are seven letters left, of which
    // the first five fit.
    clipboard.setText("ab1cdefg");
    play(*window_, {press(K::V, C)});
    EXPECT_EQ(code->text(), "abcde");
    clipboard.setText("xyz!");
    // "de" is selected and "abc" stays, which leaves room for two characters: x and y go in, z is
    // over the limit and the exclamation mark is refused by the rule.
    play(*window_, {press(K::Left, S), press(K::Left, S), press(K::V, C)});
    EXPECT_EQ(code->text(), "abcxy");

    // A password takes a paste but never copies or cuts out, and stays masked.
    tapAt(215, 130);
    window_->pump();
    // The clipboard also records what the test puts in with setText(), so the list is cleared
    // first to leave "pw" as its one expected entry.
    clipboard.copies.clear();
    clipboard.setText("pw");
    play(*window_, {typed("secret"), press(K::A, C), press(K::C, C), press(K::X, C)});
    EXPECT_EQ(password->text(), "secret");
    EXPECT_EQ(clipboard.copies, (std::vector<std::string>{"pw"})); // only the test's own
    // The refused cut left everything selected, so the paste replaces the whole of "secret"
    // instead of adding to it.
    play(*window_, {press(K::V, C)});
    EXPECT_EQ(password->text(), "pw");
    EXPECT_EQ(password->shownText(), "**");
}

TEST_F(WindowTest, TheInputMethodComposesInTheFieldThenCommits) {
    auto field = inputAt(20, 40);
    tapAt(215, 50);
    window_->pump();
    window_->queueText("我");
    // Text being composed appears in shownText() but is not yet part of text().
    window_->queueComposition("ni'hao", 6);
    window_->pump();
    EXPECT_EQ(field->text(), "我");
    EXPECT_EQ(field->shownText(), "我ni'hao");
    // The clock has to move for a frame to be drawn; otherwise the picture would still show an
    // earlier state.
    Loop::instance().advance(84);
    const Image composing = window_->picture();

    // A commit arrives as three events: the last composition, an empty one that ends it, and the
    // final text. The characters must end up in the field once, not once as composition and again
    // as text.
    window_->queueComposition("你好", 2);
    window_->queueComposition("", 0);
    window_->queueText("你好");
    window_->pump();
    EXPECT_EQ(field->text(), "我你好");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->caretIndex(), 3u);
    Loop::instance().advance(84);
    EXPECT_NE(window_->picture().pixels, composing.pixels);

    // A long composition comes whole; the focus leaving the field drops it.
    const std::string sentence = "zhonghuarenmingongheguowansui中华"; // more than an event holds inline
    window_->queueComposition(sentence, 3);
    window_->pump();
    EXPECT_EQ(field->composition(), sentence);
    // Tapping a second field moves the focus. The unfinished composition disappears without
    // becoming text.
    auto other = inputAt(20, 100);
    tapAt(215, 110);
    window_->pump();
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "我你好");
}

TEST_F(WindowTest, TheCaretBlinksWhereTheNextCharacterGoes) {
    auto field = inputAt(20, 40);
    tapAt(215, 50);
    window_->pump();
    window_->queueText("ab");
    window_->pump();
    Loop::instance().advance(84);
    // Typing has just shown the caret, and a frame has been drawn since, so this picture contains
    // it.
    const Image shown = window_->picture();
    const uint64_t drawn = window_->framesDrawn();
    Loop::instance().advance(500); // hidden: the window draws though nothing else changed
    EXPECT_EQ(window_->framesDrawn(), drawn + 1);
    const Image hidden = window_->picture();

    // The two pictures differ only in the caret, one pixel column after "ab".
    const double caretX = window_->fit().toArea({field->x() + field->caretBounds().x, 0}).x;
    // The count guards the loop: two equal pictures would never reach the position check, and the
    // test would pass without having seen a caret.
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (shown.at(x, y) == hidden.at(x, y)) continue;
            ++differing;
            EXPECT_NEAR(x, caretX, 2) << "at " << x << "," << y;
        }
    EXPECT_GT(differing, 10);

    // Moving it shows it at once, at its new place.
    window_->queueKey(Window::Key::Left);
    window_->pump();
    // This wait is much shorter than the 500 that hid the caret, so the move itself must have
    // brought it back.
    Loop::instance().advance(84);
    EXPECT_EQ(field->caretIndex(), 1u);
    EXPECT_NE(window_->picture().pixels, hidden.pixels);
}

TEST_F(WindowTest, WhileOpenTheClipboardIsTheWindowSystems) {
    // This reference belongs to the open window. After the window is closed only its address is
    // used, never the object.
    Clipboard& system = Clipboard::current();
    auto from = inputAt(20, 40);
    auto to = inputAt(20, 80);
    tapAt(215, 50);
    window_->pump();
    // The copy in one field and the paste in another go through the system's clipboard, with text
    // that is not ASCII to show that the encoding survives.
    play(*window_, {typed("名字"), press(Window::Key::A, Window::Ctrl), press(Window::Key::C, Window::Ctrl)});
    tapAt(215, 90);
    window_->pump();
    play(*window_, {press(Window::Key::V, Window::Ctrl)});
    EXPECT_EQ(to->text(), "名字");
    EXPECT_EQ(system.text(), "名字");

    window_.reset(); // closed: the process's own clipboard again
    EXPECT_NE(&Clipboard::current(), &system);
}

TEST_F(WindowTest, PressMoveAndReleaseBecomeTouches) {
    auto button = buttonAt(20, 100);
    std::vector<std::string> onButton, onStage;
    Listeners ls;
    for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_MOVE, ev::MOUSE_UP, ev::CLICK}) {
        ls += button->listen(type, [&onButton](Event& e) { onButton.push_back(e.type()); });
        // The stage listens for the same types as the button, so it also sees what happens on the
        // button. Its entries carry stage coordinates, which shows that window pixels were
        // converted back.
        ls += Stage::instance().listen(type, [&onStage](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            onStage.push_back(e.type() + "@" + std::to_string(int(m.stageX)) + "," +
                              std::to_string(int(m.stageY)));
        });
    }
    // Moves without a touch are not seen; a touch that leaves the button is no tap.
    auto [hx, hy] = at(200, 300);
    // The first move has no button held and must leave no trace. The press at (50, 110) hits the
    // button, but the release at (200, 300) is outside it, so no click may come on either list.
    window_->queueMouseMove(hx, hy, false);
    auto [bx, by] = at(50, 110);
    window_->queueMouseButton(Window::Button::Press, bx, by);
    window_->queueMouseMove(hx, hy, true);
    window_->queueMouseButton(Window::Button::Release, hx, hy);
    window_->pump();
    EXPECT_EQ(onButton, (std::vector<std::string>{ev::MOUSE_DOWN}));
    EXPECT_EQ(onStage,
              (std::vector<std::string>{"mouseDown@50,110", "mouseMove@200,300", "mouseUp@200,300"}));

    // The bands beside a fitted stage are no part of it.
    onButton.clear();
    onStage.clear();
    // The scale stays 1.5, which leaves 720 - 480 = 240 pixels, 120 above and 120 below. The press
    // at y = 60 falls in the upper band.
    Stage::instance().setSize(320, 320); // now 480 by 480, centred in 720
    window_->queueMouseButton(Window::Button::Press, 240, 60);
    window_->queueMouseButton(Window::Button::Release, 240, 60);
    window_->pump();
    EXPECT_TRUE(onStage.empty());
}

TEST_F(WindowTest, EscapeIsBackAndF1IsMenu) {
    std::vector<int> codes;
    Listener l = Stage::instance().listen(
        ev::KEY_DOWN, [&codes](Event& e) { codes.push_back(static_cast<KeyboardEvent&>(e).keyCode); });
    window_->queueKey(Window::Key::Escape);
    window_->queueKey(Window::Key::F1);
    window_->pump();
    EXPECT_EQ(codes, (std::vector<int>{key::BACK, key::MENU}));
    // The numbers are written out so that a changed constant is noticed, which comparing the
    // constants with themselves would not do.
    EXPECT_EQ(key::BACK, 16777238);
    EXPECT_EQ(key::MENU, 16777234);
}

TEST_F(WindowTest, DrawsOnFrameTicksOnlyAfterAChange) {
    auto box = std::make_shared<Shape>();
    box->graphics.beginFill(0xFF0000);
    box->graphics.drawRect(0, 0, 20, 20);
    Stage::instance().addChild(box);
    // The first drawing is let through before counting starts, so that the long wait after it can
    // show that idle ticks draw nothing.
    Loop::instance().advance(100);
    const uint64_t drawn = window_->framesDrawn();
    Loop::instance().advance(1000);
    EXPECT_EQ(window_->framesDrawn(), drawn);

    box->moveTo(100, 100);
    box->setAlpha(1); // unchanged: no change of its own
    box->setScaleX(1);
    Loop::instance().advance(84);
    EXPECT_EQ(window_->framesDrawn(), drawn + 1);

    // The stage fills the window at 1.5 times; the box shows at its place.
    const Image shown = window_->picture();
    ASSERT_EQ(shown.width, 480);
    ASSERT_EQ(shown.height, 720);
    // The box covers stage 100 to 120, which is window 150 to 180, so (160, 160) is red. An
    // unscaled box would cover (100, 100), which therefore has to be black. The mask drops the top
    // byte and leaves the colour.
    EXPECT_EQ(shown.at(160, 160) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.at(100, 100) & 0xFFFFFF, 0u);
}

TEST_F(WindowTest, AChangedTextShowsInTheNextPicture) {
    // Builds the same wrapped field on an emptied stage for a given text, so that two pictures can
    // differ only through the text.
    auto shown = [](const std::string& text) {
        Stage::instance().reset();
        auto f = std::make_shared<TextField>();
        f->setTextColor(0xFFFFFF);
        f->moveTo(10, 10);
        f->setBox({0, 0, 60, 80});
        f->setWordWrap(true);
        f->setText(text);
        Stage::instance().addChild(f);
        return f;
    };
    auto field = shown("网络连接错误，请再试");
    Loop::instance().advance(84);
    const Image before = window_->picture();
    field->setText("您当前的网络不稳定！");
    Loop::instance().advance(84);
    const Image after = window_->picture();
    EXPECT_NE(after.pixels, before.pixels);
    // What a window opened on the new text would show.
    shown("您当前的网络不稳定！");
    // Draws at once, without waiting for a frame tick. Equal pixels then prove that nothing of the
    // old text was left behind in the changed field.
    window_->draw(true);
    EXPECT_EQ(window_->picture().pixels, after.pixels);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheLoop) {
    window_->queueClose();
    window_->pump();
    EXPECT_TRUE(Loop::instance().quitting());
    EXPECT_EQ(Loop::instance().quitCode(), 0);

    // With onClose set the handler is asked. The loop is already quitting from the first half, so
    // only the number of calls is checked here.
    int asked = 0;
    window_->onClose = [&asked] { ++asked; };
    window_->queueClose();
    window_->pump();
    EXPECT_EQ(asked, 1);
}

// Without the window library no window opens, and the reason says why.
TEST(WindowLibrary, WithoutItNoWindowOpensAndTheReasonNamesIt) {
    // The process id in the name keeps test runs at the same time from sharing, and deleting, one
    // directory.
    const auto empty = std::filesystem::temp_directory_path() / ("no-plugins-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    plugins::setDirectory(empty);
    std::string error;
    // No display is prepared for this test, because loading the library already fails. The null
    // result must come with a message that names the library.
    EXPECT_EQ(Window::open("test", 480, 720, &error), nullptr);
    EXPECT_TRUE(error.starts_with("cannot load the window library: ")) << error;
    EXPECT_NE(error.find(plugins::WINDOW), std::string::npos) << error;
    std::filesystem::remove_all(empty);
}
