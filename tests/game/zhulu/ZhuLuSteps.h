#pragma once
// The contested sites for screen tests: a booted game with the player's record,
// the server clock set in UTC+8, the day's sites, detail records, stand-ins for
// the quest board and the screens the sites lead to, and a log of what the
// screens tell the guide and the stage.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "support/LoginSteps.h"
#include "view/HeroListMediator.h"
#include "view/StageBodies.h"
#include "view/ZhuLuInfoMediator.h"
#include "view/ZhuLuListMediator.h"

using rt::Json;

// A pop-up of another feature: registered empty, keeping what it was given.
class ZhuLuPopUp : public mvc::Mediator {
  public:
    ZhuLuPopUp(std::string name, ScreenRegistry::PopUpArgs args)
        : mvc::Mediator(std::move(name)), args(std::move(args)) {}
    ScreenRegistry::PopUpArgs args;
};

class ZhuLuSteps : public LoginSteps {
  protected:
    static inline const std::string kCard = "WuJiangInfo_messageBox_Mediator";

    void SetUp() override {
        LoginSteps::SetUp();
        for (const char* name :
             {"Opener", "BoardPlace", "ZhuLuJglbMediator", "ZhuLuGjdlMediator", "UserMapOtherMediator"})
            standIn(name);
        ScreenRegistry::addPopUp(kCard, [](const ScreenRegistry::PopUpArgs& args) {
            return std::make_shared<ZhuLuPopUp>(kCard, args);
        });
        bootToLogin();
        user = userInfo();
        user->playerId = 500123;
        user->level = 30;
        game = facade().retrieve<GameProxy>();
        game->zllist = sites(7);
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::UPDATE_CLIP,
                        GameFacade::SWITCH_TO_ROOT},
                       "ZhuLuLog");
        heard->onHear = [this](const mvc::Notification& n) {
            if (n.getName() != GameFacade::UPDATE_CLIP) return;
            const auto* sender = n.bodyAs<const mvc::Mediator*>();
            if (sender && *sender) readies.push_back((*sender)->getMediatorName());
        };
    }

    // 2024-07-01 at h:m:s in UTC+8, in server seconds.
    static uint32_t utc8(int h, int m = 0, int s = 0) { return 1719763200u + h * 3600 + m * 60 + s; }
    void clockAt(uint32_t seconds) { game->srvsj = seconds; }
    // A tick of the global timer: the stage moves the server clock on first.
    static void second(double seconds = 1) {
        facade().sendNotification(GameFacade::SECOND_TIMER, Json(seconds));
    }

    // n sites 1 .. n: kind i, named "地i", open at hour 11 + i.
    static Json sites(int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back({{"id", i}, {"type", i}, {"mc", "地" + std::to_string(i)}, {"time", 11 + i}});
        return list;
    }
    // A detail record of an open-to-level-40 site of hour 20, held by a player;
    // fields given replace these.
    static Json site(const Json& with = Json::object()) {
        Json r{{"status", 0},      {"zydid", 4},       {"mc", "大名府"}, {"type", 4},
               {"sj", 20},         {"jb", 40},         {"dd", "北京"},   {"ms", "河北大郡"},
               {"hdjl", "元宝20"}, {"dlsl", 12},       {"wjid", 600777}, {"wjmc", "高俅"},
               {"jlid", 88},       {"jlmc", "史文恭"}, {"zssj", 100},    {"npc", ""}};
        r.update(with);
        return r;
    }
    static Json unheld(const Json& with = Json::object()) {
        Json r =
            site({{"wjid", 0}, {"wjmc", ""}, {"jlid", 0}, {"jlmc", ""}, {"zssj", 0}, {"npc", "官军把守"}});
        r.update(with);
        return r;
    }

    // The list as the quest board's contest tab opens it: in the place of the board
    // (a stand-in), which was pushed above the opener.
    void openList() {
        stage::switchTo("Opener", stage::ShowLevel::Push);
        stage::switchTo("BoardPlace", stage::ShowLevel::Push);
        stage::switchTo(ZhuLuListMediator::NAME, stage::ShowLevel::Replace);
    }
    // The detail of the record, pushed above a stand-in of the list.
    void openDetail(const Json& record) {
        stage::switchTo("Opener", stage::ShowLevel::Push);
        ZhuLuInfoMediator::data = record;
        stage::switchTo(ZhuLuInfoMediator::NAME, stage::ShowLevel::Push);
    }

    // Paths below the screens' clips; "" the clip itself.
    static std::string under(const std::string& clip, const std::string& path) {
        return "r." + clip + (path.empty() ? "" : "." + path);
    }
    static std::string list(const std::string& path) { return under(ZhuLuListMediator::NAME, path); }
    static std::string tile(int i, const std::string& part = "") {
        return list("mc_zy" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    static std::string info(const std::string& path) { return under(ZhuLuInfoMediator::NAME, path); }
    static std::string board(const std::string& path) { return under(HeroListMediator::NAME, path); }

    size_t count(const std::string& name) const { return heard->count(name); }
    // The UPDATE_CLIPs the screen of that name sent.
    size_t readyOf(const std::string& screen) const {
        return static_cast<size_t>(std::count(readies.begin(), readies.end(), screen));
    }
    std::string top() const { return stack().empty() ? "" : stack().back(); }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<GameProxy> game;
    std::shared_ptr<NotificationLog> heard;
    // The senders of UPDATE_CLIP, in order.
    std::vector<std::string> readies;
};
