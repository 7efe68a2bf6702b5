#pragma once
// The game harness with the screen registry emptied and filled with stand-in
// screens and pop-ups, and without the login model, so that the stage's switching
// and services can be watched without the features that will own those screens.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"
#include "view/AlertWindowMediator.h"
#include "view/FullScreenMediator.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageMediator.h"
#include "zantor_main.h"

// A full screen that puts a clip named after itself on the screens layer and
// reports its life; it is ready (UPDATE_CLIP) only when the test says so.
class TestScreen : public FullScreenMediator {
  public:
    TestScreen(std::string name, std::shared_ptr<rt::DisplayObjectContainer> view)
        : FullScreenMediator(name, std::move(view)), name_(std::move(name)) {
        thisMc = std::make_shared<rt::MovieClip>();
        thisMc->setName(name_);
    }

    void onShow() override {
        statusAtRegister = status;
        events().push_back("+" + name_);
    }
    void onHide() override { events().push_back("-" + name_); }
    // The screen's own report that its clip is filled (UPDATE_CLIP from it).
    void report() { ready(); }

    // "+Name" on registration, "-Name" on removal, in order.
    static std::vector<std::string>& events() {
        static std::vector<std::string> e;
        return e;
    }
    rt::Json statusAtRegister;

  private:
    std::string name_;
};

// A pop-up stand-in: remembers how it was made and its registrations.
class TestPopUp : public PopUpMediator {
  public:
    TestPopUp(std::string name, const ScreenRegistry::PopUpArgs& args)
        : PopUpMediator(std::move(name), args.view), params(args.params) {}
    void onShow() override { ++registered()[getMediatorName()]; }
    void onHide() override { ++removed()[getMediatorName()]; }
    static std::map<std::string, int>& registered() {
        static std::map<std::string, int> m;
        return m;
    }
    static std::map<std::string, int>& removed() {
        static std::map<std::string, int> m;
        return m;
    }
    rt::Json params;
};

class StageFixture : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        ScreenRegistry::clear();
        ModelTable::forget("LoginProxy");
        for (const char* name : {"AdLoginMediator", "AdSrvMediator", "ChooseRoleMediator", "UserMapMediator",
                                 "A", "B", "C", "D", "StoreMediator", "ChongzhiMediator"})
            addScreen(name);
        for (const char* name :
             {"TiShiMediator", "RoleLevelUpInfoMediator", "RenwuWanChengMediator", "MarketMediator"})
            ScreenRegistry::addPopUp(name, [name](const ScreenRegistry::PopUpArgs& args) {
                return std::make_shared<TestPopUp>(name, args);
            });
    }

    static void addScreen(const std::string& name) {
        ScreenRegistry::addScreen(name, [name](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<TestScreen>(name, view);
        });
    }

    // Boots the game (the account login screen is pushed onto the empty stack) and
    // makes that first screen ready.
    void start(const LauncherFacts& f = {}) {
        boot(f);
        ready();
    }

    std::shared_ptr<StageMediator> stageMediator() const {
        return facade().retrieveMediatorAs<StageMediator>(StageMediator::NAME);
    }
    std::shared_ptr<GameProxy> game() const { return facade().retrieve<GameProxy>(GameProxy::NAME); }
    std::shared_ptr<UserInfoProxy> user() const {
        return facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    }
    std::shared_ptr<TestScreen> screen(const std::string& name) const {
        return facade().retrieveMediatorAs<TestScreen>(name);
    }
    std::shared_ptr<AlertWindowMediator> alert() const { return stageMediator()->currentAlert(); }

    void send(const std::string& name, std::any body = {}) {
        facade().sendNotification(name, std::move(body));
    }
    void switchTo(const std::string& target, int level) {
        send(GameFacade::SWITCH_WINDOW, rt::Json{{"targetMediator", target}, {"showLevel", level}});
    }
    void back() { send(GameFacade::SWITCH_WINDOW, rt::Json{{"showLevel", 0}, {"targetProxy", ""}}); }
    // The current screen's clip is filled.
    void ready() { send(GameFacade::UPDATE_CLIP); }
    void raise(rt::Json body) { send(ReceiveServerEvent::RECEIVE_ERROR_TIP, std::move(body)); }

    // The status saved in each stack entry, bottom first.
    std::vector<rt::Json> statuses() const {
        std::vector<rt::Json> out;
        for (const auto& e : game()->MODEL_STACK)
            out.push_back(e.status);
        return out;
    }
    // Names of the mediators of the given names that are registered.
    std::vector<std::string> registered(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (facade().hasMediator(n)) out.push_back(n);
        return out;
    }

    // Taps a button of the shown alert ("alert.ok_btn" below its layer).
    void tapAlert(const std::string& button) {
        auto a = alert();
        ASSERT_TRUE(a) << "no alert is shown";
        ASSERT_TRUE(a->thisMc);
        auto b = a->thisMc->getChildByName(button);
        ASSERT_TRUE(b) << "no " << button;
        auto keep = b;
        rt::MouseEvent click(rt::ev::CLICK, 0, 0);
        b->dispatch(click);
        settle();
    }
};
