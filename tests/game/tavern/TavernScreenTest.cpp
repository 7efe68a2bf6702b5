// The tavern screen: drawn at the first fetch and not before, its rows and free
// places, the prosperity bar held back by the owner's level, the prosperity of the
// tavern on view, the statics put back at removal, and the controls the guide
// points at.
#include "event/ReceiveServerEvent.h"
#include "game/tavern/TavernSteps.h"
#include "lang/view/JiangLingJiuGuanMediatorLang.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "view/JiuGuanGuiZeMediator.h"
#include "view/RefreshWJMediator.h"

using rt::Json;
using Names = std::vector<std::string>;
using L = JiangLingJiuGuanMediatorLang;

namespace {

// Adds nothing to TavernSteps but a suite name. Replies are given by hand, so a test can look at
// the stage between a request and its answer.
class TavernScreen : public TavernSteps {};

TEST_F(TavernScreen, DrawsAtTheFirstFetchWithItsRowsAndFreePlaces) {
    openHome();
    stock();
    // Cleared first, so that the 1 read below can only come from opening the tavern.
    guide->setStatus(12, false);
    // The taps are written out because enterOwn() answers at once, and this test has to look at
    // the stage before the reply.
    tap(at("btnZM"));
    tap(at("btnZMm.btnZM"));
    ASSERT_TRUE(tavern());
    EXPECT_FALSE(tavern()->built());
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the home city stays until the list comes";
    EXPECT_EQ(guide->getStatus(12), 1);
    EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 12);

    // Two generals for three rows leave the last row hidden, hence "xx.". The talent 24 falls in
    // 21 to 25, which is blue, and hf 3000 is the price shown in txt_tq.
    reply(offer(Json::array({hirable(7, 24, {{"xm", "徐宁"}, {"zy", 3}, {"hf", 3000}}), hirable(8, 12)})));
    EXPECT_EQ(layer("r"), Names{"jiuGuanMc"});
    EXPECT_EQ(stack().back(), JiangLingJiuGuanMediator::NAME);
    EXPECT_EQ(rows(), "xx.");
    EXPECT_FALSE(shown(jg("mc_noGen")));
    EXPECT_FALSE(shown(jg("txt_time_bht")));
    EXPECT_EQ(frameOf(jg("row_0.mc_bg")), 1);
    EXPECT_EQ(textOf(jg("row_0.mc_tx.nameTxt")), "徐宁");
    EXPECT_EQ(frameOf(jg("row_0.mc_tx.bgMc")), 4) << "blue";
    EXPECT_EQ(frameOf(jg("row_0.mc_zy")), 3);
    // The four values differ in hirable(), so a figure drawn into the wrong field would show.
    EXPECT_EQ(textOf(jg("row_0.txt_gj")), "100");
    EXPECT_EQ(textOf(jg("row_0.txt_mj")), "70");
    EXPECT_EQ(textOf(jg("row_0.txt_fy")), "90");
    EXPECT_EQ(textOf(jg("row_0.txt_tl")), "80");
    EXPECT_EQ(textOf(jg("row_0.txt_tq")), "3000");
    // 8 places less the 2 generals set by stock().
    EXPECT_EQ(textOf(jg("txt_sl")), "6");
    EXPECT_TRUE(tappable(jg("row_1.btn_zm")));
    EXPECT_TRUE(tappable(jg("btn_sx")));
    EXPECT_TRUE(tappable(jg("btnInfo")));
    EXPECT_TRUE(tappable(jg("btn_fh")));
    // Shown: the clip ready, then drawn.
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), 2u);
}

TEST_F(TavernScreen, TheProsperityBarShowsTheStageTheOwnersLevelAllows) {
    struct Case {
        int32_t owner;
        // Kept as Json so that a case can send a text or a number beyond int32 as well as a plain
        // one.
        Json frd;
        int frame;
        double fill;
        std::string digits;
        const std::string* hint;
    };
    // The stages end at 200, 1000, 5000 and 10000, and a value equal to a top still belongs to
    // that stage. The fill is the share of the stage covered: 201 gives (201 - 200) / (1000 - 200)
    // = 1/800, and 8000 at level 35 gives 3000 / 5000 = 0.6. Owners at 19 stop at stage 2 and
    // those at 20 and 30 at stage 3, with a full bar, the true value and a hint once the value
    // passes that top. Numbers beyond int32 are drawn as its limit.
    const Case cases[] = {
        {12, 200, 1, 1, "200/200", nullptr},
        {12, 201, 2, 1.0 / 800, "201/1000", nullptr},
        {19, 3000, 2, 1, "3000/1000", &L::jzj},
        {30, 8000, 3, 1, "8000/5000", &L::jcj},
        {19, 8000, 2, 1, "8000/1000", &L::jzj},
        {35, 8000, 4, 0.6, "8000/10000", nullptr},
        {35, 0, 1, 0, "0/200", nullptr},
        {35, 1000, 2, 1, "1000/1000", nullptr},
        {20, 5000, 3, 1, "5000/5000", nullptr},
        {35, 10000, 4, 1, "10000/10000", nullptr},
        {35, "4294967295", 4, 1, "2147483647/10000", nullptr},
        {35, -2147483648.0, 1, 0, "-2147483648/200", nullptr},
        {35, 1e300, 4, 1, "2147483647/10000", nullptr},
    };
    openOwn(offer(three(), {{"nextUpdate", 1}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frd.dump() + " at owner level " + std::to_string(c.owner));
        // Each redraw comes with the automatic fetch at the countdown's end.
        JiangLingJiuGuanMediator::tulv = c.owner;
        passSeconds(1);
        ASSERT_EQ(task(), "getHireGeneralInfo");
        // nextUpdate has to be 1 in every reply: offer() defaults to 3600, and then the next
        // case's single second would bring no fetch.
        reply(offer(three(), {{"nextUpdate", 1}, {"frd", c.frd}}));
        EXPECT_EQ(frameOf(jg("bar_mc")), c.frame);
        EXPECT_DOUBLE_EQ(barFill(), c.fill);
        EXPECT_EQ(prosperityDigits(), c.digits);
        EXPECT_EQ(textOf(jg("tip")), c.hint ? *c.hint : "");
        // Replaced, not added.
        auto* clip = dynamic_cast<rt::DisplayObjectContainer*>(need("r.jiuGuanMc"));
        // A lookup by name could be content with one row while older ones pile up beneath it, so
        // the children are counted.
        size_t rowsOfDigits = 0;
        for (const auto& child : clip->children())
            rowsOfDigits += child->name() == "mc_frd";
        EXPECT_EQ(rowsOfDigits, 1u);
    }
}

// The model keeps only a prosperity that is not 0; the screen draws the one of its
// own latest reply, falling back to the model's for a reply without it.
TEST_F(TavernScreen, TheOwnTavernAtZeroAfterAVisitShowsItsOwnProsperity) {
    openOther(offer(three(), {{"frd", 3000}}), 30);
    EXPECT_EQ(prosperityDigits(), "3000/5000");
    EXPECT_EQ(user->frd, 3000);
    leave();
    // leave() went back only to the visited city; this second step reaches the home city, whose
    // building opens the own tavern.
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    answerReload();
    ASSERT_EQ(stack().back(), "UserMapMediator");

    enterOwn(offer(three(), {{"frd", 0}}));
    EXPECT_EQ(user->frd, 3000) << "the model's rule stays";
    EXPECT_EQ(prosperityDigits(), "0/200");
    EXPECT_EQ(frameOf(jg("bar_mc")), 1);
    EXPECT_EQ(textOf(jg("tip")), "");

    Json without = offer(three(), {{"nextUpdate", 1}});
    // offer() puts in frd 100 by default, so it is erased to get a reply without the field.
    without.erase("frd");
    // The reply before this one kept the default nextUpdate of 3600, so the automatic fetch comes
    // after that many seconds.
    passSeconds(3600);
    ASSERT_EQ(task(), "getHireGeneralInfo");
    reply(without);
    EXPECT_EQ(prosperityDigits(), "3000/1000") << "the model's, held back at owner level 12";
}

TEST_F(TavernScreen, TheEmptyNoticeAndTheRefreshButtonByWhoseTavernItIs) {
    openOwn(offer(Json::array()));
    EXPECT_EQ(rows(), "...");
    EXPECT_TRUE(shown(jg("mc_noGen")));
    EXPECT_EQ(textOf(jg("mc_noGen.txt_info")), L::xsx);
    EXPECT_EQ(L::xsx, "暂无可招募将，点击\"刷新\"按钮可立即刷新武将列表!");
    EXPECT_TRUE(shown(jg("btn_sx")));
    leave();

    // An owner id in the statics is enough to make it another player's tavern: the notice changes
    // along with the missing refresh button that the own text points to.
    push(600123, 20, offer(Json::array()));
    EXPECT_TRUE(shown(jg("mc_noGen")));
    EXPECT_EQ(textOf(jg("mc_noGen.txt_info")), L::wwj);
    EXPECT_FALSE(shown(jg("btn_sx")));
}

// A leftover tuid would make the next own tavern ask for the other player's list. enterOwn() at
// the end checks this on the request itself, which must carry neither tuid nor gx.
TEST_F(TavernScreen, RemovalPutsTheStaticsBackSoTheOwnTavernSendsNoTuid) {
    openOther();
    EXPECT_EQ(JiangLingJiuGuanMediator::tuid, 600123);
    EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 20);
    leave();
    ASSERT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_FALSE(tavern());
    EXPECT_EQ(JiangLingJiuGuanMediator::tuid, 0);
    EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 0);
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    answerReload();
    ASSERT_EQ(stack().back(), "UserMapMediator");

    // Pushed straight from the home city this time, so going back must lead there, and with gx 2
    // to see that tugx is reset too.
    push(600123, 20, offer(three()), 2);
    leave();
    ASSERT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(JiangLingJiuGuanMediator::tuid, 0);
    EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 0);
    EXPECT_EQ(JiangLingJiuGuanMediator::tugx, 0);
    // The home building sets only the level and relies on the rest being 0.
    enterOwn();
    EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 12);
}

TEST_F(TavernScreen, TheGuidesControlsResolveAndTheirTapsNameThem) {
    openOwn();
    std::vector<rt::DisplayObject*> pressedControls;
    auto log = listen({GameFacade::ON_PRESS}, "ControlLog");
    log->onHear = [&](const mvc::Notification& n) { pressedControls.push_back(n.object().get()); };

    rt::DisplayObject* refresh = need("r.jiuGuanMc.btn_sx");
    tap("r.jiuGuanMc.btn_sx");
    ASSERT_EQ(pressedControls.size(), 1u);
    EXPECT_EQ(pressedControls[0], refresh);
    ASSERT_TRUE(facade().hasMediator(RefreshWJMediator::NAME));
    EXPECT_EQ(layer("p"), Names{"refreshJL"});

    // Looked up before the tap, because the tap takes the refresh panel away. Afterwards the
    // pointer is only compared, never followed.
    rt::DisplayObject* notes = need("p.refreshJL.yp_btn");
    EXPECT_TRUE(tappable("p.refreshJL.yp_btn"));
    tap("p.refreshJL.yp_btn");
    ASSERT_EQ(pressedControls.size(), 2u);
    EXPECT_EQ(pressedControls[1], notes);
    EXPECT_FALSE(facade().hasMediator(RefreshWJMediator::NAME));
    EXPECT_EQ(task(), "quickUpdateHireGeneral");
}

TEST_F(TavernScreen, TheRulesOpenOnceAndTheirButtonClosesThemBeforeItsPress) {
    openOwn();
    tap(jg("btnInfo"));
    auto rules = facade().retrieveMediator(JiuGuanGuiZeMediator::NAME);
    ASSERT_TRUE(rules);
    EXPECT_EQ(layer("p"), Names{"JGGuiZeUI"});
    // A second tap while they are open registers nothing new.
    click(jg("btnInfo"));
    // The same mediator as before the second click, so it was neither replaced nor registered
    // again.
    EXPECT_EQ(facade().retrieveMediator(JiuGuanGuiZeMediator::NAME), rules);
    EXPECT_EQ(layer("p"), Names{"JGGuiZeUI"});

    bool goneFirst = false;
    auto log = listen({GameFacade::ON_PRESS}, "RulesPressLog");
    log->onHear = [&](const mvc::Notification& n) {
        // Noted while the press is being heard: after the tap both things have happened and their
        // order can no longer be told. The press must also carry no body, unlike those of the
        // refresh controls above, which name their button.
        goneFirst = !facade().hasMediator(JiuGuanGuiZeMediator::NAME) && !n.hasBody();
    };
    tap("p.JGGuiZeUI.btnOk");
    EXPECT_TRUE(goneFirst);
    EXPECT_TRUE(layer("p").empty());
}

} // namespace
