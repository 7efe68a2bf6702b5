#pragma once
// The home city for screen tests: the player's record as a login leaves it, the
// hand-over into the game, and the city record the home screen asks for.
#include <string>
#include <vector>

#include "event/ReceiveServerEvent.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "support/LoginSteps.h"
#include "utils/TimeFormater.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapMediator.h"

// The guide, counting the calls that would start its scripts.
class CountingGuide : public StatusProxy {
  public:
    void tryGuideOrTip() override { ++calls; }
    int calls = 0;
};

// A pop-up of a later feature: registered empty, remembering what it was given.
class StandInPopUp : public mvc::Mediator {
  public:
    StandInPopUp(std::string name, ScreenRegistry::PopUpArgs args)
        : mvc::Mediator(std::move(name)), args(std::move(args)) {}
    ScreenRegistry::PopUpArgs args;
};

class HomeSteps : public LoginSteps {
  protected:
    static void popUpStandIn(const std::string& name) {
        ScreenRegistry::addPopUp(name, [name](const ScreenRegistry::PopUpArgs& args) {
            return std::make_shared<StandInPopUp>(name, args);
        });
    }
    static std::shared_ptr<StandInPopUp> popUp(const std::string& name) {
        return facade().retrieveMediatorAs<StandInPopUp>(name);
    }
    // The global timer's whole seconds, as it reports them.
    static void passSeconds(int seconds) {
        facade().sendNotification(GameFacade::SECOND_TIMER, rt::Json(seconds));
    }
    // Taps the action button of the question shown (top layer first).
    void answerOk() {
        for (const std::string layer : {"e", "a"})
            if (find(layer + ".alert")) {
                tap(layer + ".alert.ok_btn");
                return;
            }
        ADD_FAILURE() << "no question is shown";
    }
    std::string lastTag() const {
        const rt::Json body = lastAlert();
        return body.is_object() ? body.value("tag", std::string()) : std::string();
    }

  public:
    // The six buildings: the mine without a level, the others at levels 8, 5, 6, 7, 9.
    static rt::Json buildings() {
        rt::Json list = rt::Json::array();
        const int levels[] = {1, 8, 5, 6, 7, 9};
        for (int id = 0; id < 6; ++id)
            list.push_back({{"jzid", id},
                            {"jzdj", levels[id]},
                            {"sfmj", 0},
                            {"wjjb", 13},
                            {"sjtq", 9000},
                            {"zyid", 2},
                            {"zysl", 3}});
        return list;
    }
    // A city reply: no garrison, nothing to show on the bubbles; fields given
    // replace the defaults.
    static rt::Json city(const rt::Json& with = rt::Json::object()) {
        rt::Json reply{{"status", 0},
                       {"binfo", buildings()},
                       {"jzzt", "0,0,0,0,0,0"},
                       {"gbnr", ""},
                       {"ltjl", rt::Json::array()},
                       {"xrzsl", 0},
                       {"xlysl", 0},
                       {"kscd", 30},
                       {"kczcs", 3},
                       {"ykccs", 0},
                       {"sccd", 600},
                       {"scljtq", 10},
                       {"oct", 2}};
        for (const auto& [key, value] : with.items())
            reply[key] = value;
        return reply;
    }

    // A city guarded by the player's own general 71, its period over.
    static rt::Json guarded(const rt::Json& with = rt::Json::object()) {
        rt::Json record{{"oct", 0},        {"time", 0},        {"gid", 71}, {"gname", "林冲"},
                        {"giid", "TX071"}, {"glevel", 30},     {"gxyd", 3}, {"gzy", 1},
                        {"gxj", 4},        {"dzljtq", 350.25}, {"zscl", 2}};
        for (const auto& [key, value] : with.items())
            record[key] = value;
        return city(record);
    }

  protected:
    // Boots to the login screen with the records a login of a level-12 player
    // leaves (the guide counted); tests change them before entering.
    void bootHome(uint32_t jcid = 0) {
        bootToLogin(jcid);
        guide = std::make_shared<CountingGuide>();
        facade().registerProxy(guide);
        user = userInfo();
        cityRecord = facade().retrieve<CityInfoProxy>();
        game = facade().retrieve<GameProxy>();
        quests = facade().retrieve<RenwuProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        user->playerId = 500123;
        user->nickname = "宋江";
        user->level = 12;
        user->jingyan = 3150;
        user->xjjy = 4200;
        user->setVipLevel(2);
        cityRecord->ykjbrl = 333;
        cityRecord->ykjc = 10;
        cityRecord->updateYkrl();
        quests->mbTitle = "升级铁匠铺";
        quests->mbtx = "YX021";
        pressed = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::CAOZUO_OK}, "PressLog");
        pressed->onHear = [this](const mvc::Notification& n) {
            if (n.getName() != GameFacade::ON_PRESS) return;
            auto control = n.object();
            presses.push_back(control ? control->name() : std::string());
        };
    }

    // The login hands over; the home screen asks for its city and gets this one.
    void enterHome(const rt::Json& cityReply = city()) {
        facade().sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
        ASSERT_EQ(task(), "getCityInfo");
        reply(cityReply);
        ASSERT_TRUE(home()) << "no home screen";
        ASSERT_TRUE(home()->built()) << "the home screen did not draw";
    }
    void openHome(const rt::Json& cityReply = city()) {
        bootHome();
        enterHome(cityReply);
    }

    static std::shared_ptr<UserMapMediator> home() {
        return facade().retrieveMediatorAs<UserMapMediator>(UserMapMediator::NAME);
    }
    // A path below the home city's clip.
    static std::string at(const std::string& path) { return "r.userHome." + path; }

    // Stand-ins for the screens the home city pushes.
    static void standIns(const std::vector<std::string>& names) {
        for (const auto& name : names)
            standIn(name);
    }
    // A click on a control, as a tap would give it, wherever it is.
    void click(const std::string& path) {
        auto* obj = need(path);
        if (!obj) return;
        auto keep = obj->self();
        rt::MouseEvent e(rt::ev::CLICK, 0, 0);
        obj->dispatch(e);
        settle();
    }

    std::vector<std::string> noticeTexts() const {
        std::vector<std::string> out;
        for (const auto& h : alerts->log)
            out.push_back(h.body.value("msg", ""));
        return out;
    }
    size_t heardCount(const std::string& name) const { return pressed->count(name); }
    bool heardRenderOkZero() const {
        for (const auto& h : pressed->log)
            if (h.name == GameFacade::RENDER_OK && h.body == rt::Json(0)) return true;
        return false;
    }
    // The characters a row of digit glyphs shows ("" for no row).
    static std::string glyphsOf(const rt::DisplayObject* row) {
        auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(row);
        std::string out;
        if (box)
            for (const auto& g : box->children())
                if (auto* glyph = dynamic_cast<const rt::MovieClip*>(g.get()))
                    out += glyph->currentFrameLabel().substr(1);
        return out;
    }
    // The number drawn as the only child of the holder at path ("?" otherwise).
    std::string numberIn(const std::string& path) const {
        auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(path));
        if (!holder || holder->numChildren() != 1) return "?";
        return glyphsOf(holder->getChildAt(0).get());
    }
    // Glyphs of the count drawn on a badge (its "zljb" row), -1 when there is none.
    int digits(const std::string& path) const {
        auto* badge = dynamic_cast<rt::DisplayObjectContainer*>(need(path));
        auto row = badge ? badge->child<rt::Sprite>("zljb") : nullptr;
        return row ? row->numChildren() : -1;
    }
    rt::Json lastBody(const std::string& name) const { return pressed->last(name); }

    std::shared_ptr<CountingGuide> guide;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<CityInfoProxy> cityRecord;
    std::shared_ptr<GameProxy> game;
    std::shared_ptr<RenwuProxy> quests;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<NotificationLog> pressed;
    // Instance names of the controls sent with ON_PRESS, in order.
    std::vector<std::string> presses;
};
