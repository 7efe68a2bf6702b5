// One frame tick of the home city with its full city (six buildings and their
// bubbles and menus' badges, the header with its goal, the experience bar, the
// ticker and the count badges), headless and painted with the real fonts: the
// clips' frames, the tweens and a painted frame of the whole stage, as a share of
// the 83 ms a frame has at 12 frames a second. It prints one line:
//   ratio home-paint: <figure> ms, floor 83 ms, ratio <share>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameFacade.h"
#include "HeadlessGame.h"
#include "PainterCairo.h"
#include "event/ReceiveServerEvent.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/RenwuProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/Tween.h"
#include "view/UserMapMediator.h"
#include "zantor_main.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 12;

rt::Json fullCity() {
    rt::Json buildings = rt::Json::array();
    const int levels[] = {1, 8, 5, 6, 7, 9};
    for (int id = 0; id < 6; ++id)
        buildings.push_back({{"jzid", id}, {"jzdj", levels[id]}, {"sfmj", 0}});
    rt::Json chat = rt::Json::array();
    for (const char* name : {"林冲", "武松", "鲁智深", "花荣"})
        chat.push_back({{"mc", name}, {"nr", "今晚八点一起打擂台，不见不散！"}});
    return {{"status", 0},
            {"binfo", buildings},
            {"jzzt", "2,3,1,4,5,1"},
            {"gbnr", "欢迎来到聚义厅，各位好汉！       今晚八点群雄逐鹿，不见不散。"},
            {"ltjl", chat},
            {"xrzsl", 3},
            {"xlysl", 12},
            {"jq", 1},
            {"kscd", 0},
            {"kczcs", 3},
            {"ykccs", 1},
            {"sccd", 600},
            {"scljtq", 120.5},
            {"oct", 2}};
}

// The game started headless, its records as a login leaves them, and the home
// city drawn from them.
std::shared_ptr<zantor_main> homeCity() {
    auto& loop = rt::Loop::instance();
    auto root = bench::startHeadlessGame();
    auto& facade = GameFacade::getInstance();
    auto user = facade.retrieve<UserInfoProxy>();
    auto city = facade.retrieve<CityInfoProxy>();
    auto quests = facade.retrieve<RenwuProxy>();
    user->playerId = 500123;
    user->nickname = "宋江";
    user->level = 12;
    user->jingyan = 3150;
    user->xjjy = 4200;
    user->tbycs = 2;
    user->setVipLevel(2);
    quests->mbTitle = "升级铁匠铺";
    quests->mbtx = "YX021";
    city->qzcs = 3;
    city->ykjbrl = 333;
    city->ykjc = 10;
    city->updateYkrl();
    // The record is fresh, so the home city draws from it without asking.
    city->getCityInfoHandler(fullCity());
    city->getCityInfoTimeInterval = static_cast<double>(loop.now());
    facade.sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    loop.runPending();
    return root;
}

void BM_HomePaint(benchmark::State& state) {
    auto root = homeCity();
    auto home = GameFacade::getInstance().retrieveMediatorAs<UserMapMediator>(UserMapMediator::NAME);
    if (!home || !home->built()) {
        state.SkipWithError("the home city did not draw");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
    cairo_t* cr = cairo_create(surface);
    const auto style = rt::Painter::defaultStyle();
    const rt::Rect view{0, 0, 320, 480};
    auto tick = [&] {
        rt::runFrameTick();
        rt::runTweens();
        rt::painter::paintView(cr, rt::Stage::instance(), {}, view, style);
    };
    for (int i = 0; i < 5; ++i)
        tick();
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            frames.push_back(bench::millisecondsOf(tick));
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(frames[frames.size() / 2] / 1000);
    }
    const double median = frames[frames.size() / 2];
    state.counters["share"] = median / kFrameBudgetMs;
    std::printf("ratio home-paint: %.2f ms, floor %.0f ms, ratio %.3f\n", median, kFrameBudgetMs,
                median / kFrameBudgetMs);
    std::fflush(stdout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    GameFacade::getInstance().clear();
    rt::Stage::instance().reset();
}
BENCHMARK(BM_HomePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
