// The treasure hunt over the home city: the board at each level, the checks and
// moves of a dig on the virtual clock, the dig's replies and results by level and
// card found, cashing out, and when the hunt's state is asked for again.
#include "game/home/HomeSteps.h"
#include "model/BackageProxy.h"
#include "ui/roll/SBoxItem.h"
#include "view/TanbaoMediator.h"

namespace {

using rt::Json;

// Builds the answer to tbxx. The level picks the lit gun clip and the hoes fill gczsTxt, so
// state(2, 0) draws gun2 on frame 2 and a hoe text of 0. The cheap digs are not part of it;
// openHunt sets those on the user record.
Json state(int level, int hoes = 6) {
    return {{"status", 0}, {"gczs", hoes}, {"gk", level}};
}

// Drives the hunt by taps, replies and the virtual clock. openHunt may run many times in one test,
// as the table loops do, because entered_ tells it whether the city has to be built or only
// returned to.
class TreasureHunt : public HomeSteps {
  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        // The buy button and the no-hoe alert both lead to the shop, so its name has to be
        // registered before either is tapped. The tests only look for it on the stack.
        standIn("StoreMediator");
    }
    // From the home city (the first time: built), the hunt with the state given.
    void openHunt(const Json& answer = state(1), int cheapDigs = 2) {
        // Later visits leave through the back button, which clears inTanbao. Without that the next
        // visit would draw at once and the tbxx check below would fail.
        if (entered_)
            toHome();
        else
            openHome();
        entered_ = true;
        bag = facade().retrieve<BackageProxy>();
        // The bag size and the cheap digs are set before the switch, so they are in place when the
        // board is drawn. 40 cells leave room, and tests about a full bag lower the number
        // afterwards.
        bag->gs = 40;
        user->tbycs = cheapDigs;
        stage::switchTo(TanbaoMediator::NAME, stage::ShowLevel::Push);
        settle();
        // A fatal failure here ends only this helper, not the test that called it, so a test that
        // depends on the screen has to check onHunt() itself.
        ASSERT_EQ(task(), "tbxx");
        expectRequest({.option = "city", .task = "tbxx"});
        reply(answer);
    }
    // Back is tapped only with the hunt on top. The city does not ask for its data on every
    // return, so the reply is given only when getCityInfo is waiting.
    void toHome() {
        if (onHunt()) tap(in("backBtn"));
        settle();
        if (pending() && task() == "getCityInfo") reply(city());
        ASSERT_EQ(stack().back(), UserMapMediator::NAME);
    }
    // The empty check has to come first, as back() on an empty stack is undefined.
    bool onHunt() const { return !stack().empty() && stack().back() == TanbaoMediator::NAME; }
    // Paths start at the hunt's clip: in("backBtn") gives r.TanbaoUI.backBtn and pai(2) gives
    // r.TanbaoUI.pai2.
    static std::string in(const std::string& path) { return "r.TanbaoUI." + path; }
    static std::string pai(int n) { return in("pai" + std::to_string(n)); }
    SBoxItem* card(int n) const { return dynamic_cast<SBoxItem*>(need(pai(n))); }
    void tapCard(int n) { tapAt(centreOf(pai(n))); }
    // A dig with its moves played out, the cards ready to be tapped.
    void digAndWait() {
        tap(in("tanbaoBtn"));
        // The moves end by 2770 on the virtual clock (780 + 60 + 1150 + 60 + 640 + 80 in the clock
        // test), so 3000 leaves both cards tappable.
        advance(3000);
    }
    // A dig through to its reply.
    void digUp(const Json& answer, int card = 1) {
        digAndWait();
        tapCard(card);
        ASSERT_EQ(task(), "tb");
        // The request names neither the card tapped nor a result. Which card was found is decided
        // by jg in the reply.
        expectRequest({.option = "city", .task = "tb", .absent = {"jg", "pai"}});
        reply(answer);
    }
    // Gives the result clip on screen, or an empty string when none is, which is how the tests see
    // that a result was closed.
    std::string resultName() const {
        for (const char* name : {"TanbaoJieguoUI", "TanbaoJieguoUI2"})
            if (find(std::string("r.TanbaoUI.") + name)) return name;
        return "";
    }

    // Kept so that a test can change the cell count between two steps of one dig.
    std::shared_ptr<BackageProxy> bag;
    bool entered_ = false;
};

TEST_F(TreasureHunt, TheBoardShowsTheLevelsButtonsCardsAndMarker) {
    // The levels form a chain: next of one level is card1 of the following one. Level 2 announces
    // 5 and level 3 holds 5 on card 1, while level 5 leads round to 1.
    struct Case {
        int level;
        bool cashOut;
        double digX;
        const char* card1;
        const char* card2; // "" none
        const char* next;
    } cases[] = {{1, false, 109.5, "1", "", "2"},  {2, true, 188.5, "2", "", "5"},
                 {3, true, 188.5, "5", "", "10"},  {4, true, 188.5, "10", "", "15"},
                 {5, true, 188.5, "15", "25", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        openHunt(state(c.level));
        ASSERT_TRUE(onHunt());
        EXPECT_TRUE(shown(in("tanbaoBtn")));
        // Level 1 has no cash-out button and the dig button stands at 109.5. From level 2 on it
        // stands at 188.5, with cash-out at 29.5.
        EXPECT_DOUBLE_EQ(need(in("tanbaoBtn"))->x(), c.digX);
        EXPECT_EQ(shown(in("jhjsBtn")), c.cashOut);
        if (c.cashOut) {
            EXPECT_DOUBLE_EQ(need(in("jhjsBtn"))->x(), 29.5);
        }
        EXPECT_EQ(numberIn(pai(1) + ".num"), c.card1);
        EXPECT_EQ(card(1)->itemName(), c.card1);
        EXPECT_EQ(card(1)->iconName(), "Ico000");
        // Card 2 has the same icon at all five levels. Its amount appears only at level 5, as 25;
        // before that the item name reads 0 and the digit clip stays empty.
        EXPECT_EQ(card(2)->iconName(), "icon_bx_tb");
        EXPECT_EQ(card(2)->itemName(), *c.card2 ? c.card2 : "0");
        if (*c.card2)
            EXPECT_EQ(numberIn(pai(2) + ".num"), c.card2);
        else
            EXPECT_EQ(dynamic_cast<rt::DisplayObjectContainer*>(need(pai(2) + ".num"))->numChildren(), 0);
        EXPECT_EQ(textOf(in("nextTxt")), c.next);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(frameOf(in("gun" + std::to_string(k))), k == c.level ? 2 : 1) << k;
        for (int n : {1, 2}) {
            EXPECT_EQ(card(n)->getStatus(), SBoxItem::STATUS_ON);
            EXPECT_FALSE(shown(pai(n) + "._txt")) << "amounts show as digits";
        }
        EXPECT_FALSE(shown(in("tip1")));
        EXPECT_FALSE(shown(in("donghuaMc")));
        EXPECT_EQ(textOf(in("gczsTxt")), "6");
        EXPECT_FALSE(shown(in("gmBtn")));
    }
    // The cheap digs left, and no hoe: the buy button beside the rest.
    openHunt(state(2, 0), 0);
    EXPECT_TRUE(shown(in("ptMc")));
    EXPECT_FALSE(shown(in("qsMc")));
    EXPECT_TRUE(tappable(in("gmBtn")));
    // Digging stays tappable without a hoe, since the price is checked on the tap and answered
    // with an alert.
    EXPECT_TRUE(tappable(in("tanbaoBtn")));
    EXPECT_TRUE(tappable(in("jhjsBtn")));
    EXPECT_EQ(textOf(in("gczsTxt")), "0");
    // ptMc and qsMc take turns: no cheap dig left shows ptMc, three left show qsMc with the count
    // as (3/5).
    openHunt(state(1), 3);
    EXPECT_TRUE(shown(in("qsMc")));
    EXPECT_FALSE(shown(in("ptMc")));
    EXPECT_EQ(textOf(in("qsMc.csTxt")), "(3/5)");
    // A level from the server past the ends draws the nearest one.
    for (const Json& level : {Json(-2147483648LL), Json(2147483647LL), Json("1e300")}) {
        // The third level is a JSON string holding a number far beyond any integer type. The loop
        // checks only that the screen still opens.
        openHunt({{"status", 0}, {"gczs", 6}, {"gk", level}});
        ASSERT_TRUE(onHunt()) << level.dump();
    }
}

TEST_F(TreasureHunt, ADigChecksTheHoesForItsPriceFirst) {
    // One hoe is held throughout this test. It is too few with no cheap dig left and enough with
    // one, so the price depends on tbycs.
    openHunt(state(1, 1), 0);
    tap(in("tanbaoBtn"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(lastAlertMsg(), "您没有矿工锄了，商城可购买，去商城？");
    EXPECT_EQ(lastTag(), "qscgm");
    EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_ON);
    // The alert alone does not end the visit. The flag falls only when the player agrees to go to
    // the shop.
    EXPECT_TRUE(facade().retrieve<CityInfoProxy>()->inTanbao);
    answerOk();
    EXPECT_EQ(stack().back(), "StoreMediator");
    EXPECT_FALSE(facade().retrieve<CityInfoProxy>()->inTanbao) << "the next visit asks again";
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    ASSERT_EQ(task(), "tbxx");
    reply(state(1, 1));
    // Set after the board was drawn, so the dig passes only if the price is worked out at the tap
    // and not when drawing.
    user->tbycs = 1;
    digAndWait();
    tapCard(2);
    EXPECT_EQ(task(), "tb") << "one cheap dig left: one hoe pays";
}

TEST_F(TreasureHunt, AFullOrOverFullBagRefusesDigsAndCardTaps) {
    openHunt(state(2));
    bag->setList(Json::array({{{"wid", 1}}, {{"wid", 2}}, {{"wid", 3}}}));
    // Three items in 3 cells are a full bag, in 2 cells an over-full one. A check for equal counts
    // would let the second case dig.
    for (int cells : {3, 2}) {
        SCOPED_TRACE(cells);
        bag->gs = cells;
        tap(in("tanbaoBtn"));
        EXPECT_FALSE(pending());
        EXPECT_EQ(lastAlertMsg(), "不能探宝！背包已满，请先整理或扩容");
        EXPECT_EQ(lastTag(), "");
        closeAlert();
        tap(in("jhjsBtn"));
        EXPECT_FALSE(pending());
        EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
        closeAlert();
    }
    bag->gs = 40;
    digAndWait();
    // The dig began with room for 40. Shrinking the bag while the cards lie ready shows that the
    // card tap checks the bag again before anything is sent.
    bag->gs = 3;
    tapCard(1);
    EXPECT_FALSE(pending());
    EXPECT_EQ(lastAlertMsg(), "不能探宝！背包已满，请先整理或扩容");
}

TEST_F(TreasureHunt, TheCardsGatherShuffleAndComeBackOnTheVirtualClock) {
    openHunt(state(2));
    // Read before the tap, because the gathering moves both cards away from these places.
    const rt::Point home1{card(1)->x(), card(1)->y()}, home2{card(2)->x(), card(2)->y()};
    tap(in("tanbaoBtn"));
    EXPECT_FALSE(pending());
    EXPECT_FALSE(shown(in("tanbaoBtn")));
    EXPECT_FALSE(shown(in("jhjsBtn")));
    EXPECT_TRUE(shown(in("tip1")));
    EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_OFF);
    EXPECT_EQ(card(2)->getStatus(), SBoxItem::STATUS_OFF);
    EXPECT_FALSE(tappable(pai(1)));
    // Time since the tap runs 780, 840, 1990, 2050, 2690, 2770, in pairs around each change: the
    // cards have gathered by 840, the donghuaMc clip is gone by 2050, and the cards are home and
    // tappable by 2770.
    advance(780);
    EXPECT_FALSE(shown(in("donghuaMc")));
    advance(60);
    for (int n : {1, 2}) {
        EXPECT_DOUBLE_EQ(card(n)->x(), 129) << n;
        EXPECT_DOUBLE_EQ(card(n)->y(), home1.y) << n;
    }
    EXPECT_TRUE(shown(in("donghuaMc")));
    advance(1150);
    EXPECT_TRUE(shown(in("donghuaMc")));
    advance(60);
    EXPECT_FALSE(shown(in("donghuaMc")));
    // The clip is back on its first frame once hidden, so a later dig does not start from its end.
    EXPECT_EQ(frameOf(in("donghuaMc")), 1);
    advance(640);
    EXPECT_FALSE(tappable(pai(2)));
    advance(80);
    // Place and index are both as before the moves: the shuffle does not swap pai1 and pai2.
    EXPECT_DOUBLE_EQ(card(1)->x(), home1.x);
    EXPECT_DOUBLE_EQ(card(2)->x(), home2.x);
    EXPECT_EQ(card(1)->index, 1);
    EXPECT_EQ(card(2)->index, 2);
    EXPECT_TRUE(tappable(pai(1)));
    EXPECT_TRUE(tappable(pai(2)));
    EXPECT_TRUE(shown(in("tip1")));
    tapCard(2);
    ASSERT_EQ(task(), "tb");
    EXPECT_FALSE(tappable(pai(1))) << "the overlay keeps a second dig off";
}

TEST_F(TreasureHunt, ARefusedDigTakesItsCountsAndDrawsTheBoardAgain) {
    openHunt(state(3));
    // The hunt opened with 2 cheap digs and 6 hoes, so the 4 and 9 checked below can only come
    // from this refusal. Code 1001 carries no message; the text is the bag notice.
    digUp({{"status", 1001}, {"cs", 4}, {"kgcs", 9}});
    EXPECT_EQ(user->tbycs, 4);
    EXPECT_EQ(user->kgcs, 9);
    EXPECT_EQ(lastAlertMsg(), "不能探宝！背包已满，请先整理或扩容");
    EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_ON);
    EXPECT_EQ(frameOf(in("gun3")), 2) << "the same level";
    EXPECT_EQ(textOf(in("gczsTxt")), "9");

    // Another refusal shows the server's message and leaves no card face down.
    closeAlert();
    // No reopening is needed here: the first refusal brought back the dig button and the cards.
    // This reply has no counts, so the 9 hoes must survive it.
    digUp({{"status", 1005}, {"message", "探宝失败"}});
    EXPECT_EQ(lastAlertMsg(), "探宝失败");
    EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_ON);
    EXPECT_EQ(card(2)->getStatus(), SBoxItem::STATUS_ON);
    EXPECT_EQ(user->kgcs, 9) << "no counts in it";
    EXPECT_EQ(user->gk, 3);
    EXPECT_TRUE(shown(in("tanbaoBtn")));
}

TEST_F(TreasureHunt, TheResultFollowsTheLevelAndTheCardFound) {
    // Below level 5, jg 2 leads one level up with TanbaoJieguoUI2, while jg 1 pays card 1's amount
    // and returns to level 1. At level 5 both cards pay, 15 or 25, and both return to level 1.
    struct Case {
        int level, jg;
        const char* clip;
        int info; // infoMc frame, 0 none
        bool ok, next;
        int levelAfter;
        const char* amount; // on the result's card, "" none
    } cases[] = {
        {1, 2, "TanbaoJieguoUI2", 0, false, true, 2, ""},
        {1, 1, "TanbaoJieguoUI", 1, true, false, 1, "1"},
        {3, 1, "TanbaoJieguoUI", 1, true, false, 1, "5"},
        {4, 2, "TanbaoJieguoUI2", 0, false, true, 5, ""},
        {5, 1, "TanbaoJieguoUI", 2, false, true, 1, "15"},
        {5, 2, "TanbaoJieguoUI", 2, false, true, 1, "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " x " + std::to_string(c.jg));
        openHunt(state(c.level));
        // The card tapped is the one jg does not name, so a result taken from the tap instead of
        // the reply would fail.
        digUp({{"status", 0}, {"jg", c.jg}, {"cs", 1}, {"kgcs", 5}}, c.jg == 1 ? 2 : 1);
        ASSERT_EQ(resultName(), c.clip);
        const std::string at = in(c.clip) + ".";
        if (c.info) {
            EXPECT_EQ(frameOf(at + "infoMc"), c.info);
        }
        EXPECT_EQ(shown(at + "okBtn"), c.ok);
        EXPECT_EQ(shown(at + "xiaguanBtn"), c.next);
        if (*c.amount) {
            EXPECT_EQ(glyphsOf(need(at + "pai.zljb")), c.amount);
            auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(at + "pai.frame._container"));
            ASSERT_EQ(holder->numChildren(), 2);
            EXPECT_EQ(holder->getChildAt(1)->className(), "Ico000");
        }
        // The new level is held as soon as the reply arrives, with the result still open. The
        // board's marker is checked after the button closes it.
        EXPECT_EQ(user->gk, c.levelAfter);
        EXPECT_FALSE(tappable(pai(1))) << "the cards wait under the result";
        EXPECT_FALSE(tappable(pai(2)));
        tap(at + (c.ok ? "okBtn" : "xiaguanBtn"));
        EXPECT_EQ(resultName(), "");
        EXPECT_EQ(frameOf(in("gun" + std::to_string(c.levelAfter))), 2);
        EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_ON);
        EXPECT_TRUE(tappable(in("tanbaoBtn")));
    }
}

TEST_F(TreasureHunt, CashingOutToastsTheDiamondsAndStartsAgain) {
    openHunt(state(3));
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap(in("jhjsBtn"));
    expectRequest({.option = "city", .task = "tbjhjs"});
    // The reply gives only the amount. The return to level 1 follows from the success itself.
    reply({{"status", 0}, {"hd", 5}});
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), Json("金刚石x5"));
    EXPECT_EQ(user->gk, 1);
    EXPECT_FALSE(shown(in("jhjsBtn")));
    EXPECT_EQ(frameOf(in("gun1")), 2);

    // Refused: the bag's notice for 1001, nothing for the others; the level stays.
    for (const int code : {1001, 1003}) {
        SCOPED_TRACE(code);
        openHunt(state(4));
        tap(in("jhjsBtn"));
        // Counted after the tap and before the reply, so the difference is what the reply alone
        // raised: one alert for 1001, none for 1003.
        const size_t before = alerts->log.size();
        reply({{"status", code}});
        EXPECT_EQ(alerts->log.size(), before + (code == 1001 ? 1 : 0));
        if (code == 1001) {
            EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
            closeAlert();
        }
        EXPECT_EQ(user->gk, 4);
        EXPECT_TRUE(shown(in("jhjsBtn")));
    }
}

TEST_F(TreasureHunt, TheStateIsAskedAgainOnlyAfterBackOrTheShop) {
    openHunt(state(2, 0));
    auto cityRec = facade().retrieve<CityInfoProxy>();
    EXPECT_TRUE(cityRec->inTanbao);
    // The home screen's root switch keeps it: the next visit draws at once.
    facade().sendNotification(GameFacade::SWITCH_TO_ROOT);
    settle();
    if (pending() && task() == "getCityInfo") reply(city());
    ASSERT_EQ(stack().back(), UserMapMediator::NAME);
    EXPECT_TRUE(cityRec->inTanbao);
    // Taken once the city has had its reply, so an unchanged count after the switch proves that
    // the hunt asked for nothing.
    const size_t sent = http().requests().size();
    stage::switchTo(TanbaoMediator::NAME, stage::ShowLevel::Push);
    settle();
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_TRUE(find("r.TanbaoUI"));
    EXPECT_EQ(frameOf(in("gun2")), 2);

    // The buy button clears it.
    tap(in("gmBtn"));
    EXPECT_EQ(stack().back(), "StoreMediator");
    EXPECT_FALSE(cityRec->inTanbao);
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    ASSERT_EQ(task(), "tbxx");
    reply(state(2));
    // Back clears it too; a refused state leaves it clear and draws what is held.
    tap(in("backBtn"));
    // Checked before settle(): the flag falls with the tap itself, not with the change of screen.
    EXPECT_FALSE(cityRec->inTanbao);
    settle();
    if (pending() && task() == "getCityInfo") reply(city());
    stage::switchTo(TanbaoMediator::NAME, stage::ShowLevel::Push);
    settle();
    ASSERT_EQ(task(), "tbxx");
    reply({{"status", 1002}});
    EXPECT_TRUE(find("r.TanbaoUI"));
    EXPECT_FALSE(cityRec->inTanbao);
    // Level 2 is left from the last accepted state; the refusal brought none.
    EXPECT_EQ(frameOf(in("gun2")), 2);
}

} // namespace
