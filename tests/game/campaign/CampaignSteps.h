#pragma once
// The campaign for screen tests: a player logged in, the campaign screen pushed
// over the login screen, the first answers of the server, stand-ins for the screens
// and pop-ups the campaign opens, and readers of what the player sees.
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "support/LoginSteps.h"
#include "view/ChuangGuanMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using rt::Json;

// A pop-up that is not built yet: registered under its name, nothing more.
class CampaignPopUpStandIn : public mvc::Mediator {
  public:
    explicit CampaignPopUpStandIn(std::string name) : mvc::Mediator(std::move(name)) {}
};

class CampaignSteps : public LoginSteps {
  protected:
    static constexpr const char* MAP = "r.SmallLevelUI.";

    void SetUp() override {
        LoginSteps::SetUp();
        for (const char* name : {"ZhanDouMediator", "StoreMediator", "ZuoCiInfoMediator"})
            standIn(name);
        for (const char* name : {"MarketMediator", "ZuoCiGuiZeMediator"})
            ScreenRegistry::addPopUp(name, [name](const ScreenRegistry::PopUpArgs&) {
                return std::make_shared<CampaignPopUpStandIn>(name);
            });
        bootToLogin();
        user = userInfo();
        bag = proxy<BackageProxy>(BackageProxy::NAME);
        user->level = 12;
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::UPDATE_CLIP,
                        GameFacade::CAOZUO_OK, ReceiveServerEvent::SCENE_CHAT_START},
                       "CampaignLog");
    }

    // The campaign's state as "qqcgxx" gives it: difficulty 1 open up to chapter 3,
    // no run in progress, 3 of 5 free runs left; fields given replace these.
    static Json info(const Json& with = Json::object()) {
        Json reply{{"status", 0}, {"nd", 1},   {"dqdgk", 0}, {"xgkjd", 0},  {"kqnd", 1},
                   {"kqdgk", 3},  {"cgsx", 5}, {"cgcs", 2},  {"btimes", 0}, {"t", 1}};
        for (const auto& [key, value] : with.items())
            reply[key] = value;
        return reply;
    }
    // A stage's opponents as "qqxggwxx" gives them.
    static Json opponents(int nd, int xgkjd, const Json& with = Json::object()) {
        Json reply{{"status", 0}, {"nd", nd},       {"xgkjd", xgkjd},       {"hpmax", 900}, {"npcdj", 14},
                   {"khjy", 320}, {"zbmc", "铁盔"}, {"zbiid", "tb_tiekui"}, {"pj", 2},      {"xyjl", 5}};
        for (const auto& [key, value] : with.items())
            reply[key] = value;
        return reply;
    }

    // Pushes the campaign screen as the home screen's war button does.
    void push() {
        stage::switchTo(ChuangGuanMediator::NAME, stage::ShowLevel::Push);
        settle();
    }
    // The first opening: the screen asks for the campaign's state and draws it.
    void openWith(const Json& reply = info()) {
        push();
        ASSERT_EQ(task(), "qqcgxx");
        this->reply(reply);
    }
    // Into chapter c of difficulty 1 at stage s through the chapter map.
    void enterChapter(int c, int s) {
        tap(MAP + std::string("level") + std::to_string(c));
        tap("a.alert.ok_btn");
        ASSERT_EQ(task(), "qqxgxx");
        reply({{"status", 0}, {"nd", 1}, {"dqdgk", c}, {"xgkjd", s}});
    }

    // The screen hands over to the one below (the back button, or a pushed screen
    // returning).
    void back() {
        stage::switchTo("", stage::ShowLevel::Back);
        settle();
    }

    static std::shared_ptr<ChuangGuanProxy> model() { return proxy<ChuangGuanProxy>(ChuangGuanProxy::NAME); }
    static std::shared_ptr<ChuangGuanMediator> screen() {
        return facade().retrieveMediatorAs<ChuangGuanMediator>(ChuangGuanMediator::NAME);
    }

    // Puts a stage key (or n of them) into the bag.
    void giveKeys(int n = 1) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(
                {{"wid", 7001 + i}, {"djid", 87}, {"mc", "钥匙"}, {"num", 1}, {"lx", 2}, {"st", 87}});
        bag->setList(list);
    }

    // Frames of the eight chapter markers' flags, "1" cleared, "2" current, "3" unplayed.
    std::string chapterStates() const {
        std::string out;
        for (int i = 1; i <= 8; ++i)
            out += std::to_string(frameOf(MAP + std::string("level") + std::to_string(i) + ".qi"));
        return out;
    }
    bool visible(std::string_view path) const {
        for (auto* obj = find(path); obj; obj = obj->parent())
            if (!obj->visible()) return false;
        return find(path) != nullptr;
    }
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> out;
        for (const auto& h : alerts->log)
            out.push_back(h.body.value("msg", ""));
        return out;
    }
    size_t count(const std::string& name) const { return heard->count(name); }
    Json lastOf(const std::string& name) const { return heard->last(name); }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<NotificationLog> heard;
};
