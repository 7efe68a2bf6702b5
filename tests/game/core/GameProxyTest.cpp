// Global state: the layers on the root, the stack, the global timer's carry, and
// the shared recharge, feedback, return-to-login and rating actions.
#include "model/GameProxy.h"
#include "CoreFixture.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"
#include "zantor_main.h"

// Checks the proxy mostly in isolation, by calling it directly and comparing what it sends or
// opens. game() builds the proxy around root on its first call and hands back the registered one
// afterwards, so a test has to fill or replace root before that call. Time passes through
// advance(), notifications are caught by record(), and opened addresses gather in opened. The
// switches read by the proxy are statics of GameProxy and zantor_main, which the tests write
// directly before the call that depends on them. The last test goes through GameHarness instead,
// where the request parameters and the replies are visible.
class CoreGameProxyTest : public CoreTest {
  protected:
    std::shared_ptr<rt::MovieClip> root = std::make_shared<rt::MovieClip>();

    std::shared_ptr<GameProxy> game() {
        if (!facade().hasProxy(GameProxy::NAME)) facade().registerProxy(std::make_shared<GameProxy>(root));
        return facade().retrieve<GameProxy>(GameProxy::NAME);
    }
    static void advance(double ms) { rt::Loop::instance().advance(ms); }
};

TEST_F(CoreGameProxyTest, LayersTakenOverOrCreatedInOrder) {
    auto bk = std::make_shared<rt::MovieClip>();
    auto p = std::make_shared<rt::Sprite>();
    p->setName("p");
    auto e = std::make_shared<rt::MovieClip>();
    e->setName("e");
    root->addChild(bk);
    root->addChild(p);
    root->addChild(e);

    auto g = game();

    std::vector<std::string> names;
    for (const auto& c : root->children())
        names.push_back(c->name());
    // Children already on the root keep their places: the unnamed clip stays at the bottom, and p
    // and e are adopted by name. The missing layers are then appended as r, rw, a, n, l, so an
    // adopted e lies below them.
    EXPECT_EQ(names, (std::vector<std::string>{"", "p", "e", "r", "rw", "a", "n", "l"}));
    EXPECT_EQ(g->popUpMc, p);
    EXPECT_EQ(g->errorAlertMc, e);
    const std::vector<std::shared_ptr<rt::DisplayObjectContainer>> fields{
        g->rootMC, g->popUpMc, g->rwMc, g->alertMc, g->newGauidMc, g->loadingMc, g->errorAlertMc};
    // mcArr follows the order of mcNameArr, not the order of the children: e is third on the root
    // here but last in this list. Both arrays are read with the same index, so they have to change
    // together.
    EXPECT_EQ(g->mcArr, fields);
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i]->name(), GameProxy::mcNameArr[i]);
}

TEST_F(CoreGameProxyTest, TimerReportsWholeSecondsOfItsCarry) {
    auto g = game();
    auto seconds = record({GameFacade::SECOND_TIMER});
    auto take = [&] {
        std::vector<double> out;
        for (const auto& h : seconds->heard)
            out.push_back(h.body.get<double>());
        // Emptied after each reading, so every expectation covers just the ticks since the one
        // before.
        seconds->heard.clear();
        return out;
    };
    using V = std::vector<double>;
    g->startTimer();
    // Carries 500, 1000 (exactly 1000 waits), then 1500 reports 1 and keeps 500.
    advance(500);
    advance(500);
    EXPECT_EQ(take(), V{});
    advance(500);
    EXPECT_EQ(take(), V{1});
    advance(500);
    EXPECT_EQ(take(), V{});
    advance(500);
    EXPECT_EQ(take(), V{1});

    // A request that took 7.3 s: the first tick after it reports 7 at once.
    g->stopTimer();
    advance(6800);
    EXPECT_EQ(take(), V{});
    g->startTimer();
    advance(500);
    // The 500 carried when the timer stopped, the 6800 spent stopped and this tick's 500 make
    // 7800, so 7 is reported and 800 stays.
    EXPECT_EQ(take(), V{7});

    // Starting a running timer keeps its ticks where they were (carry 800 now).
    advance(250);
    g->startTimer();
    advance(250);
    // 800 plus a full tick of 500 gives 1300, which reports 1. Had the second start begun the
    // interval afresh, only 250 of it would have passed and nothing would be heard.
    EXPECT_EQ(take(), V{1});
}

TEST_F(CoreGameProxyTest, FirstTickReportsTheSecondsSinceStartup) {
    auto g = game();
    auto seconds = record({GameFacade::SECOND_TIMER});
    advance(3000);
    g->startTimer();
    advance(500);
    ASSERT_EQ(seconds->heard.size(), 1u);
    // The time before the start counts as well: 3000 waiting plus the first tick's 500 make 3500,
    // reported as 3 in a single notification.
    EXPECT_EQ(seconds->heard[0].body, 3);
}

TEST_F(CoreGameProxyTest, RemovalStopsTheTimer) {
    auto g = game();
    auto seconds = record({GameFacade::SECOND_TIMER});
    g->startTimer();
    // g still holds the proxy after it leaves the facade, so the timer has to be stopped by the
    // removal itself and not by the object's destruction.
    facade().removeProxy(GameProxy::NAME);
    advance(5000);
    EXPECT_TRUE(seconds->heard.empty());
    EXPECT_FALSE(g->timerRunning());
}

TEST_F(CoreGameProxyTest, Stack) {
    auto g = game();
    // Taking from an empty stack has to be harmless, and the current entry is then null.
    g->outStack();
    EXPECT_EQ(g->currentSkin(), nullptr);
    g->inStack({"UserMapMediator", {}});
    g->inStack({"BackageMediator", rt::Json{{"page", 2}}});
    ASSERT_TRUE(g->currentSkin());
    EXPECT_EQ(g->currentSkin()->mediator, "BackageMediator");
    g->outStack();
    EXPECT_EQ(g->currentSkin()->mediator, "UserMapMediator");
}

TEST_F(CoreGameProxyTest, TopUpByRechargeOpenAndChannelPayment) {
    auto g = game();
    auto r = record({ReceiveServerEvent::RECEIVE_ERROR_TIP, GameFacade::SDK_PAY, GameFacade::SWITCH_WINDOW});
    struct Row {
        uint32_t kfcz;
        bool haspay;
        std::string name;
        rt::Json body;
    };
    const rt::Json closed{{"type", 1}, {"msg", "暂未开放"}, {"tag", "zwkf"}};
    // kfcz is looked at first: at 0 the tip goes out whatever haspay says. At 1 haspay chooses
    // between the channel's payment, sent without a body, and the game's own window.
    const std::vector<Row> rows{
        {0, true, ReceiveServerEvent::RECEIVE_ERROR_TIP, closed},
        {0, false, ReceiveServerEvent::RECEIVE_ERROR_TIP, closed},
        {1, true, GameFacade::SDK_PAY, nullptr},
        {1, false, GameFacade::SWITCH_WINDOW, {{"targetMediator", "ChongzhiMediator"}, {"showLevel", 2}}},
    };
    for (const auto& row : rows) {
        GameProxy::kfcz = row.kfcz;
        zantor_main::haspay = row.haspay;
        r->heard.clear();
        g->topUp();
        ASSERT_EQ(r->heard.size(), 1u);
        EXPECT_EQ(r->heard[0].name, row.name);
        EXPECT_EQ(r->heard[0].body, row.body);
    }
}

TEST_F(CoreGameProxyTest, FeedBackAddress) {
    auto g = game();
    auto user = std::make_shared<UserInfoProxy>();
    user->playerId = 77;
    facade().registerProxy(user);
    GameProxy::FWQDM = "s9";
    auto r = record({ReceiveServerEvent::RECEIVE_ERROR_TIP});

    g->feedBack();
    ASSERT_EQ(r->heard.size(), 1u);
    // With feedBackURL still unset the player gets a tip and no page is opened.
    EXPECT_EQ(r->heard[0].body, (rt::Json{{"type", 1}, {"msg", "反馈功能暂未开放"}}));
    EXPECT_TRUE(opened.empty());

    GameProxy::feedBackURL = "http://fb.example/fk";
    struct Row {
        uint32_t jcid;
        std::string url;
    };
    // Channels 1 and 2 get just the client parameter, appended with an ampersand. Channel 5 gets a
    // query built from the player record and FWQDM, here 77 and s9, so both must be set before
    // feedBack() is called.
    for (const Row& row : {Row{1, "http://fb.example/fk&client=1"}, Row{2, "http://fb.example/fk&client=1"},
                           Row{5, "http://fb.example/fk?playersid=77&type=s9&client=1"}}) {
        zantor_main::jcid = row.jcid;
        opened.clear();
        g->feedBack();
        EXPECT_EQ(opened, std::vector<std::string>{row.url}) << row.jcid;
    }
}

TEST_F(CoreGameProxyTest, HelpOpensOnlyAGivenAddress) {
    auto g = game();
    g->gotoHelp();
    EXPECT_TRUE(opened.empty());
    GameProxy::helpDocumentUrl = "http://help.example/";
    g->gotoHelp();
    EXPECT_EQ(opened, std::vector<std::string>{"http://help.example/"});
}

TEST_F(CoreGameProxyTest, OpenIndexReloadsOnChannelOneElseBackToLogin) {
    auto entry = std::make_shared<zantor_main>();
    // Has to come before game(), which hands the current root to the proxy. The reload is heard as
    // an event on that root, so a plain clip would not do here.
    root = entry;
    auto g = game();
    auto r = record({GameFacade::BACK_TO_LOGIN});
    int reloads = 0;
    auto l = entry->listen("extReloadGame", [&](rt::Event&) { ++reloads; });

    zantor_main::jcid = 1;
    g->openIndexURL();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(r->heard.empty());

    zantor_main::jcid = 3;
    g->openIndexURL();
    // The count stays at 1: on channel 3 the notification takes the place of the reload and does
    // not accompany it.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(r->heard.size(), 1u);
}

TEST_F(CoreGameProxyTest, RatingRewardReply) {
    auto g = game();
    facade().registerProxy(std::make_shared<BackageProxy>());
    auto bag = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    auto r = record({ReceiveServerEvent::RECEIVE_ERROR_TIP});

    // Goes by the handler's name, the way a reply is routed, while the two calls below enter the
    // handler directly.
    EXPECT_TRUE(g->callHandler("pingFenHandler",
                               rt::Json::parse(R"({"status": 0, "list": [{"djid": 3, "num": 2}]})")));
    EXPECT_EQ(bag->list().size(), 1u);
    g->pingFenHandler({{"status", 1001}});
    g->pingFenHandler({{"status", 5}});
    // Three replies leave two tips: status 0 fills the bag and thanks the player, 1001 says that
    // the bag is full, and 5 passes silently.
    ASSERT_EQ(r->heard.size(), 2u);
    EXPECT_EQ(r->heard[0].body, (rt::Json{{"type", 2}, {"msg", "非常感谢您的支持！"}}));
    EXPECT_EQ(r->heard[1].body,
              (rt::Json{{"type", 2}, {"msg", "您的背包已满，请到系统探报中领取评分奖励！"}}));
}

TEST_F(CoreGameProxyTest, RatingRewardTextAndPlunderCosts) {
    EXPECT_EQ(GameProxy::getPfjl(), "");
    GameProxy::pfjl = rt::Json::array({{{"sl", 10}, {"mc", "铜钱"}}, {{"sl", 2}, {"mc", "军粮"}}});
    // Each entry is written as sl followed by mc, and the entries are joined by commas without a
    // space. With no rewards set the text is empty.
    EXPECT_EQ(GameProxy::getPfjl(), "10铜钱,2军粮");

    struct Row {
        int32_t count, lp, yb;
    };
    // The price stops rising at a count of 3: 3, 4 and 40 all cost 8 and 80, against 1 and 10 at
    // 0. A large count must therefore not run past the last price.
    for (const Row& row : {Row{0, 1, 10}, Row{3, 8, 80}, Row{4, 8, 80}, Row{40, 8, 80}}) {
        EXPECT_EQ(GameProxy::plunderCost(row.count).lp, row.lp) << row.count;
        EXPECT_EQ(GameProxy::plunderCost(row.count).yb, row.yb) << row.count;
    }
    EXPECT_EQ(GameProxy::zbsx[3].sxm, "gj");
    EXPECT_EQ(GameProxy::zy[5], "连弩");
}

// The rating reward through the real connection: the command and its two answers.
using CoreGameProxyWire = GameHarness;

TEST_F(CoreGameProxyWire, RatingRewardIsClaimedWithTheChannelNumber) {
    // The channel number given here comes back below as the text 9 in the request's jcid
    // parameter.
    boot({.jcid = 9});
    auto game = facade().retrieve<GameProxy>(GameProxy::NAME);
    auto bag = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    ASSERT_TRUE(game && bag);
    auto alerts = listen({ReceiveServerEvent::RECEIVE_ERROR_TIP});

    game->pingFen();
    EXPECT_EQ(param("option"), "city");
    EXPECT_EQ(task(), "sdkpf");
    EXPECT_EQ(param("jcid"), "9");
    reply(rt::Json::parse(R"({"status": 0, "list": [{"djid": 3, "num": 2}]})"));
    EXPECT_EQ(bag->list().size(), 1u);

    game->pingFen();
    EXPECT_EQ(task(), "sdkpf");
    reply({{"status", 1001}});
    // Each answer raises one tip, in the order of the replies; only the first one put an item in
    // the bag.
    ASSERT_EQ(alerts->log.size(), 2u);
    EXPECT_EQ(alerts->log[0].body, (rt::Json{{"type", 2}, {"msg", GameProxyLang::pfjlcg}}));
    EXPECT_EQ(alerts->log[1].body, (rt::Json{{"type", 2}, {"msg", GameProxyLang::pfjlsb}}));
}
