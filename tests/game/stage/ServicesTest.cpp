// The stage's services: overlays, alert dispatch, toasts, shortage prompts, army
// food, level-up and quest pop-ups, the launcher's requests and announcement links.
#include <algorithm>
#include <cmath>

#include "StageFixture.h"
#include "event/ExternalEvent.h"
#include "lang/view/StageMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"

using StageServices = StageFixture;
using Json = rt::Json;
using Names = std::vector<std::string>;

TEST_F(StageServices, OverlaysByKindOneAtATime) {
    start();
    struct Case {
        int kind;
        const char* clip;
    };
    auto log = listen({GameFacade::DISABLE_ALL_FOCUS, GameFacade::ENABLE_ALL_FOCUS});
    // No HIDE_LOADING is sent between the kinds, so each overlay has to push out the one before
    // it; the layer never holds two.
    for (const Case& c : {Case{1, "loading"}, Case{2, "zdLoading"}, Case{3, "JiangLingLoad"}}) {
        SCOPED_TRACE(c.clip);
        send(GameFacade::SHOW_LOADING, c.kind);
        EXPECT_EQ(stageMediator()->overlayClass(), c.clip);
        EXPECT_EQ(layer("l"), Names{"loadingMc"});
        EXPECT_EQ(game()->loadingMc->getChildAt(0)->className(), c.clip);
        EXPECT_TRUE(stageMediator()->overlayClip()->cacheAsBitmap());
    }
    // Replacing an overlay disables the focus again but must not enable it in between, or the
    // screen below would take input for a moment.
    EXPECT_EQ(log->count(GameFacade::DISABLE_ALL_FOCUS), 3u);
    EXPECT_FALSE(log->heard(GameFacade::ENABLE_ALL_FOCUS));

    // The clip is kept here because the mediator gives it up when the overlay is hidden, and its
    // state is checked after that.
    auto overlay = stageMediator()->overlayClip();
    send(GameFacade::HIDE_LOADING);
    send(GameFacade::HIDE_LOADING);
    EXPECT_EQ(log->count(GameFacade::ENABLE_ALL_FOCUS), 1u) << "only when an overlay was up";
    EXPECT_TRUE(layer("l").empty());
    // Taking the clip off the layer is not enough: its inner animation has to be stopped too.
    EXPECT_FALSE(overlay->child<rt::MovieClip>("loading")->isPlaying());
}

TEST_F(StageServices, OneAlertAtATimeAndAReplacedOneAnswersNothing) {
    start();
    auto log = listen({GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL});
    raise({{"type", 2}, {"msg", "first"}, {"tag", "x"}});
    auto first = alert();
    raise({{"type", 2}, {"msg", "second"}, {"tag", "y"}});
    EXPECT_NE(alert(), first);
    EXPECT_EQ(alert()->msg(), "second");
    EXPECT_EQ(layer("a"), Names{"alert"});
    // The first alert went away without an answer, neither ALERT_OK nor ALERT_CANCEL, so whoever
    // asked "x" hears nothing.
    EXPECT_TRUE(log->log.empty());
    tapAlert("close_btn");
    ASSERT_EQ(log->log.size(), 1u);
    EXPECT_EQ(log->log[0].name, GameFacade::ALERT_CANCEL);
    EXPECT_EQ(log->log[0].body, "y");
}

TEST_F(StageServices, TheAnswerIsSentAfterTheAlertIsRemoved) {
    start();
    auto log = listen({GameFacade::ALERT_OK});
    // The listener raises an alert from inside the answer. If the old alert were removed only
    // after sending, that removal would take "next" away with it.
    log->onHear = [this](const mvc::Notification&) {
        EXPECT_EQ(alert(), nullptr);
        raise({{"type", 1}, {"msg", "next"}});
    };
    raise({{"type", 2}, {"msg", "buy?"}, {"tag", "buy"}});
    tapAlert("ok_btn");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->msg(), "next");
    EXPECT_EQ(layer("a"), Names{"alert"});
}

TEST_F(StageServices, AnAgainAlertWaitsWhileAnotherIsShown) {
    start();
    // Both alerts have "top" set, so the tag "again" and not the layer is what makes the second
    // one wait.
    raise({{"type", 1}, {"msg", "notice"}, {"tag", "fail"}, {"top", 1}});
    raise({{"type", 1}, {"msg", "net"}, {"tag", "again"}, {"top", 1}});
    EXPECT_EQ(alert()->msg(), "notice") << "an \"again\" alert never replaces one";
    EXPECT_TRUE(stageMediator()->waitingAgain().is_object());
    // Answering the notice is what brings the waiting alert up; nothing is raised by hand here.
    tapAlert("ok_btn");
    ASSERT_TRUE(alert());
    EXPECT_TRUE(alert()->isAgain()) << "it comes once the other is answered";
    EXPECT_EQ(layer("e"), Names{"alert"});
}

TEST_F(StageServices, ATimeOutThenATransportFailureGiveOneAlert) {
    start();
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    connection->sendServerCommand(Json{{"option", "city"}, {"task", "levy"}},
                                  {.proxyName = "CityInfoProxy", .handlerName = "x"});
    // 31 seconds are enough for the request to time out, which raises the first "again" alert.
    advance(31000);
    ASSERT_TRUE(alert());
    failTransport();
    // The transport failure concerns the same request, so it must not be kept as a second alert
    // behind the one shown.
    EXPECT_FALSE(stageMediator()->waitingAgain().is_object());
    tapAlert("ok_btn");
    // One tap settles both failures and sends the request once more.
    EXPECT_EQ(alert(), nullptr) << "no second \"again\" alert after the resend";
    ASSERT_TRUE(pending());
    EXPECT_EQ(task(), "levy");
}

TEST_F(StageServices, TheQuitQuestionOverAnAgainAlertLeavesAWayToResend) {
    start();
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    connection->sendServerCommand(Json{{"option", "city"}, {"task", "getCityInfo"}},
                                  {.proxyName = "CityInfoProxy", .handlerName = "getCityInfoHandler"});
    const std::string ssn = param("ssn");
    advance(31000);
    ASSERT_TRUE(alert());
    ASSERT_TRUE(alert()->isAgain());
    EXPECT_EQ(stageMediator()->overlayClass(), "loading");

    // The quit question is an ordinary alert and may replace the "again" alert, which must then be
    // kept waiting and not be lost.
    rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
    EXPECT_EQ(alert()->tag(), "extBackKeyDown");
    // Declining the question brings the resend alert back. Without it the player would be stuck
    // under the loading overlay.
    tapAlert("close_btn");
    ASSERT_TRUE(alert()) << "the overlay is still up: the resend must stay reachable";
    EXPECT_TRUE(alert()->isAgain());

    tapAlert("ok_btn");
    EXPECT_EQ(param("ssn"), ssn) << "the failed request goes out again under its number";
    // The reply to the resent request ends the whole episode: overlay gone, no alert shown and
    // none waiting.
    reply({{"status", 0}});
    EXPECT_EQ(stageMediator()->overlayClass(), "");
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(StageServices, AReplyMeanwhileDropsTheWaitingAgainAlert) {
    start();
    raise({{"type", 2}, {"msg", "quit?"}, {"tag", "extBackKeyDown"}, {"top", 1}});
    raise({{"type", 1}, {"msg", "timeout"}, {"tag", "again"}, {"top", 1}});
    // Hiding the overlay means that an answer has come, so the alert waiting behind the question
    // has lost its reason.
    send(GameFacade::HIDE_LOADING);
    tapAlert("close_btn");
    EXPECT_EQ(alert(), nullptr);
}

namespace {

// A commanding proxy whose handler "onReply" counts the replies it gets.
class CountingCommand : public mvc::Proxy {
  public:
    CountingCommand() : mvc::Proxy("CountingCommand") {
        // The name has to match the handlerName that sendTask() passes, otherwise no reply would
        // be counted.
        registerHandler("onReply", [this](const Json&) { ++replies; });
    }
    int replies = 0;
};

// SetUp() already calls start(), so the tests on this fixture begin with their first request.
class StageResend : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        start();
        command = std::make_shared<CountingCommand>();
        facade().registerProxy(command);
        connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    }
    void TearDown() override {
        // The fixture's own references go first, so that they do not keep the proxies alive
        // through the base class's tear-down.
        command.reset();
        connection.reset();
        StageFixture::TearDown();
    }
    // Replies to any task sent here end in the same onReply, so the count tells how many came, not
    // which. A silent poll is a request with noLoading set.
    void sendTask(const std::string& task, bool noLoading = false) {
        connection->sendServerCommand(
            Json{{"option", "test"}, {"task", task}},
            {.proxyName = "CountingCommand", .handlerName = "onReply", .noLoading = noLoading});
        settle();
    }
    std::shared_ptr<CountingCommand> command;
    std::shared_ptr<ServerConnectProxy> connection;
};

} // namespace

TEST_F(StageResend, AForgottenAgainAlertLeavesNoResendBehind) {
    sendTask("buy");
    failTransport();
    ASSERT_TRUE(alert() && alert()->isAgain());
    raise({{"type", 1}, {"msg", "notice"}, {"top", 1}}); // the buy's alert waits behind it
    sendTask("levy");
    reply({{"status", 0}}); // a reply meanwhile: the waiting alert is forgotten
    // Forgetting the alert has to forget its request as well; the rest of the test shows that
    // "buy" is not still stored somewhere.
    EXPECT_FALSE(stageMediator()->waitingAgain().is_object());

    sendTask("ltjl", true); // a silent poll fails
    failTransport();
    // The poll failed while the notice was up, so its own "again" alert waited and appears now.
    tapAlert("ok_btn"); // the notice
    ASSERT_TRUE(alert() && alert()->isAgain());
    tapAlert("ok_btn");
    EXPECT_EQ(task(), "ltjl") << "the forgotten purchase must not go out again";
    // The count runs over all requests made so far: "buy" went out once, at the start, and never
    // again.
    EXPECT_EQ(std::count_if(http().requests().begin(), http().requests().end(),
                            [](const auto& r) { return r.param("task") == "buy"; }),
              1);
}

TEST_F(StageResend, AFailingSilentPollNeverTakesThePlaceOfTheWaitingCommand) {
    sendTask("buy");
    failTransport();
    ASSERT_TRUE(alert() && alert()->isAgain());
    raise({{"type", 1}, {"msg", "notice"}, {"top", 1}}); // the buy's alert waits behind it
    sendTask("ltjl", true);                              // a silent poll fails meanwhile
    failTransport();
    // The place is still taken after the poll has failed; the next taps show by whom.
    EXPECT_TRUE(stageMediator()->waitingAgain().is_object());
    tapAlert("ok_btn"); // the notice
    ASSERT_TRUE(alert() && alert()->isAgain());
    tapAlert("ok_btn");
    // Had the poll taken the place, this task would be "ltjl" and the purchase would be lost
    // without a word.
    EXPECT_EQ(task(), "buy") << "the purchase the player asked for goes out again";
    reply({{"status", 0}});
    // The failed poll and the first try reached no handler, so the only reply counted is the one
    // to the resent "buy".
    EXPECT_EQ(command->replies, 1);
}

TEST_F(StageResend, ALateReplyTakesItsTimeOutAlertAway) {
    sendTask("levy");
    advance(31000);
    ASSERT_TRUE(alert() && alert()->isAgain());
    // The request stays open after its time-out, so a late reply is still delivered to its
    // handler.
    reply({{"status", 0}});
    EXPECT_EQ(command->replies, 1);
    EXPECT_EQ(alert(), nullptr) << "the screen the reply advanced to is not covered";
    EXPECT_EQ(layer("e"), Names{});

    // The same while the time-out alert waits behind another one.
    sendTask("levy");
    advance(31000);
    raise({{"type", 1}, {"msg", "notice"}, {"top", 1}});
    reply({{"status", 0}});
    // Only the notice is left to answer. If the time-out alert were still waiting, this tap would
    // bring it up.
    tapAlert("ok_btn");
    EXPECT_EQ(alert(), nullptr);
    // The count includes the first half of the test: one late reply there and one here.
    EXPECT_EQ(command->replies, 2);
    EXPECT_EQ(pending(), nullptr) << "nothing was sent again";
}

TEST_F(StageResend, ALateReplyLeavesTheAlertOfAnotherRequest) {
    sendTask("levy");
    advance(31000); // the levy's time-out alert...
    sendTask("ltjl", true);
    // The poll is the latest request, and its id is noted so that the answer goes to it and not to
    // the levy, which is open too.
    const uint64_t poll = http().last()->id;
    http().answer(poll, rt::FakeHttpReply::text(R"({"rsn":1,"status":0})"));
    settle();
    EXPECT_TRUE(alert() && alert()->isAgain()) << "...stays over a poll's reply";
}

TEST_F(StageServices, ASecondToastRestartsTheTween) {
    start();
    send(GameFacade::CAOZUO_OK, std::string("first"));
    auto first = stageMediator()->toastClip();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), root.get());
    // The last child of the root is drawn over its siblings, the layers included.
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), first) << "above every layer";
    // The toast covers part of the screen, so it has to let taps through to what lies beneath.
    EXPECT_FALSE(first->mouseEnabled());
    EXPECT_FALSE(first->mouseChildren());
    EXPECT_DOUBLE_EQ(first->y(), 230);
    EXPECT_DOUBLE_EQ(first->alpha(), 0.7);

    // This is half of the 1.2 seconds. The way is 50, from 230 to 180, and a linear tween would
    // stand at 205; easeInSine has gone 1 - cos(45°), about 0.29 of it, to roughly 215.
    advance(600);
    // "easeInSine" starts slowly: half-way it has gone less than half the way.
    EXPECT_LT(first->y(), 230);
    EXPECT_GT(first->y(), 205);

    // The body may be a number as well as a string; it is shown as text, in the shadow field too.
    send(GameFacade::CAOZUO_OK, 12);
    auto second = stageMediator()->toastClip();
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(stageMediator()->toastText(), "12");
    EXPECT_EQ(second->child<rt::TextField>("txt_shadow")->text(), "12");
    EXPECT_DOUBLE_EQ(second->y(), 230);
    // The first tween would have ended 600 ms after the second toast came, so at 1000 ms this
    // shows that its end does not take the new toast away.
    advance(1000);
    EXPECT_EQ(second->parent(), root.get()) << "the second runs its own 1.2 seconds";
    // In all 1300 ms have now passed for the second toast, more than its 1200.
    advance(300);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(stageMediator()->toastClip(), nullptr);
    EXPECT_DOUBLE_EQ(second->y(), 180);
    EXPECT_DOUBLE_EQ(second->alpha(), 1);
}

TEST_F(StageServices, RemoveAllTweenTakesTheToastAway) {
    start();
    send(GameFacade::CAOZUO_OK, std::string("x"));
    auto toast = stageMediator()->toastClip();
    // With the tween killed, its end no longer comes to remove the toast, so the notification has
    // to do it.
    rt::Tween::killAll();
    send(GameFacade::REMOVE_ALL_TWEEN);
    EXPECT_EQ(toast->parent(), nullptr);
    EXPECT_EQ(stageMediator()->toastText(), "");
}

TEST_F(StageServices, ShortagePrompts) {
    start();
    struct Case {
        // The note is a pointer to the facade's own constant, so the row names the notification
        // without copying it.
        const std::string* note;
        Json need;
        // Army food chooses between the two YP_BZ prompts: with 0 the plain "ypbz" question comes,
        // with 1 the offer tagged "duihuan".
        uint32_t food;
        int type;
        std::string msg;
        Json tag;
    };
    const std::vector<Case> cases{
        {&GameFacade::YB_BZ, 30, 4, 2, StageMediatorLang::czts("30", "5"), "chongYuanBao"},
        {&GameFacade::YP_BZ, 40, 0, 2, StageMediatorLang::ypbz, "ypbz"},
        {&GameFacade::YP_BZ, 40, 1, 2, StageMediatorLang::ypts("40", "7"), "duihuan"},
        {&GameFacade::TQ_BZ, "120", 4, 1, StageMediatorLang::tqts("120", "9"), nullptr},
    };
    // Three different holdings, so that a prompt which read the wrong one would show the wrong
    // number.
    user()->yb = 5;
    user()->yl = 7;
    user()->tq = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.note + " " + c.need.dump());
        user()->setJunliang(c.food);
        // The need arrives as a number in some rows and as a string in another, and both must read
        // the same in the message.
        send(*c.note, c.need);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->type(), c.type);
        EXPECT_EQ(alert()->msg(), c.msg);
        // The last prompt is a notice without a tag, so its expected tag is null and not an empty
        // string.
        EXPECT_EQ(alert()->tag(), c.tag);
        EXPECT_EQ(alert()->layer(), "a");
    }
    // The rows compare the message with the same function that builds it, so this literal is what
    // fixes the wording and the order of need and holding.
    EXPECT_EQ(StageMediatorLang::czts("30", "5"), "您需要消耗30元宝，目前您有5元宝，请先充值？");
}

TEST_F(StageServices, ArmyFoodRegeneration) {
    start();
    game()->jlhf = 5; // 300 seconds a unit
    // The period is worked out when the login is handed over, so jlhf has to be set before this.
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ASSERT_EQ(stageMediator()->foodPeriod(), 300u);
    struct Case {
        const char* what;
        // count is the seconds already gathered before the tick and tick the seconds it brings;
        // the two After fields are the state it must leave.
        uint32_t food, cap, count, tick;
        uint32_t foodAfter, countAfter;
        const char* toast;
    };
    // With a period of 300: 290 + 20 = 310 gives one unit and the 10 left over are dropped; 900
    // gives three. At 99 of 100 the same 900 gives one, and the toast names what was really added.
    // 100 + 50 = 150 gives nothing and is kept.
    const std::vector<Case> cases{
        {"a unit, the rest of the period lost", 90, 100, 290, 20, 91, 0, "军粮+1"},
        {"several periods at once", 10, 100, 0, 900, 13, 0, "军粮+3"},
        {"no more than the cap", 99, 100, 900, 1, 100, 0, "军粮+1"},
        {"at the cap nothing is stored up", 100, 100, 500, 1, 100, 0, ""},
        {"above the cap", 120, 100, 10, 1, 120, 0, ""},
        {"less than a period keeps counting", 10, 100, 100, 50, 10, 150, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This takes away the toast of the row before, whose text would otherwise be read again in
        // a row that expects none.
        send(GameFacade::REMOVE_ALL_TWEEN);
        user()->jlsx = c.cap;
        user()->setJunliang(c.food);
        // The count is set after the food, because setting the food resets it to 0, as the end of
        // this test shows.
        StageMediator::timeSpace = c.count;
        const uint32_t clock = game()->srvsj;
        auto log = listen({StageMediator::ADD_RESOURCE, GameFacade::CAOZUO_OK});
        send(GameFacade::SECOND_TIMER, Json(c.tick));
        EXPECT_EQ(user()->junliang(), c.foodAfter);
        EXPECT_EQ(StageMediator::timeSpace, c.countAfter);
        // The server clock moves on by the full tick in each row, whether or not any food is
        // gained.
        EXPECT_EQ(game()->srvsj, clock + c.tick);
        EXPECT_EQ(stageMediator()->toastText(), c.toast);
        // The resource notification comes before the toast, and a tick without gain sends neither.
        EXPECT_EQ(log->names(),
                  *c.toast ? (Names{StageMediator::ADD_RESOURCE, GameFacade::CAOZUO_OK}) : Names{});
        // A new listener is registered in each pass, so the old one has to go first.
        facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(log));
    }
    // Any setting of the food (a reply's `jl`) starts the count again.
    StageMediator::timeSpace = 150;
    user()->setJunliang(40);
    EXPECT_EQ(StageMediator::timeSpace, 0u);
}

TEST_F(StageServices, WithoutAPeriodArmyFoodDoesNotRegenerate) {
    start();
    user()->jlsx = 100;
    user()->setJunliang(10);
    // At 300 seconds a unit this tick would bring 333 units, so any regeneration would show at
    // once.
    send(GameFacade::SECOND_TIMER, Json(100000)); // before the login is handed over
    EXPECT_EQ(user()->junliang(), 10u);
    // The clock runs even without a period; only the food stands still.
    EXPECT_EQ(game()->srvsj, 100000u);
    game()->jlhf = 0;
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    // A jlhf of 0 must count as no regeneration even after the login, not as a period of no
    // length.
    send(GameFacade::SECOND_TIMER, Json(100000));
    EXPECT_EQ(user()->junliang(), 10u);
    EXPECT_EQ(stageMediator()->toastText(), "");
}

TEST_F(StageServices, RoleUpgradeOpensTheBuildingOfItsLevel) {
    start();
    // The proxy may or may not be there after start(), and a second registration is avoided by
    // asking first.
    if (!facade().hasProxy(CityInfoProxy::NAME)) facade().registerProxy(std::make_shared<CityInfoProxy>());
    auto city = facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
    struct Case {
        uint32_t level;
        int opened; // building id, -1 none
    };
    int shown = 0;
    // The level is not the building id: level 5 opens building 2. Levels 4 and 6 open nothing but
    // still show the pop-up.
    for (const Case& c : {Case{3, 3}, Case{5, 2}, Case{4, -1}, Case{6, -1}}) {
        SCOPED_TRACE(c.level);
        // All six buildings are locked again in each pass, so one opened by an earlier level
        // cannot pass for this one's.
        city->binfo = Json::array();
        for (int i = 0; i < 6; ++i)
            city->binfo.push_back({{"jzid", i}, {"jzdj", "锁"}});
        // Any value but 0 will do here; it makes the reset visible, which is expected also for
        // levels that open no building.
        city->getCityInfoTimeInterval = 12345;
        user()->level = c.level;
        send(GameFacade::ROLE_UPGRADE);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(city->binfo[i]["jzdj"], i == c.opened ? Json(1) : Json("锁")) << "building " << i;
        EXPECT_EQ(city->getCityInfoTimeInterval, 0);
        ++shown;
        EXPECT_EQ(TestPopUp::registered()["RoleLevelUpInfoMediator"], shown);
        // Removals stay one behind registrations, so exactly one pop-up is alive after each
        // level-up.
        EXPECT_EQ(TestPopUp::removed()["RoleLevelUpInfoMediator"], shown - 1)
            << "the earlier pop-up goes first";
    }
}

TEST_F(StageServices, QuestCompletionEmptiesTheQuestLayerFirst) {
    start();
    // A clip left on the quest layer without a mediator of its own, which only emptying the layer
    // can remove.
    auto leftover = std::make_shared<rt::MovieClip>();
    leftover->setName("renwu");
    game()->rwMc->addChild(leftover);
    send(RenwuProxy::RECEIVE_RENWU, true);
    EXPECT_TRUE(layer("rw").empty());
    auto popUp = facade().retrieveMediatorAs<TestPopUp>("RenwuWanChengMediator");
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->view(), game()->rwMc);
    // The body of the notification is handed on as "flag", while the page is 0.
    EXPECT_EQ(popUp->params, (Json{{"page", 0}, {"flag", true}}));
}

TEST_F(StageServices, ExchangeToastOnlyForOne) {
    start();
    // The 0 goes first, because a toast raised by the 1 would still be up and hide a wrong
    // reaction.
    send(ReceiveServerEvent::RECEIVE_EXCHANGE, 0);
    EXPECT_EQ(stageMediator()->toastText(), "");
    send(ReceiveServerEvent::RECEIVE_EXCHANGE, 1);
    EXPECT_EQ(stageMediator()->toastText(), StageMediatorLang::dhcg);
}

TEST_F(StageServices, ExitSendsTheLogoutCommand) {
    start();
    send(GameFacade::EXIT);
    ASSERT_TRUE(pending());
    EXPECT_EQ(param("option"), "role");
    EXPECT_EQ(task(), "logout");
    EXPECT_EQ(stageMediator()->overlayClass(), "loading");
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    // The connection keeps where the reply is to go, so these two show that the logout ends in the
    // login proxy's "quit".
    EXPECT_EQ(connection->cProxyName, "LoginProxy");
    EXPECT_EQ(connection->cHandlerName, "quit");
}

TEST_F(StageServices, TheBackKeyAsksOnTheTopmostLayer) {
    start();
    raise({{"type", 1}, {"msg", "earlier"}});
    rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->type(), 2);
    EXPECT_EQ(alert()->msg(), StageMediatorLang::tcts);
    EXPECT_EQ(alert()->tag(), "extBackKeyDown");
    EXPECT_EQ(alert()->layer(), "e");
    EXPECT_TRUE(layer("a").empty()) << "it replaces the alert shown";
    // A second press while the question is open must replace it and not pile up another one in
    // "e".
    rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
    EXPECT_EQ(layer("e"), Names{"alert"}) << "and an earlier quit question";

    tapAlert("close_btn");
    EXPECT_EQ(alert(), nullptr);
    // Closing only takes the question away; the launcher is told to quit on "ok_btn" alone.
    EXPECT_EQ(std::count(toLauncher.begin(), toLauncher.end(), "extQuit"), 0);

    rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
    // The timer is started here so that the check below can see that quitting stops it.
    game()->startTimer();
    tapAlert("ok_btn");
    EXPECT_EQ(toLauncher.back(), "extQuit");
    EXPECT_FALSE(game()->timerRunning());
}

TEST_F(StageServices, UpdateAndNewVersionNotices) {
    start();
    rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_UPDATE_SUCCEEDED));
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->type(), 1);
    EXPECT_EQ(alert()->msg(), StageMediatorLang::gxwb);
    // Without a tag, closing the notice has nothing to act on and just removes it.
    EXPECT_TRUE(alert()->tag().is_null());
    tapAlert("ok_btn");
    EXPECT_EQ(alert(), nullptr);

    // The alert is raised by hand, which shows that its tag alone makes the tap tell the launcher.
    raise({{"type", 1}, {"msg", "new"}, {"tag", "extNewVersionFound"}});
    tapAlert("ok_btn");
    EXPECT_EQ(toLauncher.back(), "extNewVersionFound");
}

TEST_F(StageServices, RequestsToTheLauncher) {
    start();
    // The payment order is made from these two, so they are set before the request goes out.
    user()->userid = "77";
    user()->playerId = 9;
    send(GameFacade::SDK_PAY);
    EXPECT_EQ(toLauncher.back(), "sdkPay");
    EXPECT_EQ(toLauncherLevels.back(), zantor_main::paymentOrder("77", 9));

    send(GameFacade::GO_QV_CENTER);
    // The last request is still the payment, as this one is dropped while hascenter is not set.
    EXPECT_NE(toLauncher.back(), "sdkUserCenter") << "the channel has no user centre";
    zantor_main::hascenter = true;
    send(GameFacade::GO_QV_CENTER);
    EXPECT_EQ(toLauncher.back(), "sdkUserCenter");

    send(GameFacade::BACK_TO_LOGIN);
    EXPECT_EQ(toLauncher.back(), "sdkBackToLogin");
}

class StageLinks : public StageFixture {
  protected:
    // A tap on character i of the announcement's text.
    void tapChar(int i, double dy = 0) {
        // The point lies 1 to the right of the character's left edge and 2 below the gutter, so it
        // falls inside the first line and not on a border. A dy of 200 moves it out of a short
        // text.
        auto txt = alert()->messageField();
        const double x = txt->charX(static_cast<size_t>(i)) + 1;
        const double y = rt::TextField::kGutter + 2 + dy;
        const auto at = txt->localToGlobal({x, y});
        // The event carries stage coordinates but is sent straight to the field, so nothing lying
        // over the text can catch it.
        rt::MouseEvent click(rt::ev::CLICK, at.x, at.y);
        txt->dispatch(click);
        settle();
    }
};

TEST_F(StageLinks, WebTargetsOpenThePageApplicationNamesAreSent) {
    start();
    auto log = listen({"MY_NOTE", GameFacade::CAOZUO_OK});
    // An entry is a target, a first and a last character, and both ends belong to it: character 2
    // is in 0 to 2 and in 2 to 4.
    const Json links =
        Json::array({Json::array({"http://news.test/a", 0, 2}), Json::array({GameFacade::CAOZUO_OK, 2, 4}),
                     Json::array({"b t l", 6, 7})});
    raise({{"type", 1}, {"msg", "abc<b>def</b>gh"}, {"tag", "gg"}, {"links", links}, {"top", 1}});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->layer(), "a") << "an announcement never goes on top";
    // The ranges count characters of the text without its tags: "def" is 3 to 5 whatever the
    // markup around it.
    EXPECT_EQ(alert()->messageField()->text(), "abcdefgh");

    tapChar(1);
    EXPECT_EQ(opened, Names{"http://news.test/a"});
    EXPECT_FALSE(log->heard(GameFacade::CAOZUO_OK));

    // Both entries act, not just the first: the page opens a second time and the note is sent with
    // its whole entry as the body.
    tapChar(2); // both ranges hold it, in list order
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(log->log.size(), 1u);
    EXPECT_EQ(log->log[0].body, links[1]);

    // Character 5 lies in the gap between 4 and 6.
    tapChar(5);      // no entry holds it
    tapChar(1, 200); // below the text
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(log->log.size(), 1u);

    tapChar(7);
    EXPECT_EQ(toLauncher.back(), "sdkBackToLogin") << "\"b t l\" returns to the login";
}

TEST_F(StageLinks, AServerTextRaisesNothingButTheGamesOwnNames) {
    start();
    // The flag tells whether a tap may open a page. In no row may the target be sent as a
    // notification, which is why all of them are listened for.
    const std::vector<std::pair<std::string, bool>> targets{
        {"https://news.test/b", true}, // a page, as over http
        {"ftp://files.test/x", false}, // no page of any other kind
        {"file:///etc/passwd", false},
        {GameFacade::STARTUP, false},                    // start-up never runs again
        {ReceiveServerEvent::RECEIVE_UNIT_LOGIN, false}, // no reply is faked
        {ReceiveServerEvent::RECEIVE_AD_LOGIN, false},
        {"MY_NOTE", false}, // nothing unknown
    };
    std::vector<std::string> names;
    for (const auto& [target, page] : targets)
        names.push_back(target);
    auto log = listen(names);
    // Taken before the first tap, since a start-up or login that ran again would change the
    // screens.
    const auto screensBefore = layer("r");
    for (const auto& [target, page] : targets) {
        SCOPED_TRACE(target);
        raise({{"type", 1}, {"msg", "abc"}, {"tag", "gg"}, {"links", {{target, 0, 2}}}});
        // The list is emptied in each pass, so a page opened by an earlier target cannot answer
        // for this one.
        opened.clear();
        tapChar(1);
        EXPECT_EQ(opened, page ? Names{target} : Names{});
        tapAlert("ok_btn");
    }
    // The text after << is evaluated only when the check fails, and then the log has an entry for
    // front() to return.
    EXPECT_TRUE(log->log.empty()) << log->log.front().name;
    EXPECT_EQ(layer("r"), screensBefore) << "no second login screen";
    EXPECT_EQ(stack(), Names{"AdLoginMediator"});
}
