// A login reply through the connection, the split and the fan-out into every
// model, against its floor: the JSON library's own parse of the same three texts
// and nothing else. Both are timed in the same run, round by round in turn, for a
// roster of 120 and of 960 generals (the work must grow with the roster, not
// with its square); each benchmark prints one line:
//   ratio <name>: <figure> ms, floor <floor> ms, ratio <r>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/LoginProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Http.h"

namespace {

using rt::Json;

// Answers the latest request at once with the text it is given.
class AnsweringTransport : public rt::HttpTransport {
  public:
    void start(const rt::HttpTransfer& transfer) override { last_ = transfer.id; }
    void cancel(uint64_t) override {}
    void answer(std::string text) { reportReply(last_, 200, std::move(text)); }

  private:
    uint64_t last_ = 0;
};

Json item(int n) {
    return {{"wid", 90000 + n},
            {"djid", 100 + n % 50},
            {"mc", "镔铁盔" + std::to_string(n % 50)},
            {"qhcs", n % 9},
            {"num", 1 + n % 5},
            {"lx", 1 + n % 4},
            {"st", 1 + n % 3},
            {"pz", n % 6},
            {"gj", n % 7 == 0 ? 0 : 12 + n % 40},
            {"fy", n % 5},
            {"tl", 3 + n % 11},
            {"mj", n % 13},
            {"sx", "力量+" + std::to_string(n % 30)},
            {"jg", 100 * (n % 20)}};
}

Json general(int n) {
    Json skills = Json::array();
    for (int s = 0; s < 3; ++s)
        skills.push_back(
            {{"jnid", 10 * n + s}, {"mc", "技能" + std::to_string(s)}, {"dj", 1 + s}, {"xg", 5 * s}});
    return {
        {"gid", 1000 + n},
        {"px", n},
        {"tf", 6 + n % 20},
        {"llcs", n % 3},
        {"tuid", 0},
        {"czzt2", n % 4 == 0 ? "1" : "0"},
        {"xm", "武将" + std::to_string(n)},
        {"jb", 1 + n % 80},
        {"jy", 1000 * (n % 50)},
        {"xjjy", 60000},
        {"gj", 120 + n % 300},
        {"fy", 90 + n % 200},
        {"tl", 150 + n % 250},
        {"mj", 80 + n % 120},
        {"zy", n % 5},
        {"jj", n % 7},
        {"hp", 900},
        {"maxhp", 1200},
        {"bz", 100 + n % 900},
        {"jn", skills},
        {"ms",
         "梁山泊好汉，星宿下凡，武艺高强，忠义双全，替天行道，保境安民，聚义厅前排座次，一百单八将之一。"},
        {"zb1", item(4 * n)},
        {"zb2", n % 2 == 0 ? item(4 * n + 1) : Json(0)},
        {"zb3", item(4 * n + 2)},
        {"zb4", n % 3 == 0 ? Json("") : item(4 * n + 3)}};
}

// Items in the bag for each general of the roster.
constexpr int kItemsPerGeneral = 5;

// The main record of a login reply as the server sends it, its roster and its bag
// (kItemsPerGeneral items for each general): about 205 KB for 120 generals.
struct LoginReply {
    std::string main, generals, bag;
    std::string mainFor(const std::string& rsn) const {
        std::string m = main;
        m.replace(m.find("@RSN@"), 5, rsn);
        return m;
    }
    std::string joined(const std::string& rsn) const { return mainFor(rsn) + "__" + generals + "__" + bag; }
};

LoginReply makeReply(int generalCount) {
    Json main{{"status", 0},
              {"rsn", "@RSN@"},
              {"pid", 500123},
              {"roleName", "及时雨"},
              {"sexId", 0},
              {"level", 12},
              {"jl", 48},
              {"jlsx", 120},
              {"jy", 3150},
              {"xjjy", 4200},
              {"yb", 260},
              {"yp", 1380},
              {"tq", 45210},
              {"vip", 2},
              {"vTime", "2024-08-31"},
              {"bxlist", {{{"bh", 1}, {"zt", 1}}}},
              {"ltjf", 36},
              {"lscc", 2},
              {"qlcs", 1},
              {"frd", 15},
              {"zc", 88},
              {"zg", 940},
              {"dqjw", "校尉"},
              {"xjjw", "都尉"},
              {"swz", 1260},
              {"bbgs", 400},
              {"qzcs", 3},
              {"jlsl", generalCount},
              {"kzwjsx", 8},
              {"ct", 5000},
              {"msglist", "替天行道!;聚义厅见"},
              {"dqhyd", 40},
              {"djhyd", {20, 40, 60}},
              {"bxzt", "1000"},
              {"mbTitle", "升级铁匠铺"},
              {"jlhf", 5},
              {"srvsj", 1719830000},
              {"tgzd", 1},
              {"lsdj", 0.5},
              {"xwzt", "1101"}};
    Json generals = Json::array();
    for (int n = 0; n < generalCount; ++n)
        generals.push_back(general(n));
    Json bag = Json::object();
    for (int n = 0; n < kItemsPerGeneral * generalCount; ++n)
        bag["k" + std::to_string(n)] = item(100000 + n);
    std::string mainText = main.dump();
    const std::string quoted = "\"@RSN@\"";
    mainText.replace(mainText.find(quoted), quoted.size(), "@RSN@");
    return {mainText, generals.dump(), bag.dump()};
}

// The models a login reply fills, registered as start-up and STARTUP register them
// (the stage and the screens are not part of what is measured).
struct Game {
    Game() {
        auto& f = GameFacade::getInstance();
        root = std::make_shared<rt::MovieClip>();
        f.registerProxy(std::make_shared<GameProxy>(root));
        f.registerProxy(std::make_shared<StatusProxy>());
        f.registerProxy(std::make_shared<UserInfoProxy>());
        f.registerProxy(std::make_shared<ServerConnectProxy>(root));
        f.registerProxy(std::make_shared<BackageProxy>());
        f.registerProxy(std::make_shared<CityInfoProxy>());
        f.registerProxy(std::make_shared<JiangLingProxy>());
        f.registerProxy(std::make_shared<RenwuProxy>());
        f.registerProxy(std::make_shared<LoginProxy>(root));
        login = f.retrieve<LoginProxy>(LoginProxy::NAME);
        connection = f.retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
        generals = f.retrieve<JiangLingProxy>(JiangLingProxy::NAME);
        bag = f.retrieve<BackageProxy>(BackageProxy::NAME);
    }
    ~Game() { GameFacade::getInstance().clear(); }

    std::shared_ptr<rt::MovieClip> root;
    std::shared_ptr<LoginProxy> login;
    std::shared_ptr<ServerConnectProxy> connection;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<BackageProxy> bag;
};

using bench::median;
using bench::millisecondsOf;

void loginAgainstFloor(benchmark::State& state, const char* name, int generalCount) {
    auto transport = std::make_shared<AnsweringTransport>();
    rt::Http::setTransport(transport);
    const LoginReply reply = makeReply(generalCount);
    const std::string floorMain = reply.mainFor("0");
    {
        Game game;
        std::vector<double> handled, floors;
        size_t kept = 0;
        // Each round logs in again over the roster and bag the last one left, as
        // a relogin does.
        auto round = [&] {
            game.login->login();
            std::string text = reply.joined(std::to_string(game.connection->sSequenceNumber - 1));
            handled.push_back(millisecondsOf([&] { transport->answer(std::move(text)); }));
            floors.push_back(millisecondsOf([&] {
                kept += Json::parse(floorMain).size() + Json::parse(reply.generals).size() +
                        Json::parse(reply.bag).size();
            }));
        };
        for (int i = 0; i < 3; ++i)
            round();
        handled.clear();
        floors.clear();
        for (auto _ : state) {
            for (int i = 0; i < 15; ++i)
                round();
            state.SetIterationTime(median(handled) / 1000);
        }
        if (game.generals->workingGenerals.size() != static_cast<size_t>(generalCount) ||
            game.bag->list().size() != static_cast<size_t>(kItemsPerGeneral * generalCount))
            state.SkipWithError("the login reply did not reach the models");
        benchmark::DoNotOptimize(kept);
        const double h = median(handled), f = median(floors);
        state.counters["floor_ms"] = f;
        state.counters["ratio"] = h / f;
        state.counters["reply_kb"] = static_cast<double>(reply.joined("0").size()) / 1024;
        // The same for 120 and 960 generals when the work grows with the roster.
        state.counters["us_per_general"] = 1000 * h / generalCount;
        bench::printRatio(name, h, f);
    }
    rt::Http::setTransport(nullptr);
}

void BM_LoginReply120(benchmark::State& state) {
    loginAgainstFloor(state, "login-reply-120", 120);
}
BENCHMARK(BM_LoginReply120)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoginReply960(benchmark::State& state) {
    loginAgainstFloor(state, "login-reply-960", 960);
}
BENCHMARK(BM_LoginReply960)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
