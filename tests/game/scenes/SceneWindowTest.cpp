// The prologue and the story scenes in a window under a private X server, drawn
// with the real fonts: each picture is written to scene-<name>.png in the build
// directory for a look.
#include "SceneSteps.h"
#include "rt/Painter.h"
#include "rt/Window.h"
#include "support/XServer.h"
#include "view/FirstGameMediator.h"

namespace {

class SceneWindow : public SceneSteps {
  protected:
    void SetUp() override {
        SceneSteps::SetUp();
        std::string reason;
        if (!useTestDisplay(x_, &reason)) {
            if (hasXvfb()) FAIL() << reason; // installed but broken
            GTEST_SKIP() << reason;
        }
        std::string error;
        window_ = rt::Window::open("scenes", 320, 480, &error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        SceneSteps::TearDown();
        window_.reset();
    }

    // Share of the pixels inside a stage rectangle lighter than the boxes behind.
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
    // Draws, writes scene-<name>.png and checks for text in each rectangle.
    void shot(const std::string& name, const std::vector<rt::Rect>& texts) {
        window_->draw(true);
        const rt::Image img = window_->picture();
        std::string error;
        ASSERT_TRUE(rt::Painter::writePng(img, ZANTOR_BINARY_DIR "/scene-" + name + ".png", &error)) << error;
        for (const auto& where : texts) {
            const double share = lightShare(img, where);
            EXPECT_GT(share, 0.02) << name << " at " << where.x << "," << where.y;
            EXPECT_LT(share, 0.6) << name << " at " << where.x << "," << where.y;
        }
    }

    XServer x_;
    std::unique_ptr<rt::Window> window_;
};

TEST_F(SceneWindow, ThePrologueAndTheScenesAreDrawnLegibly) {
    standIn("UserMapMediator");
    stage::switchTo(FirstGameMediator::NAME, stage::ShowLevel::Replace);
    settle();
    advance(4000);
    shot("prologue", {{40, 140, 240, 200}});
    tap("r.FirstMainMc.hint");

    // Scene 0: two lines of one speaker, then another's.
    advance(3000);
    tapScene();
    tapScene();
    advance(3000);
    shot("speech", {{90, 68, 200, 20}, {90, 92, 200, 60}, {20, 342, 200, 60}});
    tapScene();
    shot("narration", {{32, 182, 256, 40}});
    facade().removeMediator(SceneChatMediator::NAME);

    // The unlock box of chapter 1's end.
    giveKeys({{7001, "庄上账簿", "记着往来的账簿"}});
    openPlayer();
    start(4);
    shot("unlock", {{114, 152, 150, 20}, {46, 220, 220, 40}, {54, 314, 96, 32}});
}

} // namespace
