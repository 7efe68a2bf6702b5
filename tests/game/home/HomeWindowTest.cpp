// The home city in a window under a private X server, drawn with the real fonts:
// its picture is written to home-window.png in the build directory for a look.
#include "game/home/OtherCitySteps.h"
#include "rt/Painter.h"
#include "rt/Window.h"
#include "support/XServer.h"
#include "view/ZhuShouMediator.h"

using rt::Json;

namespace {

class HomeWindow : public OtherCitySteps {
  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        std::string reason;
        if (!useTestDisplay(x_, &reason)) {
            if (hasXvfb()) FAIL() << reason; // installed but broken
            GTEST_SKIP() << reason;
        }
        std::string error;
        // The texts are measured with the fonts drawn from here on.
        window_ = rt::Window::open("home", 480, 720, &error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        OtherCitySteps::TearDown();
        window_.reset();
    }

    // Share of the picture's pixels inside a stage rectangle that are lighter than
    // the boxes behind them (text and digits).
    double lightShare(const rt::Image& img, rt::Rect stageRect) const {
        const rt::Point a = window_->fit().toArea({stageRect.x, stageRect.y});
        const rt::Point b =
            window_->fit().toArea({stageRect.x + stageRect.width, stageRect.y + stageRect.height});
        int light = 0, all = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                const uint32_t p = img.at(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                if (r + g + bl > 400) ++light;
                ++all;
            }
        return all ? static_cast<double>(light) / all : 0;
    }

    XServer x_;
    std::unique_ptr<rt::Window> window_;
};

TEST_F(HomeWindow, TheHomeCityIsDrawnWithItsChineseTextsLegible) {
    bootHome();
    cityRecord->qzcs = 3;
    user->tbycs = 2;
    enterHome(city({{"jzzt", "2,3,1,4,5,0"},
                    {"xrzsl", 3},
                    {"xlysl", 1},
                    {"gbnr", "欢迎来到聚义厅，各位好汉！"},
                    {"ltjl", Json::array({{{"mc", "林冲"}, {"nr", "今晚一起打擂台？"}}})}}));
    advance(200);
    window_->draw(true);
    const rt::Image shown = window_->picture();
    ASSERT_EQ(shown.width, 480);
    ASSERT_EQ(shown.height, 720);
    std::string error;
    ASSERT_TRUE(rt::Painter::writePng(shown, ZANTOR_BINARY_DIR "/home-window.png", &error)) << error;

    // Light strokes where the building names, the goal's title and the ticker are.
    for (const auto& [what, where] :
         std::vector<std::pair<std::string, rt::Rect>>{{"market", {118, 100, 84, 30}},
                                                       {"general platform", {206, 228, 84, 30}},
                                                       {"goal", {106, 4, 122, 20}},
                                                       {"ticker", {3, 440, 200, 20}},
                                                       {"bar", {3, 395, 310, 30}}}) {
        const double share = lightShare(shown, where);
        EXPECT_GT(share, 0.02) << what;
        EXPECT_LT(share, 0.6) << what;
    }
    // A tap in the window opens the general platform's menu.
    const rt::Point centre = window_->fit().toArea({248, 248});
    window_->queueMouseButton(rt::Window::Button::Press, static_cast<int>(centre.x),
                              static_cast<int>(centre.y));
    window_->queueMouseButton(rt::Window::Button::Release, static_cast<int>(centre.x),
                              static_cast<int>(centre.y));
    window_->pump();
    settle();
    EXPECT_TRUE(find(at("btnJLm")));
    advance(100);
    ASSERT_TRUE(rt::Painter::writePng(window_->picture(), ZANTOR_BINARY_DIR "/home-window-menu.png", &error))
        << error;
}

// The upgrade, the treasury, the raise and the level-up over the city, and the
// garrison's profit, each written to home-<name>.png.
TEST_F(HomeWindow, ThePopUpsAreDrawnLegibly) {
    bootHome();
    user->tq = 20000;
    cityRecord->xjykjc = 5;
    cityRecord->tstj = Json::array({2, 500});
    game->sjclhl = Json::array({{{"jb", 20}}});
    enterHome(city({{"oct", 0},
                    {"time", 0},
                    {"gid", 71},
                    {"giid", "TX071"},
                    {"glevel", 30},
                    {"gxyd", 3},
                    {"gxj", 4},
                    {"scljtq", 1234.5},
                    {"sccd", 75}}));
    std::string error;
    auto shot = [&](const std::string& name, rt::Rect where) {
        advance(200);
        window_->draw(true);
        const rt::Image img = window_->picture();
        ASSERT_TRUE(rt::Painter::writePng(img, ZANTOR_BINARY_DIR "/home-" + name + ".png", &error)) << error;
        EXPECT_GT(lightShare(img, where), 0.02) << name;
    };
    tap(at("btnZS"));
    tap(at("btnZSm.btnSJ"));
    shot("upgrade", {30, 170, 260, 90});
    tap("p.UpgradeMediator.closeBtn");
    tap(at("btnZSm.btnYK")); // the market's menu stayed open
    shot("treasury", {40, 170, 240, 30});
    tap("r.yinku.btnTS");
    shot("raise", {50, 150, 220, 150});
    tap("r.yinkusj.btnFH");
    tap("r.yinku.btnFH");
    tap(at("mcHead.mcZLB.mcTX"));
    reply({{"status", 0}, {"time", 3600}, {"dzljtq", 0}, {"hqtq", 350}});
    shot("profit", {60, 170, 200, 90});
    tap(at("ovra_cc_syts.btnOk"));
    user->level = 4;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    shot("levelup", {40, 140, 240, 200});
}

// Another player's city held by a third player, and its garrison pop-up, written
// to home-other.png and home-garrison.png.
TEST_F(HomeWindow, AnotherCityAndItsGarrisonAreDrawnLegibly) {
    openHome();
    visit(held(700001, {{"gx", 3}, {"is_dj", 1}, {"jzzt", "1,3,0,0,4,0"}}), 6);
    advance(200);
    window_->draw(true);
    std::string error;
    rt::Image img = window_->picture();
    ASSERT_TRUE(rt::Painter::writePng(img, ZANTOR_BINARY_DIR "/home-other.png", &error)) << error;
    EXPECT_GT(lightShare(img, {66, 6, 150, 18}), 0.02) << "the owner's name";
    EXPECT_GT(lightShare(img, {50, 395, 180, 30}), 0.02) << "the action row";
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    advance(200);
    window_->draw(true);
    img = window_->picture();
    ASSERT_TRUE(rt::Painter::writePng(img, ZANTOR_BINARY_DIR "/home-garrison.png", &error)) << error;
    EXPECT_GT(lightShare(img, {110, 150, 180, 60}), 0.02) << "the name and the time";
}

} // namespace
