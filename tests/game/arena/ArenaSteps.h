#pragma once
// The arena for screen tests: opponents and info replies, a roster with a team,
// and the arena opened from the home city's button and answered with its info.
#include <string>
#include <vector>

#include "event/ReceiveServerEvent.h"
#include "game/home/HomeSteps.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "view/LeitaiMainMediator.h"
#include "view/LeitaiTiaoZhanMediator.h"
#include "view/ZhanDouMediator.h"

using Names = std::vector<std::string>;

class ArenaSteps : public HomeSteps {
  public:
    // An opponent, ready and not looked at; fields given replace the defaults.
    static rt::Json opponent(int pid, const rt::Json& with = rt::Json::object()) {
        rt::Json o{{"pid", pid},  {"mc", "对手" + std::to_string(pid)},
                   {"jw", "男爵"}, {"pm", pid},
                   {"jf", 100},   {"xb", 0},
                   {"dj", 20},    {"cd", 0},
                   {"hyp", 0}};
        o.update(with);
        return o;
    }
    static rt::Json opponents(int n) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(opponent(900 + i));
        return list;
    }
    // The arena's info: 10 matches left of 15, no purchase, nothing waiting, four
    // opponents, renewal in 600 s (+2), an empty log.
    static rt::Json info(const rt::Json& with = rt::Json::object()) {
        rt::Json reply{{"status", 0}, {"fwqsj", 100000},        {"dt", rt::Json::array()},
                       {"sycs", 10},  {"ztzcs", 15},            {"yzjcs", 0},
                       {"xyyb", 20},  {"klxt", 0},              {"klsw", 0},
                       {"sxsj", 600}, {"sjlist", rt::Json::array()}, {"dslist", opponents(4)}};
        reply.update(with);
        return reply;
    }
    // A battle-log line of a match that many seconds before the arena's clock
    // (the info's server time set back by 2).
    static rt::Json logLine(int id, double ago, int lx, const std::string& name = "李逵", int points = 12) {
        return {{"id", id}, {"sj", 99998 - ago}, {"lx", lx}, {"dsmc", name}, {"hqjf", points}};
    }

  protected:
    static std::string main(const std::string& path) { return "r.LeitaiMainMediator." + path; }
    static std::string pop(const std::string& path) { return "p.LeitaiTiaoZhanMediator." + path; }
    static std::shared_ptr<LeitaiMainMediator> mainScreen() {
        return facade().retrieveMediatorAs<LeitaiMainMediator>(LeitaiMainMediator::NAME);
    }
    static std::shared_ptr<LeitaiTiaoZhanMediator> opponentsPopUp() {
        return facade().retrieveMediatorAs<LeitaiTiaoZhanMediator>(LeitaiTiaoZhanMediator::NAME);
    }

    // Two generals, the first in the campaign team.
    void roster(bool team = true) {
        generals->updateGen(rt::Json{{"generals",
                                      {rt::Json{{"gid", 71}, {"xm", "林冲"}, {"tf", 12}, {"czzt2", team ? 1 : 0}},
                                       rt::Json{{"gid", 64}, {"xm", "鲁智深"}, {"tf", 12}, {"czzt2", 0}}}}});
    }
    // The home city, its arena button, and the arena's info as given.
    void openArena(const rt::Json& answer = info()) {
        openHome();
        roster();
        user->yb = 100;
        user->yl = 100;
        tap(at("btnLT"));
        ASSERT_EQ(task(), "hqltxx");
        reply(answer);
        ASSERT_TRUE(mainScreen());
        ASSERT_TRUE(find("r.LeitaiMainMediator"));
    }
    // The opponents pop-up from the challenge button.
    void openOpponents() {
        tap(main("tiaozhanBtn"));
        ASSERT_TRUE(opponentsPopUp());
    }
    // Requests of the task sent so far.
    size_t sent(const std::string& name) const {
        size_t n = 0;
        for (const auto& r : http().requests())
            if (r.param("task") == name) ++n;
        return n;
    }
    // The field's HTML text.
    std::string html(const std::string& path) const {
        auto* tf = field(path);
        return tf ? tf->htmlText() : std::string();
    }
};
