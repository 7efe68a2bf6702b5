#pragma once
// Steps of the battle screen's stories: a home screen to come back to, a stand-in
// for the result pop-up, battles opened by mode, records built from short unit
// lists and compact rounds, and ways to play a battle out on the virtual clock.
#include <string>
#include <vector>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/AttackMonsterProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/LoginSteps.h"
#include "view/PopUpMediator.h"
#include "view/StageBodies.h"
#include "view/StageMediator.h"
#include "view/ZhanDouMediator.h"

// The result pop-up until it is built: an empty clip on the battle clip that
// remembers the grade it was opened with.
class ResultStandIn : public PopUpMediator {
  public:
    ResultStandIn(View view, const rt::Json& params)
        : PopUpMediator("ZhanDouResultMediator", std::move(view)) {
        thisMc = std::make_shared<rt::MovieClip>();
        thisMc->setName(getMediatorName());
        resultType = rt::toInt(params.is_object() ? params.value("resultType", rt::Json(0)) : rt::Json(0));
        ++opened;
    }
    int resultType = 0;
    static inline int opened = 0;
};

class BattleScreenSteps : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        // The home city to come back to, without its own requests.
        standIn("UserMapMediator");
        ScreenRegistry::addPopUp("ZhanDouResultMediator", [](const ScreenRegistry::PopUpArgs& args) {
            return std::make_shared<ResultStandIn>(args.view, args.params);
        });
        stage::switchTo("UserMapMediator", stage::ShowLevel::Push);
        settle();
        user = userInfo();
        user->nickname = "宋江";
        user->level = 12;
        user->playerId = 500123;
        generals = facade().retrieve<JiangLingProxy>();
        heard = listen({GameFacade::RENDER_OK, GameFacade::UPDATE_CLIP, GameFacade::ROLE_UPGRADE,
                        GameFacade::CAOZUO_OK, GameFacade::SWITCH_WINDOW, GameFacade::REMOVE_ALL_TWEEN},
                       "BattleLog");
    }

    // Opens the battle screen in a mode, as its openers do.
    void open(int mode, rt::Json target = nullptr, int fast = 0) {
        ZhanDouMediator::fightMode = mode;
        ZhanDouMediator::attackTarget = std::move(target);
        ZhanDouMediator::fastMode = fast;
        stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
        settle();
    }
    std::shared_ptr<ZhanDouMediator> screen() const {
        return facade().retrieveMediatorAs<ZhanDouMediator>(ZhanDouMediator::NAME);
    }
    std::shared_ptr<AttackMonsterProxy> model() const { return facade().retrieve<AttackMonsterProxy>(); }
    std::shared_ptr<ChuangGuanProxy> campaign() const { return ModelTable::ensure<ChuangGuanProxy>(); }

    struct UnitAt {
        int hid, sac, hpmax;
    };
    // A record: the units, compact rounds, and the header fields given.
    static rt::Json record(const std::vector<UnitAt>& units, const std::vector<std::string>& rounds,
                           rt::Json header = rt::Json::object()) {
        rt::Json begin = rt::Json::array();
        for (const auto& u : units)
            begin.push_back({{"hid", u.hid},
                             {"sac", u.sac},
                             {"hpmax", u.hpmax},
                             {"st", 1 + u.hid % 5},
                             {"bj", 10},
                             {"pj", 1},
                             {"xx", 2},
                             {"name", "将" + std::to_string(u.hid)}});
        header["begin"] = std::move(begin);
        header["round"] = rt::Json(rounds);
        if (!header.contains("wjxm")) header["wjxm"] = "宋江";
        if (!header.contains("gwxm")) header["gwxm"] = "祝彪";
        return header;
    }
    // One attacker against one defender, one blow that leaves the defender at 20.
    static rt::Json duel(rt::Json header = rt::Json::object()) {
        return record({{11, 100, 100}, {21, 50, 50}}, {"1.11.1.0.100.d:21_20_0"}, std::move(header));
    }

    // Frames shown by the splash until the battle starts.
    void splashOver() { advance(19 * 1000.0 / 12 + 1); }
    bool resultOpen() const { return facade().hasMediator("ZhanDouResultMediator"); }
    bool onBattle() const { return !stack().empty() && stack().back() == ZhanDouMediator::NAME; }
    // Plays on until the result pop-up opens or the screen has gone.
    void playOut(double ms = 120000) {
        for (double t = 0; t < ms && onBattle() && !resultOpen(); t += 20)
            advance(20);
    }
    void alertOk(const std::string& tag) { facade().sendNotification(GameFacade::ALERT_OK, rt::Json(tag)); }
    void alertCancel(const std::string& tag) {
        facade().sendNotification(GameFacade::ALERT_CANCEL, rt::Json(tag));
        settle();
    }
    std::string stageToast() const {
        auto stageMediator = facade().retrieveMediatorAs<StageMediator>(StageMediator::NAME);
        return stageMediator ? stageMediator->toastText() : std::string();
    }
    std::string lastTag() const {
        const auto body = lastAlert();
        return body.is_object() ? body.value("tag", std::string()) : std::string();
    }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<NotificationLog> heard;
};
