#pragma once
// The general picker for screen tests: a booted game with the player's record, a
// roster of generals, the bag, stand-ins for the screens that open the picker and
// that it leads to, and a log of what the picker tells the guide and the stage.
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "support/LoginSteps.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"

using rt::Json;
using Picker = Occupy_ChooseWuJiangMediator;

// A pop-up of another feature: registered empty, keeping what it was given.
class PickerPopUp : public mvc::Mediator {
  public:
    PickerPopUp(std::string name, ScreenRegistry::PopUpArgs args)
        : mvc::Mediator(std::move(name)), args(std::move(args)) {}
    ScreenRegistry::PopUpArgs args;
};

class PickerSteps : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        // The screens the picker is opened from and leads to, where none is built;
        // the point list and detail stand still around the picker.
        for (const char* name : {"Opener", "ZhuLuJglbMediator", "JiangLingPeiYangMediator",
                                 "JiangLingJiChengMediator"})
            if (!ScreenRegistry::hasScreen(name)) standIn(name);
        for (const char* name : {"ResListMediator", "ZydInfoMediator"})
            standIn(name);
        bootToLogin();
        user = userInfo();
        user->playerId = 500123;
        user->level = 30;
        generals = facade().retrieve<JiangLingProxy>();
        bag = facade().retrieve<BackageProxy>();
        bag->gs = 40;
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::CAOZUO_OK,
                        GameFacade::ALERT_OK, GameFacade::UPDATE_CLIP},
                       "PickerLog");
        heard->onHear = [this](const mvc::Notification& n) {
            if (n.getName() == GameFacade::ON_PRESS) {
                pressed.push_back(n.object());
                events.push_back("press " + (n.object() ? n.object()->name() : std::string()));
            } else if (n.getName() == GameFacade::RENDER_OK) {
                events.push_back("render");
            } else if (n.getName() == GameFacade::UPDATE_CLIP) {
                const auto* sender = n.bodyAs<const mvc::Mediator*>();
                if (sender && *sender && (*sender)->getMediatorName() == Picker::NAME) ++pickerReady;
            }
        };
    }

    // Stand-ins for the built screens the picker leads to, where a test reads the
    // statics the picker leaves them.
    static void standInsForTargets() {
        for (const char* name : {"ZhanDouMediator", "JiangLingZhuangBeiMediator", "StoreMediator"})
            standIn(name);
        ScreenRegistry::addPopUp(
            "WuJiangInfo_messageBox_Mediator", [](const ScreenRegistry::PopUpArgs& args) {
                return std::make_shared<PickerPopUp>("WuJiangInfo_messageBox_Mediator", args);
            });
    }
    static std::shared_ptr<PickerPopUp> infoPopUp() {
        return facade().retrieveMediatorAs<PickerPopUp>("WuJiangInfo_messageBox_Mediator");
    }

    // A general of the roster, ordered by its id.
    static Json general(int gid, const std::string& xm, Json extra = Json::object()) {
        Json g{{"gid", gid}, {"px", gid}, {"xm", xm},   {"tx", "TX071"}, {"zy", 2},  {"jb", 30}, {"tf", 23},
               {"llcs", 2},  {"czzt", 0}, {"czzt2", 0}, {"scg", 0},      {"zb1", 0}, {"zb2", 0}, {"zb3", 0},
               {"zb4", 0},   {"gj", 100}, {"fy", 100},  {"tl", 100},     {"mj", 100}};
        g.update(extra);
        return g;
    }
    // n generals 1 .. n named "将1" ..
    static Json generalsUpTo(int n) {
        Json list = Json::array();
        for (int gid = 1; gid <= n; ++gid)
            list.push_back(general(gid, "将" + std::to_string(gid)));
        return list;
    }
    void roster(Json list) { generals->updateGen(Json{{"generals", std::move(list)}}); }

    // From a stand-in of the opener, as its own screen does: a plain choice.
    void openPlain(int type) {
        stage::switchTo("Opener", stage::ShowLevel::Push);
        Picker::type = type;
        stage::switchTo(Picker::NAME, stage::ShowLevel::Push);
    }
    // A march: pushed from the opener (modes 1 to 4, 8) or in place of the point
    // detail above its list (6, 7, 9, 10); the generals' states are asked first.
    void openMarch(Json target) {
        const int mode = target.value("mode", 0);
        const bool fromDetail = mode == 6 || mode == 7 || mode == 9 || mode == 10;
        stage::switchTo(fromDetail ? "ResListMediator" : "Opener", stage::ShowLevel::Push);
        if (fromDetail) stage::switchTo("ZydInfoMediator", stage::ShowLevel::Push);
        Picker::target = std::move(target);
        stage::switchTo(Picker::NAME, fromDetail ? stage::ShowLevel::Replace : stage::ShowLevel::Push);
    }
    void answerStates(Json answer = Json{{"status", 0}, {"ginfo", Json::array()}}) {
        ASSERT_EQ(task(), "sywjzlsj");
        reply(std::move(answer));
    }

    static std::string at(const std::string& path) { return "r." + Picker::NAME + "." + path; }
    static std::string cell(int i) { return at("_soldierItem" + std::to_string(i)); }
    // The name each cell shows ("" for a cleared one).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < Picker::CELLS; ++i)
            out.push_back(textOf(at("_soldierItem" + std::to_string(i) + ".soldierMc.nameTxt")));
        return out;
    }
    size_t count(const std::string& name) const { return heard->count(name); }
    std::string lastToast() const {
        const Json body = heard->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }
    std::string lastTag() const {
        const Json body = lastAlert();
        return body.is_object() ? body.value("tag", std::string()) : std::string();
    }
    bool pickerShown() const { return find("r." + Picker::NAME) != nullptr; }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<NotificationLog> heard;
    // The controls sent with ON_PRESS, and "press <name>" and "render" in order.
    std::vector<std::shared_ptr<rt::DisplayObject>> pressed;
    std::vector<std::string> events;
    // The picker's UPDATE_CLIP, counted.
    int pickerReady = 0;
};
