#pragma once
// The generals roster opened on the test stage: generals put into the model, the
// roster pushed as the home screen's button does, the toasts and presses heard.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "support/LoginSteps.h"
#include "view/JiangLingMediator.h"
#include "view/StageBodies.h"

using Lang_ = JiangLingMediatorLang;

class RosterFixture : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        for (const char* name : {"JiangLingInfoMediator", "JiangLingZhuangBeiMediator"})
            if (!ScreenRegistry::hasScreen(name)) standIn(name);
        bootToLogin();
        toasts = listen({GameFacade::CAOZUO_OK, GameFacade::ON_PRESS}, "ToastLog");
        model = facade().retrieve<JiangLingProxy>();
        userInfo()->playerId = 42;
        userInfo()->level = 30;
        userInfo()->tq = 1000;
        model->lsdj = 0.3;
    }
    static rt::Json general(int gid, rt::Json extra = rt::Json::object()) {
        rt::Json g{{"gid", gid}, {"px", gid},  {"xm", "将" + std::to_string(gid)},
                   {"tf", 16},   {"llcs", 0},  {"czzt", 0},
                   {"czzt2", 0}, {"smz", 100}, {"smsx", 100},
                   {"jy", 1},    {"xjjy", 10}, {"tuid", 0}};
        g.update(extra);
        return g;
    }
    // A skill book in the bag: item id 301, bag entry 77.
    static rt::Json skillBook() {
        return {{"wid", 77},    {"djid", 301},         {"lx", 1}, {"st", 15}, {"num", 1},
                {"mc", "兵书"}, {"iconid", "tb_jnshu"}};
    }
    // A list, so that one general in braces is a list of one under every compiler.
    void roster(std::vector<rt::Json> generals) {
        model->updateGen({{"generals", rt::Json(std::move(generals))}});
    }
    // The roster pushed as from the home screen; the state fetch answered when asked.
    void open() {
        stage::switchTo(JiangLingMediator::NAME, stage::ShowLevel::Push);
        if (task() == "sywjzlsj") reply({{"status", 0}});
        ASSERT_TRUE(find("r.jianglingmc"));
    }
    std::string lastToast() const {
        for (auto it = toasts->log.rbegin(); it != toasts->log.rend(); ++it)
            if (it->name == GameFacade::CAOZUO_OK) return it->body.get<std::string>();
        return "";
    }
    std::vector<std::string> menusShown() const {
        std::vector<std::string> out;
        for (const char* m : {"menu0", "menu1", "menu2", "menu3", "menu4"})
            if (auto* o = find(std::string("r.jianglingmc.") + m); o && o->parent()) out.push_back(m);
        return out;
    }

    std::shared_ptr<JiangLingProxy> model;
    std::shared_ptr<NotificationLog> toasts;
};
