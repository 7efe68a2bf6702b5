#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "rt/Loop.h"
#include "rt/Plugins.h"
#include "rt/TextField.h"
#include "rt/Window.h"
#include "support/TempDir.h"
#include "support/XServer.h"

using namespace rt;

namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        if (!useTestDisplay(x_, &reason)) {
            if (hasXvfb()) FAIL() << reason; // installed but broken
            GTEST_SKIP() << reason;
        }
        Loop::instance().useVirtualClock();
        Stage::instance().reset();
        Stage::instance().setSize(320, 480);
        std::string error;
        // 480 by 720: the stage is drawn at one and a half times its size.
        window_ = Window::open("test", 480, 720, &error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        Stage::instance().reset();
        window_.reset();
    }

    // Where a stage point is in the window.
    std::pair<int, int> at(double x, double y) const {
        Point p = window_->fit().toArea({x, y});
        return {int(p.x), int(p.y)};
    }
    void tapAt(double x, double y) {
        auto [wx, wy] = at(x, y);
        window_->queueMouseButton(Window::Button::Press, wx, wy);
        window_->queueMouseButton(Window::Button::Release, wx, wy);
    }

    XServer x_;
    std::unique_ptr<Window> window_;
};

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
    window_->queueText("ab1c");
    window_->queueText("d中ef");
    window_->queueKey(Window::Key::Backspace);
    window_->queueText("xy");
    window_->pump();
    EXPECT_EQ(field->text(), "abcdx"); // restrict, backspace, then the limit of five

    tapAt(70, 115);
    window_->pump();
    EXPECT_EQ(seen, (std::vector<std::string>{ev::MOUSE_DOWN, ev::MOUSE_UP, ev::CLICK}));
    EXPECT_EQ(Stage::instance().focus(), field.get()); // a button takes no focus
}

TEST_F(WindowTest, PressMoveAndReleaseBecomeTouches) {
    auto button = buttonAt(20, 100);
    std::vector<std::string> onButton, onStage;
    Listeners ls;
    for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_MOVE, ev::MOUSE_UP, ev::CLICK}) {
        ls += button->listen(type, [&onButton](Event& e) { onButton.push_back(e.type()); });
        ls += Stage::instance().listen(type, [&onStage](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            onStage.push_back(e.type() + "@" + std::to_string(int(m.stageX)) + "," +
                              std::to_string(int(m.stageY)));
        });
    }
    // Moves without a touch are not seen; a touch that leaves the button is no tap.
    auto [hx, hy] = at(200, 300);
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
    EXPECT_EQ(key::BACK, 16777238);
    EXPECT_EQ(key::MENU, 16777234);
}

TEST_F(WindowTest, DrawsOnFrameTicksOnlyAfterAChange) {
    auto box = std::make_shared<Shape>();
    box->graphics.beginFill(0xFF0000);
    box->graphics.drawRect(0, 0, 20, 20);
    Stage::instance().addChild(box);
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
    EXPECT_EQ(shown.at(160, 160) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.at(100, 100) & 0xFFFFFF, 0u);
}

TEST_F(WindowTest, AChangedTextShowsInTheNextPicture) {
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
    window_->draw(true);
    EXPECT_EQ(window_->picture().pixels, after.pixels);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheLoop) {
    window_->queueClose();
    window_->pump();
    EXPECT_TRUE(Loop::instance().quitting());
    EXPECT_EQ(Loop::instance().quitCode(), 0);

    int asked = 0;
    window_->onClose = [&asked] { ++asked; };
    window_->queueClose();
    window_->pump();
    EXPECT_EQ(asked, 1);
}

// Without the window library no window opens, and the reason says why.
TEST(WindowLibrary, WithoutItNoWindowOpensAndTheReasonNamesIt) {
    TempDir temp("no-plugins");
    const auto empty = temp.path / "plugins";
    std::filesystem::create_directories(empty);
    plugins::setDirectory(empty);
    std::string error;
    EXPECT_EQ(Window::open("test", 480, 720, &error), nullptr);
    EXPECT_TRUE(error.starts_with("cannot load the window library: ")) << error;
    EXPECT_NE(error.find(plugins::WINDOW), std::string::npos) << error;
}
