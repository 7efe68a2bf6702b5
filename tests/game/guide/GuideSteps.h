#pragma once
// The guide's model as the game registers it, with the records its triggers read
// and a log of the scripts it hands to the runner.
#include <memory>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/LoginSteps.h"

// Hears START_TISHI and keeps the scripts it carried, in order.
class ScriptLog : public mvc::Mediator {
  public:
    ScriptLog() : mvc::Mediator("ScriptLog") {}
    std::vector<std::string> listNotificationInterests() const override { return {GameFacade::START_TISHI}; }
    void handleNotification(const mvc::Notification& n) override {
        const auto* script = n.bodyAs<GuideScript>();
        started.push_back(script ? *script : nullptr);
    }
    std::vector<GuideScript> started;
};

class GuideSteps : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        guide = proxy<StatusProxy>(StatusProxy::NAME);
        city = proxy<CityInfoProxy>(CityInfoProxy::NAME);
        user = userInfo();
        bag = proxy<BackageProxy>(BackageProxy::NAME);
        game = proxy<GameProxy>(GameProxy::NAME);
        ASSERT_TRUE(guide && city && user && bag && game);
        guide->init(nullptr);
        log = std::make_shared<ScriptLog>();
        facade().registerMediator(log);
    }

    // The flags as a login text gives them ("1101": flags 0, 1 and 3 set).
    void flags(const std::string& digits) const { guide->init(digits); }
    // A bag of that capacity holding that many records.
    void bagOf(int32_t capacity, int records) const {
        rt::Json list = rt::Json::array();
        for (int i = 0; i < records; ++i)
            list.push_back({{"wid", 9000 + i}, {"djid", 31}, {"mc", "小还丹"}, {"num", 1}});
        bag->setList(list);
        bag->gs = capacity;
    }
    // The screen on top of the stack.
    void onTop(const std::string& screen) const {
        game->MODEL_STACK.clear();
        game->inStack({screen, nullptr});
    }

    // The script of the table at that position.
    GuideScript script(size_t n) const { return guide->scripts().at(n).data; }
    GuideScript lastStarted() const { return log->started.empty() ? nullptr : log->started.back(); }
    size_t starts() const { return log->started.size(); }

    std::shared_ptr<StatusProxy> guide;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<GameProxy> game;
    std::shared_ptr<ScriptLog> log;
};
