// The card lottery over the home city: the prices of the discards, the draw's
// checks and its moves on the virtual clock, the prize won on the tapped card and
// the others spread by the seeded random source, the prize detail, drawing later,
// and which closed alerts leave the lottery.
#include <algorithm>
#include <set>

#include "game/home/HomeSteps.h"
#include "model/BackageProxy.h"
#include "rt/Loop.h"
#include "ui/roll/SBoxItem.h"
#include "ui/roll/SelectBtn.h"
#include "view/ChouJiangResultMediator.h"
#include "view/RollMediator.h"

namespace {

using rt::Json;

// Plays the server by hand: a test taps, checks the request that went out, replies with JSON and
// reads the cards, prices and user record. openLottery() leads in by way of the home city, refills
// bag and purse, and answers the information request with info(), whose prizes() later replies
// pick from by number. After that come discards, the draw with its timed moves, a tap on a card
// and the reply that names the prize. Time passes only as advance() and settle() let it, so the
// state between two moves can be checked. A test may open the lottery several times, and entered_
// tells the later openings from the first.
Json prize(const std::string& name, const std::string& icon, int quality, const Json& description = nullptr) {
    Json p{{"mc", name}, {"iid", icon}, {"xyd", quality}};
    if (!description.is_null()) p["sm"] = description;
    return p;
}

// Six prizes; the second carries a description, the third an empty one.
Json prizes() {
    // Replies name a prize by its place here counted from 1, so bh 2 wins the second. The tests
    // rely on this order for which prizes have a description.
    return Json::array({prize("铁盔", "tb_tiekui", 3), prize("兵书", "tb_jnshu", 3, "学习或升级武将技能"),
                        prize("小还丹", "tb_huandan", 2, ""), prize("绢布", "tb_juanbu", 1),
                        prize("武将卡", "tb_wjk", 4), prize("钥匙", "tb_yaoshi", 2)});
}

// The price text lists what each further discard costs: the first number is in silver notes, the
// following ones in ingots.
Json info(const std::string& prices = "100,10,20,30,40") {
    return {{"status", 0}, {"qpjhl", prices}, {"jpxx", prizes()}};
}

class Lottery : public HomeSteps {
  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        standIn("StoreMediator");
    }
    // The home city, then the lottery of that draw drawn from the reply.
    // A second time, from the home city the last lottery left for.
    void openLottery(uint32_t id = 0, const Json& answer = info()) {
        if (entered_)
            toHome();
        else
            openHome();
        entered_ = true;
        bag = facade().retrieve<BackageProxy>();
        // Set anew at each opening, because a test may have emptied the bag or the purse in the
        // round before. The purse covers the dearest draw at the default prices, 100 notes and 100
        // ingots.
        bag->gs = 40;
        user->yl = 5000;
        user->yb = 500;
        // The id is static and has to be set before the switch, since the information request goes
        // out as the lottery opens.
        RollMediator::rollId = id;
        stage::switchTo(RollMediator::NAME, stage::ShowLevel::Push);
        settle();
        // A failed ASSERT ends this helper but not the test that called it, which is why several
        // tests check onLottery() again after the call.
        ASSERT_EQ(task(), "hqcjxx");
        reply(answer);
    }
    // Back in the home city, whatever the lottery was showing.
    void toHome() {
        // Steps back only while the lottery is still on top; after a closing alert or a finished
        // prize the home city is already there, and another step would leave it.
        if (onLottery()) stage::switchTo("", stage::ShowLevel::Back);
        settle();
        // The home city may or may not ask for its data again, so a reply is given only to a
        // request that is really waiting.
        if (pending() && task() == "getCityInfo") reply(city());
        ASSERT_EQ(stack().back(), UserMapMediator::NAME);
    }
    static std::string in(const std::string& path) { return "r.RollUI." + path; }
    static std::string box(int n) { return in("box" + std::to_string(n)); }
    SBoxItem* card(int n) const { return dynamic_cast<SBoxItem*>(need(box(n))); }
    void discard(int n) { tap(in("qp" + std::to_string(n))); }
    // A tap where the player sees the card: it reaches the card only when it takes taps.
    void tapCard(int n) { tapAt(centreOf(box(n))); }
    // The draw with its moves played out, the cards ready to be picked.
    void drawAndWait() {
        tap(in("rollBtn"));
        // Longer than the whole sequence: the test of the moves finds the cards home and tappable
        // 2770 after the tap.
        advance(3000);
    }
    // back() on an empty stack is undefined, so emptiness is tested first.
    bool onLottery() const { return !stack().empty() && stack().back() == RollMediator::NAME; }
    std::string price(const std::string& mc) const { return textOf(in("costMc." + mc + ".huafei_txt")); }

    std::shared_ptr<BackageProxy> bag;
    bool entered_ = false;
};

TEST_F(Lottery, PricesFollowTheNumberOfDiscardsOnly) {
    openLottery();
    ASSERT_TRUE(onLottery());
    struct Row {
        const char* silver; // "" hidden
        const char* gold;
        const char* next;
        int nextFrame;
    };
    // The index is the number of discards. With three, the silver price is 100, the gold one 10 +
    // 20 = 30, and the next discard costs 30. With five, the gold is 10 + 20 + 30 + 40 = 100 and
    // no next price is left. The next price shows frame 2 while it is in silver and frame 3 once
    // it is in gold.
    const Row rows[] = {{"", "", "100", 2},      {"100", "", "10", 3},    {"100", "10", "20", 3},
                        {"100", "30", "30", 3}, {"100", "60", "40", 3}, {"100", "100", "", 0}};
    auto check = [&](size_t d) {
        const Row& r = rows[d];
        SCOPED_TRACE(d);
        EXPECT_EQ(shown(in("costMc.yp_mc")), *r.silver != 0);
        if (*r.silver) {
            EXPECT_EQ(price("yp_mc"), r.silver);
            EXPECT_EQ(frameOf(in("costMc.yp_mc")), 2);
            // The underline exists only in the markup, so htmlText() is searched and not the plain
            // text that price() reads.
            EXPECT_NE(field(in("costMc.yp_mc.huafei_txt"))->htmlText().find("<u>"), std::string::npos);
        }
        EXPECT_EQ(shown(in("costMc.yb_mc")), *r.gold != 0);
        EXPECT_EQ(shown(in("costMc.add_txt")), *r.gold != 0);
        if (*r.gold) {
            EXPECT_EQ(price("yb_mc"), r.gold);
            EXPECT_EQ(frameOf(in("costMc.yb_mc")), 3);
        }
        EXPECT_EQ(shown(in("costMc.next_mc")), *r.next != 0);
        EXPECT_EQ(shown(in("costMc.xchf")), *r.next != 0);
        if (*r.next) {
            EXPECT_EQ(price("next_mc"), r.next);
            EXPECT_EQ(frameOf(in("costMc.next_mc")), r.nextFrame);
        }
    };
    check(0);
    EXPECT_FALSE(shown(in("tipMc")));
    EXPECT_FALSE(shown(in("okBtn")));
    EXPECT_FALSE(find(in("yunMc"))) << "the cloud waits off the clip";
    // Deliberately out of sequence, so that a price tied to the card's number instead of the count
    // would show. Card 5 is kept back for the refused sixth discard.
    const int order[] = {6, 2, 4, 1, 3};
    for (size_t d = 1; d <= 5; ++d) {
        discard(order[d - 1]);
        EXPECT_EQ(card(order[d - 1])->getStatus(), SBoxItem::STATUS_CANCEL);
        check(d);
    }
    // A sixth is refused, its toggle back off and its card face up.
    discard(5);
    EXPECT_EQ(lastAlertMsg(), "再弃牌就不能抽奖了哦~");
    EXPECT_EQ(lastTag(), "qipai");
    auto* sixth = dynamic_cast<SelectBtn*>(need(in("qp5")));
    EXPECT_FALSE(sixth->isSelected());
    EXPECT_EQ(sixth->currentFrameLabel(), "off");
    EXPECT_EQ(card(5)->getStatus(), SBoxItem::STATUS_ON);
    closeAlert();
    EXPECT_TRUE(onLottery()) << "the limit's notice keeps the lottery";
    check(5);
    // Taking one back recomputes by the count, whichever card it was.
    discard(2);
    EXPECT_EQ(card(2)->getStatus(), SBoxItem::STATUS_ON);
    check(4);
    // The card refused above is accepted now, because taking card 2 back has made room for a fifth
    // discard.
    discard(5);
    check(5);
    EXPECT_FALSE(pending()) << "discarding sends nothing";
}

// The price function is static and needs no screen, so this runs without the fixture.
TEST(LotteryPrices, TotalsSaturateAndMissingPricesCountNothing) {
    const uint32_t top = 4294967295u;
    // The first cost is silver, those after it up to the number of discards are summed as gold,
    // and next is the cost that follows. Costs 1 to 6 with five discards give silver 1, gold 2 + 3
    // + 4 + 5 = 14 and no next, as a sixth discard does not exist. Four times the largest value
    // must stay at 4294967295, where plain unsigned addition would wrap to 4294967292. A cost
    // missing below the limit of five reads as 0, not as absent.
    struct Case {
        std::vector<uint32_t> costs;
        size_t discards;
        uint32_t silver, gold;
        std::optional<uint32_t> next;
    } cases[] = {
        {{top, top, top, top, top}, 5, top, top, std::nullopt},
        {{7}, 3, 7, 0, 0u},
        {{}, 0, 0, 0, 0u},
        {{1, 2, 3, 4, 5, 6}, 5, 1, 14, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto p = RollMediator::pricesFor(c.costs, c.discards);
        EXPECT_EQ(p.silver, c.silver) << c.discards;
        EXPECT_EQ(p.gold, c.gold) << c.discards;
        EXPECT_EQ(p.next, c.next) << c.discards;
    }
}

TEST_F(Lottery, PricesFromTheServerAreReadSafely) {
    // The first price is one above the largest signed 32-bit number, so it must be kept unsigned.
    // The second lies far beyond the unsigned range and is cut to 4294967295. The text holds four
    // prices, one fewer than the five discards allowed.
    openLottery(0, info("2147483648,1e300,-5,abc"));
    ASSERT_TRUE(onLottery());
    EXPECT_EQ(price("next_mc"), "2147483648");
    discard(1);
    discard(2);
    EXPECT_EQ(price("yb_mc"), "4294967295");
    discard(3);
    EXPECT_EQ(price("yb_mc"), "4294967295") << "a negative price adds nothing";
    EXPECT_EQ(price("next_mc"), "0") << "a text that is no number";
    discard(4);
    EXPECT_EQ(price("next_mc"), "0") << "a price the text lacks";
}

TEST_F(Lottery, TheRequestsNameTheDrawAndTheDiscardsInAscendingOrder) {
    // Both ends of the unsigned 32-bit range: 0 is the battle's draw, and the largest value would
    // turn negative if it passed through a signed number.
    for (uint32_t id : {0u, 4294967295u}) {
        SCOPED_TRACE(id);
        openLottery(id);
        ASSERT_TRUE(onLottery());
        // Card 5 goes before card 2, so the expected "2,5" can come only from sorting and not from
        // the order of the taps.
        discard(5);
        discard(2);
        drawAndWait();
        tapCard(4);
        ASSERT_TRUE(pending());
        // The draw names its id even when it is 0, unlike the information request checked at the
        // end of this test.
        if (id == 0)
            expectRequest({.option = "tools", .task = "cqjl", .fields = {{"xxid", "0"}, {"qpbh", "2,5"}}});
        else
            expectRequest(
                {.option = "tools", .task = "cqjl", .fields = {{"xxid", "4294967295"}, {"qpbh", "2,5"}}});
        reply({{"status", 0}, {"bh", 1}});
    }
    // The information request: no xxid for the battle's draw, the letter's otherwise.
    toHome();
    for (uint32_t id : {0u, 88u}) {
        RollMediator::rollId = id;
        stage::switchTo(RollMediator::NAME, stage::ShowLevel::Push);
        // The switch takes effect and the request goes out only once things have settled.
        settle();
        if (id == 0)
            expectRequest({.option = "tools", .task = "hqcjxx", .absent = {"xxid"}});
        else
            expectRequest({.option = "tools", .task = "hqcjxx", .fields = {{"xxid", "88"}}});
        reply({{"status", 1005}});
        toHome();
    }
}

TEST_F(Lottery, ADrawIsRefusedBeforeAnyRequestForAFullBagOrTooFewNotesOrIngots) {
    // A factory, not a listener: recording starts where it is called, after the two rounds with a
    // full bag.
    auto shortages = [this] { return listen({GameFacade::YP_BZ, GameFacade::YB_BZ}, "ShortLog"); };
    // No free cell: the notice, whose closing leaves the lottery.
    openLottery();
    bag->gs = 0;
    tap(in("rollBtn"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(lastAlertMsg(), "暂不能抽奖，在探报中可继续抽奖！背包已满，请先整理或扩容！");
    EXPECT_EQ(lastTag(), "");
    EXPECT_EQ(card(1)->getStatus(), SBoxItem::STATUS_ON) << "nothing moved";
    closeAlert();
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);

    // A bag over its capacity counts as full too.
    openLottery();
    bag->gs = -3;
    tap(in("rollBtn"));
    EXPECT_EQ(lastTag(), "");
    EXPECT_FALSE(pending());
    closeAlert();

    openLottery();
    auto heard = shortages();
    discard(1);
    discard(2);
    discard(3);
    // Three discards cost 100 notes and 10 + 20 = 30 ingots, so 99 notes are one short. The notice
    // carries the full price of 100, not the missing 1.
    user->yl = 99;
    tap(in("rollBtn"));
    EXPECT_FALSE(pending());
    ASSERT_TRUE(heard->heard(GameFacade::YP_BZ));
    EXPECT_EQ(heard->last(GameFacade::YP_BZ), Json(100u));
    // Has to be checked before the next round, since the same log goes on recording there and will
    // then hold the ingot notice.
    EXPECT_FALSE(heard->heard(GameFacade::YB_BZ));
    EXPECT_EQ(card(4)->getStatus(), SBoxItem::STATUS_ON);
    closeAlert();

    openLottery();
    discard(1);
    discard(2);
    discard(3);
    // Exactly 100 notes are enough, so the check moves on to the ingots, where 29 fall one short
    // of 30.
    user->yl = 100;
    user->yb = 29;
    tap(in("rollBtn"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(heard->last(GameFacade::YB_BZ), Json(30u));
    EXPECT_EQ(lastTag(), "chongYuanBao");
    closeAlert();
    EXPECT_TRUE(onLottery()) << "the recharge question keeps the lottery";
    EXPECT_TRUE(shown(in("rollBtn"))) << "still on the board";
    EXPECT_EQ(card(4)->getStatus(), SBoxItem::STATUS_ON);
}

TEST_F(Lottery, TheDrawGathersTheCardsUnderTheCloudAndLaysThemBack) {
    openLottery();
    discard(2);
    // Taken before the draw moves anything, as the place card 6 must come back to.
    const rt::Point home{card(6)->x(), card(6)->y()};
    tap(in("rollBtn"));
    EXPECT_FALSE(pending());
    EXPECT_FALSE(shown(in("rollBtn")));
    EXPECT_FALSE(shown(in("backBtn")));
    EXPECT_FALSE(shown(in("costMc")));
    EXPECT_FALSE(shown(box(2))) << "the discarded card hides";
    // The toggles are gone from the display tree, so find() yields nothing, while the buttons
    // above are merely hidden.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(find(in("qp" + std::to_string(n)))) << "the toggles leave";
        if (n != 2) {
            EXPECT_EQ(card(n)->getStatus(), SBoxItem::STATUS_OFF) << n;
        }
    }
    // The steps below fall just before and just after each change, counted from the tap: at 780
    // the cards still move, at 840 they are gathered; at 1990 the cloud is there, at 2050 it has
    // gone; at 2690 the cards are on their way back, at 2770 they are home.
    advance(780);
    EXPECT_NE(card(6)->x(), 127.1) << "still moving";
    EXPECT_FALSE(find(in("yunMc")));
    advance(60);
    for (int n : {1, 3, 4, 5, 6}) {
        EXPECT_DOUBLE_EQ(card(n)->x(), 127.1) << n;
        EXPECT_DOUBLE_EQ(card(n)->y(), 181.45) << n;
    }
    auto* ui = dynamic_cast<rt::DisplayObjectContainer*>(need("r.RollUI"));
    ASSERT_TRUE(find(in("yunMc")));
    // The last child is drawn last, and so over the cards.
    EXPECT_EQ(ui->getChildAt(ui->numChildren() - 1)->name(), "yunMc") << "the cloud lies on top";
    advance(1150);
    EXPECT_TRUE(find(in("yunMc")));
    EXPECT_FALSE(tappable(box(1)));
    advance(60);
    EXPECT_FALSE(find(in("yunMc")));
    advance(640);
    EXPECT_FALSE(tappable(box(6))) << "on the way back";
    EXPECT_FALSE(shown(in("tipMc")));
    advance(80);
    EXPECT_DOUBLE_EQ(card(6)->x(), home.x);
    EXPECT_DOUBLE_EQ(card(6)->y(), home.y);
    EXPECT_TRUE(shown(in("tipMc")));
    EXPECT_EQ(frameOf(in("tipMc")), 1);
    for (int n : {1, 3, 4, 5, 6})
        EXPECT_TRUE(tappable(box(n))) << n;
    EXPECT_FALSE(pending());
    // While the draw is out the loading overlay keeps a second tap off.
    tapCard(3);
    ASSERT_TRUE(pending());
    EXPECT_EQ(task(), "cqjl");
    EXPECT_FALSE(tappable(box(1)));
    EXPECT_FALSE(tappable(box(3)));
}

TEST_F(Lottery, ThePrizeLandsOnTheTappedCardAndTheRestAreSpreadOnce) {
    openLottery();
    discard(5);
    drawAndWait();
    tapCard(4);
    ASSERT_EQ(task(), "cqjl");
    // The spread the seeded source gives: cards 1, 2, 3 and 6 take prizes 1, 4
    // (the tapped card's, as 2 was won), 3 and 6, each drawn from those left.
    auto& loop = rt::Loop::instance();
    // Runs the same choice beforehand with the same seed, to learn which prizes the lottery will
    // spread. The order in left matters as much as the seed, because each random number picks a
    // position in what remains.
    loop.seedRandom(20260607);
    std::vector<int> left{1, 4, 3, 6};
    std::vector<int> expected;
    for (int k = 0; k < 4; ++k) {
        // The fraction is cut off: 0.6 with four prizes left gives 2.4, so index 2, which in the
        // first round is prize 3.
        const auto i = static_cast<size_t>(loop.random() * static_cast<double>(left.size()));
        expected.push_back(left[i]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Seeded again right before the reply, since the loop above used up four numbers and the
    // lottery must start from the first one.
    loop.seedRandom(20260607);
    reply({{"status", 0}, {"bh", 2}, {"yp", 4900}});

    const Json all = prizes();
    EXPECT_EQ(card(4)->getStatus(), SBoxItem::STATUS_ON_OVER);
    EXPECT_EQ(card(4)->itemName(), "兵书");
    EXPECT_EQ(card(4)->iconName(), "tb_jnshu");
    EXPECT_EQ(card(4)->info, "学习或升级武将技能");
    EXPECT_EQ(textOf(box(4) + "._txt"), "兵书");
    const int others[] = {1, 2, 3, 6};
    for (size_t k = 0; k < 4; ++k) {
        SBoxItem* c = card(others[k]);
        EXPECT_EQ(c->getStatus(), SBoxItem::STATUS_ON) << others[k];
        // The expected numbers count from 1 and the array from 0.
        EXPECT_EQ(c->itemName(), all[expected[k] - 1]["mc"]) << others[k];
        EXPECT_EQ(c->iconName(), all[expected[k] - 1]["iid"]) << others[k];
    }
    EXPECT_FALSE(shown(box(5))) << "the discarded card stays hidden";
    EXPECT_EQ(user->yl, 4900u);
    // The prize's xyd of 3 is kept as icoLevel, and the detail opened below shows background frame
    // 4 for it.
    EXPECT_EQ(user->cjjg, (Json{{"icoName", "tb_jnshu"}, {"icoLevel", 3}, {"itemName", "兵书"},
                                {"info", "学习或升级武将技能"}}));
    EXPECT_TRUE(shown(in("okBtn")));
    EXPECT_FALSE(shown(in("rollBtn")));
    EXPECT_FALSE(shown(in("backBtn")));
    EXPECT_EQ(frameOf(in("tipMc")), 2);

    // With a description OK opens the detail, whose OK goes back.
    tap(in("okBtn"));
    ASSERT_TRUE(find("p.ChouJiangResultMediator"));
    EXPECT_TRUE(onLottery());
    EXPECT_EQ(textOf("p.ChouJiangResultMediator.name_txt"), "兵书");
    EXPECT_EQ(textOf("p.ChouJiangResultMediator.info_txt"), "学习或升级武将技能");
    EXPECT_EQ(frameOf("p.ChouJiangResultMediator.bg"), 4);
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need("p.ChouJiangResultMediator.icon"));
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_DOUBLE_EQ(holder->getChildAt(0)->scaleX(), 1.5) << "a 40-wide icon grows to the 60-wide holder";
    tap("p.ChouJiangResultMediator.okBtn");
    EXPECT_FALSE(find("p.ChouJiangResultMediator"));
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);
    EXPECT_TRUE(user->cjjg.is_null());
}

TEST_F(Lottery, APrizeWithoutDescriptionGoesBackAtOnce) {
    for (const int won : {1, 3}) { // no description, an empty one
        SCOPED_TRACE(won);
        openLottery();
        drawAndWait();
        tapCard(6);
        reply({{"status", 0}, {"bh", won}});
        // The prize is recorded even when there is nothing to describe, so the check after OK
        // shows a real clearing and not a record that was never filled.
        EXPECT_FALSE(user->cjjg.is_null());
        tap(in("okBtn"));
        EXPECT_FALSE(find("p.ChouJiangResultMediator"));
        EXPECT_EQ(stack().back(), UserMapMediator::NAME);
        EXPECT_TRUE(user->cjjg.is_null()) << "the lottery's removal clears it";
    }
}

TEST_F(Lottery, RefusalsLeaveTheBoardOrTheCardsAsTheyWere) {
    openLottery();
    drawAndWait();
    tapCard(2);
    reply({{"status", 1003}, {"message", "抽奖失败"}});
    for (int n = 1; n <= 6; ++n) {
        // A refused draw turns no card over and uses nothing up, so another card can be tapped in
        // the same round, as happens next.
        EXPECT_EQ(card(n)->getStatus(), SBoxItem::STATUS_OFF) << n;
        EXPECT_TRUE(tappable(box(n))) << n;
    }
    EXPECT_FALSE(shown(in("okBtn")));
    tapCard(5);
    ASSERT_EQ(task(), "cqjl");
    reply({{"status", 0}, {"bh", 5}});
    EXPECT_EQ(card(5)->getStatus(), SBoxItem::STATUS_ON_OVER);

    // Drawing later: status 0 goes back, another leaves the board.
    openLottery();
    tap(in("backBtn"));
    expectRequest({.option = "tools", .task = "latecj", .absent = {"xxid", "qpbh"}});
    reply({{"status", 1002}});
    EXPECT_TRUE(onLottery());
    EXPECT_TRUE(shown(in("rollBtn")));
    // The refused request must also have left the back button working.
    tap(in("backBtn"));
    reply({{"status", 0}});
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);

    // Information refused: gone at once, without a message.
    toHome();
    // The number of alerts beforehand; the same number afterwards shows that the refusal stayed
    // silent.
    const size_t before = alerts->log.size();
    stage::switchTo(RollMediator::NAME, stage::ShowLevel::Push);
    settle();
    reply({{"status", 1001}, {"message", "没有可抽的奖"}});
    settle();
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);
    EXPECT_EQ(alerts->log.size(), before);
}

TEST_F(Lottery, ClosingAnAlertKeepsOrLeavesTheLotteryByItsTag) {
    // Six named tags keep the lottery open. An empty, null or other tag leaves it, which is how
    // the notice of a full bag, sent with an empty tag, ends the visit.
    struct Case {
        Json tag;
        bool keeps;
    } cases[] = {{"qipai", true},  {"ypbz", true},     {"chongYuanBao", true}, {"zwkf", true},
                 {"bxsb", true},   {"again", true},    {"", false},            {"duihuan", false},
                 {"fail", false},  {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.dump());
        // Opened afresh for each case, because the case before may have left the lottery.
        openLottery();
        // Sends the closing answer for a tag directly, so tags can be tried without bringing up
        // the alerts they belong to.
        stage::answerCancel(c.tag);
        settle();
        EXPECT_EQ(onLottery(), c.keeps);
    }
}

} // namespace
