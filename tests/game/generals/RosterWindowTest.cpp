// The campaign team reordered with the mouse in a real window under a private X
// server: press on a row, hold, move onto another row, release. The picture taken
// while dragging is written to roster-drag.png in the build directory for a look.
#include "game/generals/RosterFixture.h"
#include "rt/Painter.h"
#include "rt/Window.h"
#include "support/XServer.h"

using rt::Json;

namespace {

class RosterWindow : public RosterFixture {
  protected:
    void SetUp() override {
        RosterFixture::SetUp();
        std::string reason;
        if (!useTestDisplay(x_, &reason)) {
            if (hasXvfb()) FAIL() << reason; // installed but broken
            GTEST_SKIP() << reason;
        }
        std::string error;
        window_ = rt::Window::open("roster", 480, 720, &error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        RosterFixture::TearDown();
        window_.reset();
    }
    // The window pixel of the centre of what path shows.
    std::pair<int, int> inWindow(std::string_view path) const {
        const rt::Point p = window_->fit().toArea(centreOf(path));
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    XServer x_;
    std::unique_ptr<rt::Window> window_;
};

TEST_F(RosterWindow, DraggingARowWithTheMouseSwapsTwoGenerals) {
    roster({general(12, {{"px", 1}, {"czzt2", 1}, {"xm", "林冲"}, {"tx", "WJ_linchong"}}),
            general(7, {{"px", 2}, {"czzt2", 1}, {"xm", "武松"}, {"tx", "WJ_wusong"}}),
            general(30, {{"px", 3}, {"czzt2", 1}, {"xm", "花荣"}, {"tx", "WJ_huarong"}})});
    JiangLingMediator::needSyn = false;
    open();
    tap("r.jianglingmc.tab_cz");
    if (task() == "sstt") reply({{"status", 0}});

    const auto [fx, fy] = inWindow("r.jianglingmc.chuZhenListMc.row_0");
    const auto [tx, ty] = inWindow("r.jianglingmc.chuZhenListMc.row_2");
    window_->queueMouseButton(rt::Window::Button::Press, fx, fy);
    window_->pump();
    advance(300); // held long enough to lift the row
    window_->queueMouseMove(tx, ty, true);
    window_->pump();
    advance(100);
    EXPECT_TRUE(shown("r.jianglingmc.chuZhenListMc.row_s"));
    window_->draw(true);
    std::string error;
    ASSERT_TRUE(rt::Painter::writePng(window_->picture(), ZANTOR_BINARY_DIR "/roster-drag.png", &error))
        << error;

    window_->queueMouseButton(rt::Window::Button::Release, tx, ty);
    window_->pump();
    settle();
    std::vector<int> order;
    for (const auto& g : model->fightGenerals)
        order.push_back((*g)["gid"].get<int>());
    EXPECT_EQ(order, (std::vector<int>{30, 7, 12}));
    EXPECT_EQ(textOf("r.jianglingmc.chuZhenListMc.row_0.txt_mc"), "花荣");
}

} // namespace
