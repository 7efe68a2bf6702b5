// One frame of a ten-unit battle in full play (five against five, plain attacks,
// skills with their banners, hits with floating numbers and stepping bars),
// headless and painted with the real fonts: the loop's frame (timers, clips,
// tweens) and a painted frame of the whole stage, as a share of the 83 ms a
// frame has at 12 frames a second. It prints one line:
//   ratio battle-paint: <figure> ms, floor 83 ms, ratio <share>
// With BATTLE_SHOT=file.png it also writes the last frame painted.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "HeadlessGame.h"
#include "PainterCairo.h"
#include "model/UserInfoProxy.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "ui/FightUnit.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"
#include "zantor_main.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 12;

// Forty rounds in which every unit strikes, every third blow a skill; nobody
// falls, so the battle is still in play after the frames measured.
rt::Json longBattle() {
    rt::Json begin = rt::Json::array();
    for (int side : {1, 2})
        for (int slot = 1; slot <= 5; ++slot)
            begin.push_back({{"hid", side * 10 + slot},
                             {"sac", 100000},
                             {"hpmax", 100000},
                             {"st", slot},
                             {"bj", 30 + slot},
                             {"pj", slot % 5},
                             {"xx", slot},
                             {"name", (side == 1 ? "好汉" : "官兵") + std::to_string(slot)}});
    int hp[3][6] = {};
    for (auto& s : hp)
        std::fill(std::begin(s), std::end(s), 100000);
    rt::Json rounds = rt::Json::array();
    for (int r = 0; r < 40; ++r) {
        std::string round;
        for (int slot = 1; slot <= 5; ++slot)
            for (int side : {1, 2}) {
                const int enemy = 3 - side, target = (slot + r) % 5 + 1;
                hp[enemy][target] -= 37;
                const bool skill = (slot + r) % 3 == 0;
                round += (round.empty() ? "" : ",") + std::string(skill ? "3." : "1.") +
                         std::to_string(side * 10 + slot) + (skill ? ".0.7." : ".1.0.") +
                         std::to_string(hp[side][slot]) + ".d:" + std::to_string(enemy * 10 + target) + "_" +
                         std::to_string(hp[enemy][target]) + "_0";
            }
        rounds.push_back(round);
    }
    return {{"wjxm", "宋江"}, {"gwxm", "官兵"}, {"a_level", 30},  {"d_level", 28},
            {"gfcl", 1},      {"sfcl", 2},      {"begin", begin}, {"round", rounds}};
}

// The game started headless, and the battle screen playing the long battle.
std::shared_ptr<zantor_main> battleInPlay() {
    auto& loop = rt::Loop::instance();
    auto root = bench::startHeadlessGame();
    auto& facade = GameFacade::getInstance();
    facade.retrieve<UserInfoProxy>()->nickname = "宋江";
    loop.runPending();
    ZhanDouMediator::fightMode = 3;
    ZhanDouMediator::attackTarget = longBattle();
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
    // Past the splash and into the fighting.
    loop.advance(3000);
    return root;
}

void BM_BattlePaint(benchmark::State& state) {
    auto root = battleInPlay();
    if (FightUnit::unitList.size() != 10 || !FightUnit::fightData) {
        state.SkipWithError("the battle is not in play");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
    cairo_t* cr = cairo_create(surface);
    const auto style = rt::Painter::defaultStyle();
    const rt::Rect view{0, 0, 320, 480};
    auto& loop = rt::Loop::instance();
    auto frame = [&] {
        loop.advance(kFrameBudgetMs);
        rt::painter::paintView(cr, rt::Stage::instance(), {}, view, style);
    };
    for (int i = 0; i < 5; ++i)
        frame();
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < 120; ++i)
            frames.push_back(bench::millisecondsOf(frame));
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(frames[frames.size() / 2] / 1000);
    }
    const double median = frames[frames.size() / 2];
    state.counters["share"] = median / kFrameBudgetMs;
    state.counters["worst_ms"] = frames.back();
    std::printf("ratio battle-paint: %.2f ms, floor %.0f ms, ratio %.3f\n", median, kFrameBudgetMs,
                median / kFrameBudgetMs);
    std::fflush(stdout);
    if (const char* shot = std::getenv("BATTLE_SHOT")) rt::Painter::renderPng(rt::Stage::instance(), shot);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    GameFacade::getInstance().clear();
    rt::Stage::instance().reset();
}
BENCHMARK(BM_BattlePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
