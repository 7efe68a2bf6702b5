// The alert window: its buttons by type and tag, its layer, what each button
// answers, the tags it acts on itself, and what the guide hears.
#include "StageFixture.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"

using AlertWindow = StageFixture;
using Json = rt::Json;
using Names = std::vector<std::string>;

namespace {

// The visibility loop calls visible() on each of these without a null check, so a name added here
// must exist as a child of the alert clip. The order is free because both lists are sorted before
// they are compared.
const Names kButtons{"ok_btn", "close_btn", "dh_btn", "cz_btn", "sjvip_btn", "duihuan", "btn_ql"};

// The debug switch of the register reply, as the login model would give it.
class DebugLogin : public mvc::Proxy, public LoginHooks {
  public:
    // It takes the name "LoginProxy" so that a lookup by that name finds this debug switch once
    // the proxy is registered.
    explicit DebugLogin(bool debug) : mvc::Proxy("LoginProxy"), debug_(debug) {}
    void getLoginPackageAndGenData(Json, Json) override {}
    void sdkLogin(const std::optional<std::string>&) override {}
    void adLogin(const std::optional<std::string>&, const std::optional<std::string>&) override {}
    bool isDebug() const override { return debug_; }

  private:
    bool debug_;
};

} // namespace

// Each row is raised once per button it offers, since a press closes the window and the next press
// needs a fresh one.
TEST_F(AlertWindow, ButtonsByTypeAndTag) {
    start();
    struct Case {
        int type;
        Json tag;
        std::string action; // "" for a notice
        std::string closer;
        double closeShift;
    };
    const std::vector<Case> cases{
        {1, "whatever", "", "ok_btn", 0},
        {2, "ypbz", "dh_btn", "close_btn", 0},
        {2, "chongYuanBao", "cz_btn", "close_btn", 0},
        {2, "sjvip", "sjvip_btn", "close_btn", 20},
        {2, "duihuan", "duihuan", "close_btn", 0},
        {2, "qianglue", "btn_ql", "close_btn", 0},
        {2, "mine", "ok_btn", "close_btn", 0},
        {2, Json{{"id", 4}, {"kind", "box"}}, "ok_btn", "close_btn", 0},
    };
    // An untouched copy of the same asset gives the resting positions, so the checks state shifts
    // and not absolute coordinates.
    auto plain = rt::Assets::instance().createAs<rt::MovieClip>("alertWindow");
    auto log = listen({GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.dump());
        Json body{{"type", c.type}, {"msg", "m"}, {"tag", c.tag}};
        for (const bool pressAction : {true, false}) {
            // A notice has no action button, so only the pass that presses its closer applies.
            if (c.action.empty() && pressAction) continue;
            raise(body);
            auto mc = alert()->thisMc;
            Names shown;
            for (const auto& b : kButtons)
                if (mc->getChildByName(b)->visible()) shown.push_back(b);
            // The closer is expected in each case and the action only for type 2; a tag the window
            // does not know, even an object, falls back to "ok_btn".
            Names expected{c.closer};
            if (!c.action.empty()) expected.insert(expected.begin(), c.action);
            std::sort(shown.begin(), shown.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected);
            // Whichever action button is chosen has to sit at the height of "ok_btn", wherever the
            // asset placed it.
            const double okY = plain->getChildByName("ok_btn")->y();
            if (!c.action.empty()) {
                EXPECT_DOUBLE_EQ(mc->getChildByName(c.action)->y(), okY);
            }
            // A notice moves its "ok_btn" by 40, and the closeShift of its row is not read. For
            // type 2 the row decides: 20 for "sjvip", 0 for the others.
            const double shift = c.type == 1 ? 40 : c.closeShift;
            EXPECT_DOUBLE_EQ(mc->getChildByName(c.closer)->x(), plain->getChildByName(c.closer)->x() + shift);

            // This drops the answers of the pass before, including the one from the closing
            // "clear" notice, so that a size of 1 counts this press alone.
            log->log.clear();
            tapAlert(pressAction ? c.action : c.closer);
            ASSERT_EQ(log->log.size(), 1u);
            // The role of the button decides, not its name: "ok_btn" answers ALERT_CANCEL on a
            // type 1 notice but ALERT_OK when it is the action of a type 2 alert.
            EXPECT_EQ(log->log[0].name, pressAction ? GameFacade::ALERT_OK : GameFacade::ALERT_CANCEL);
            EXPECT_EQ(log->log[0].body, c.tag) << "the tag comes back unchanged";
            // Actions of their own (recharge, shop, market) may raise what they open.
            raise({{"type", 1}, {"msg", "clear"}});
            tapAlert("ok_btn");
        }
    }
}

TEST_F(AlertWindow, LayersByTopAndTheDailyGift) {
    start();
    raise({{"type", 1}, {"msg", "m"}});
    EXPECT_EQ(alert()->layer(), "a");
    EXPECT_EQ(layer("a"), Names{"alert"});
    // Nobody answers the first alert: raising the second takes it out of "a" and puts the new one
    // in "e".
    raise({{"type", 1}, {"msg", "m"}, {"top", 1}});
    EXPECT_EQ(alert()->layer(), "e");
    EXPECT_EQ(layer("e"), Names{"alert"});
    EXPECT_TRUE(layer("a").empty());

    // While the VIP daily gift is shown alerts without top go in it; hidden (as
    // after the login) it would keep them from the player.
    auto gift = std::make_shared<TestPopUp>("EveryDayGiftMediator", ScreenRegistry::PopUpArgs{});
    // The clip gets a parent and a visibility of its own because both the mediator's registration
    // and the state of its clip matter to where the alert goes.
    gift->thisMc = std::make_shared<rt::MovieClip>();
    gift->thisMc->setName("EveryDayGiftMediator");
    gift->thisMc->setVisible(false);
    game()->loadingMc->addChild(gift->thisMc);
    facade().registerMediator(gift);
    raise({{"type", 2}, {"msg", "m"}, {"tag", "t"}});
    // The gift is registered but hidden, so the alert must use its ordinary layer.
    EXPECT_EQ(alert()->layer(), "a");
    EXPECT_EQ(gift->thisMc->numChildren(), 0);
    gift->thisMc->setVisible(true);
    raise({{"type", 2}, {"msg", "m"}, {"tag", "t"}});
    EXPECT_EQ(alert()->layer(), "EveryDayGiftMediator");
    EXPECT_EQ(alert()->thisMc->parent(), gift->thisMc.get());
    // A set "top" wins over the visible gift, and the alert that was inside the gift leaves it.
    raise({{"type", 2}, {"msg", "m"}, {"tag", "t"}, {"top", 1}});
    EXPECT_EQ(alert()->layer(), "e");
    EXPECT_EQ(gift->thisMc->numChildren(), 0);
    // The tag "gg" wins over both: with the gift still visible and "top" set, the alert goes to
    // "a" and is built from another clip class.
    raise({{"type", 1}, {"msg", "news"}, {"tag", "gg"}, {"top", 1}});
    EXPECT_EQ(alert()->layer(), "a");
    EXPECT_EQ(game()->alertMc->getChildAt(0)->className(), "ovra_ggb");
}

TEST_F(AlertWindow, WhatTheGuideHears) {
    start();
    auto log = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::ADD_TXT_LINK});
    raise({{"type", 2}, {"msg", "m"}, {"tag", "q"}});
    // Raising the alert is itself announced, before any button is pressed.
    EXPECT_EQ(log->names(), Names{GameFacade::RENDER_OK});
    log->log.clear();
    auto ok = alert()->thisMc->getChildByName("ok_btn");
    tapAlert("ok_btn");
    // The order counts: the press is heard first, then RENDER_OK a second time.
    EXPECT_EQ(log->names(), (Names{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));

    // Alerts with these two tags must not reach the guide at all, neither when they are raised nor
    // when they are closed.
    for (const char* quiet : {"again", "gg"}) {
        SCOPED_TRACE(quiet);
        log->log.clear();
        raise({{"type", 1}, {"msg", "m"}, {"tag", quiet}});
        tapAlert("ok_btn");
        EXPECT_FALSE(log->heard(GameFacade::ON_PRESS));
        EXPECT_FALSE(log->heard(GameFacade::RENDER_OK));
    }
    // The log is cleared at the start of each pass, so what it holds here comes from the last one,
    // "gg".
    EXPECT_TRUE(log->heard(GameFacade::ADD_TXT_LINK));
}

TEST_F(AlertWindow, TagsActedOnByTheWindow) {
    start();
    auto log = listen({GameFacade::SWITCH_WINDOW, GameFacade::SDK_PAY});
    // Both are static values that outlive an alert, so they are set before the first tap; with
    // them the recharge tags below are expected to lead to ChongzhiMediator.
    GameProxy::kfcz = 1;
    zantor_main::haspay = false;

    raise({{"type", 2}, {"msg", "m"}, {"tag", "ypbz"}});
    tapAlert("dh_btn");
    // SDK_PAY is listened for as well, so one entry also shows that no payment request went out
    // beside the window switch.
    ASSERT_EQ(log->log.size(), 1u);
    EXPECT_EQ(log->log[0].body, (Json{{"targetMediator", "StoreMediator"}, {"showLevel", 2}}));
    EXPECT_EQ(stack().back(), "StoreMediator");

    for (const char* recharge : {"chongYuanBao", "sjvip"}) {
        log->log.clear();
        raise({{"type", 2}, {"msg", "m"}, {"tag", recharge}});
        tapAlert(std::string(recharge) == "sjvip" ? "sjvip_btn" : "cz_btn");
        ASSERT_EQ(log->log.size(), 1u) << recharge;
        EXPECT_EQ(log->log[0].body["targetMediator"], "ChongzhiMediator");
    }

    raise({{"type", 2}, {"msg", "m"}, {"tag", "duihuan"}});
    tapAlert("duihuan");
    auto market = facade().retrieveMediatorAs<TestPopUp>("MarketMediator");
    ASSERT_TRUE(market);
    // The market opens on the alert layer's clip, not among the screens.
    EXPECT_EQ(market->view(), game()->alertMc);

    // Whatever opening the market sent is dropped here, so the empty log below speaks for
    // "qianglue" alone.
    log->log.clear();
    raise({{"type", 2}, {"msg", "m"}, {"tag", "qianglue"}});
    tapAlert("btn_ql");
    EXPECT_TRUE(log->log.empty()) << "the plunder's answer is for its screen";
}

TEST_F(AlertWindow, ClosingAgainSendsTheFailedRequestWithItsNumber) {
    start();
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    connection->sendServerCommand(Json{{"option", "city"}, {"task", "levy"}},
                                  {.proxyName = "CityInfoProxy", .handlerName = "levyHandler"});
    // The number is read before the failure because after the resend param() is expected to read
    // the new request.
    const std::string ssn = param("ssn");
    failTransport();
    ASSERT_TRUE(alert());
    EXPECT_TRUE(alert()->isAgain());
    EXPECT_EQ(alert()->layer(), "e");
    // The failed request is no longer pending, so the one found after the tap can only be the
    // resend.
    EXPECT_EQ(pending(), nullptr);
    tapAlert("ok_btn");
    ASSERT_TRUE(pending());
    EXPECT_EQ(task(), "levy");
    // A resend keeps its old number; a fresh one would make it a different request.
    EXPECT_EQ(param("ssn"), ssn);
    EXPECT_EQ(stageMediator()->overlayClass(), "loading");
}

TEST_F(AlertWindow, ClosingSysErrorReturnsToTheLogin) {
    start();
    // The alert is a plain notice with one button, so its tag alone makes closing it go back to
    // the login.
    raise({{"type", 1}, {"msg", "server says no"}, {"tag", "sysError"}});
    tapAlert("ok_btn");
    EXPECT_EQ(toLauncher.back(), "sdkBackToLogin");
}

TEST_F(AlertWindow, TheMessageIsEditableOnlyInDebugMode) {
    start();
    raise({{"type", 1}, {"msg", "plain"}});
    EXPECT_FALSE(alert()->messageField()->isInput());
    EXPECT_EQ(alert()->messageField()->text(), "plain");
    // The switch is registered between the two alerts. The second one is a new window, and it has
    // to pick up the debug state when it is raised.
    facade().registerProxy(std::make_shared<DebugLogin>(true));
    raise({{"type", 1}, {"msg", "copy me"}});
    EXPECT_TRUE(alert()->messageField()->isInput());
}

TEST_F(AlertWindow, TitleAndBgScrollTheMessage) {
    start();
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "line " + std::to_string(i) + "\n";
    raise({{"type", 1}, {"msg", lines}});
    auto field = alert()->messageField();
    ASSERT_GT(field->maxScrollV(), 2);
    tapAlert("bg");
    tapAlert("bg");
    // Each tap on "bg" moves one line down, 1 to 2 to 3, and a tap on "title" moves one line back
    // up.
    EXPECT_EQ(field->scrollV(), 3);
    tapAlert("title");
    EXPECT_EQ(field->scrollV(), 2);
    EXPECT_TRUE(alert()) << "scrolling closes nothing";
}
