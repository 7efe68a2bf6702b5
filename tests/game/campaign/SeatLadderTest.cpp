// The campaign screen's seat-ladder tab: 22 pages of five rows over the 108 seats,
// the player's own seat, the next seat to challenge, and the way back from a seat.
#include "CampaignSteps.h"
#include "model/StatusProxy.h"
#include "rt/Assets.h"
#include "view/ZuoCiInfoMediator.h"
#include <limits>

namespace {

class SeatLadder : public CampaignSteps {
  protected:
    void SetUp() override {
        CampaignSteps::SetUp();
        user->level = 18;
        user->zc = 109;
        user->zg = 1200;
    }
    // The tab, from the chapter map's tab button.
    void openLadder() {
        openWith();
        tap("r.SmallLevelUI.zcBtn");
        ASSERT_TRUE(find("r.zuociMain"));
    }
    // The tab drawn again at a page, as the return from a seat does.
    void showPage(int32_t page) {
        ChuangGuanMediator::lastpage = page;
        facade().sendNotification(ReceiveServerEvent::RECEIVE_ZUOCI, Json{{"status", 0}});
    }
    // Field f of seat s of the seat table.
    static std::string seat(int s, size_t f) { return rt::toText(ZuoCiProxy::zuociInfo[s - 1][f]); }
    static std::string rowTitle(int s) { return "第" + std::to_string(s) + "位  " + seat(s, 3); }
    // The catalogue without the class, as though it had never been drawn.
    static void dropClass(const std::string& name) {
        auto& assets = rt::Assets::instance();
        Json classes = Json::object();
        for (const auto& c : assets.classNames())
            if (c != name) classes[c] = *assets.entry(c);
        assets.clear();
        assets.loadJson(Json{{"classes", classes}});
    }
    static std::string row(int i, const std::string& part = "") {
        return "r.zuociMain.item" + std::to_string(i) + (part.empty() ? "" : "." + part);
    }
};

TEST_F(SeatLadder, PagesHoldFiveNumbersEachFromTheBottomUp) {
    openLadder();
    EXPECT_EQ(screen()->page(), 1) << "a player without a seat starts on page 1";
    EXPECT_EQ(frameOf("r.zuociMain.cgBtn"), 1);
    EXPECT_EQ(frameOf("r.zuociMain.zcBtn"), 2);
    EXPECT_EQ(textOf(row(1, "npcItem.txt1")), rowTitle(105));
    EXPECT_EQ(textOf(row(1, "npcItem.txt2")), seat(105, 4) + " " + seat(105, 5));
    EXPECT_EQ(textOf(row(4, "npcItem.txt1")), rowTitle(108));
    // 109: the row of the players without a seat.
    EXPECT_TRUE(visible(row(5)));
    EXPECT_FALSE(visible(row(5, "npcItem")));
    EXPECT_EQ(frameOf(row(5, "bbg")), 1);
    EXPECT_FALSE(visible("r.zuociMain._pre"));
    EXPECT_TRUE(visible("r.zuociMain._next"));
    EXPECT_EQ(textOf("r.zuociMain.xzTxt"), "无名星");
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "109");
    EXPECT_EQ(textOf("r.zuociMain.zgTxt"), "1200");
    EXPECT_EQ(textOf("r.zuociMain.icon.p"), "18");

    showPage(22);
    EXPECT_EQ(screen()->page(), 22);
    EXPECT_EQ(ChuangGuanMediator::lastpage, 0) << "taken by the drawing";
    EXPECT_FALSE(visible(row(1, "npcItem"))) << "0 stands before seat 1";
    EXPECT_TRUE(visible(row(1, "cover")));
    EXPECT_EQ(textOf(row(2, "npcItem.txt1")), "第1位  天魁星");
    EXPECT_EQ(textOf(row(5, "npcItem.txt1")), rowTitle(4));
    EXPECT_TRUE(visible("r.zuociMain._pre"));
    EXPECT_FALSE(visible("r.zuociMain._next"));

    tap("r.zuociMain._pre");
    EXPECT_EQ(screen()->page(), 21);
    EXPECT_EQ(textOf(row(1, "npcItem.txt1")), rowTitle(5));
}

TEST_F(SeatLadder, RowsByTheSeatToChallengeAndTheClosedSeats) {
    user->zc = 98;
    // Seat 73's portrait as though the catalogue had none.
    ASSERT_EQ(seat(73, 2), "YX001");
    dropClass("YX001");
    openLadder();
    EXPECT_EQ(screen()->page(), 3) << "the page of the player's own seat";
    // Page 3 holds 95 to 99: 96 and below are still above, 97 is next, 98 and 99 are
    // the player's and below.
    const int frames[] = {1, 1, 2, 3, 3};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(frameOf(row(i, "npcItem.bg")), frames[i - 1]) << i;
        EXPECT_FALSE(visible(row(i, "cover"))) << i;
    }
    EXPECT_EQ(textOf("r.zuociMain.xzTxt"), seat(98, 3));
    EXPECT_EQ(textOf(row(1, "npcItem.txt3")), "需要战功  116363");

    // Page 8 holds 70 to 74: the closed seats end at 72.
    showPage(8);
    EXPECT_EQ(textOf(row(3, "npcItem.txt1")), rowTitle(72));
    EXPECT_EQ(textOf(row(3, "npcItem.txt3")), "敬请期待");
    EXPECT_EQ(textOf(row(4, "npcItem.txt3")), "需要战功  2046789");

    // A portrait is centred in the 40 by 40 holder (seat 71's closed-seat icon); one
    // whose class is missing leaves the holder empty, the row drawn (seat 73).
    auto* shown = dynamic_cast<rt::DisplayObjectContainer*>(need(row(2, "npcItem.icon.iconMc")));
    ASSERT_TRUE(shown && shown->numChildren() == 1);
    EXPECT_EQ(shown->getChildAt(0)->x(), 4);
    auto* missing = dynamic_cast<rt::DisplayObjectContainer*>(need(row(4, "npcItem.icon.iconMc")));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->numChildren(), 0);
    EXPECT_TRUE(visible(row(4, "npcItem")));
}

TEST_F(SeatLadder, ASeatAtTheRangesEndIsNoSeat) {
    // 2147483648 from the server reads as the lowest int.
    user->zc = std::numeric_limits<int32_t>::min();
    openLadder();
    EXPECT_EQ(screen()->page(), 1);
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "109");
    EXPECT_EQ(frameOf(row(1, "npcItem.bg")), 3);
    tap("r.zuociMain.curBtn");
    EXPECT_EQ(ZuoCiInfoMediator::zc, 108) << "the next seat is the last one";
}

TEST_F(SeatLadder, TheTopSeatHasNothingToChallenge) {
    user->zc = 1;
    openLadder();
    EXPECT_EQ(screen()->page(), 22);
    EXPECT_FALSE(visible(row(1, "cover"))) << "no cover for the holder of seat 1";
    EXPECT_EQ(frameOf(row(2, "npcItem.bg")), 3) << "the player's own seat";
    tap("r.zuociMain.curBtn");
    EXPECT_EQ(lastAlertMsg(), "您已经通关座次，无需挑战！");
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
}

TEST_F(SeatLadder, TheNextSeatOpensAndTheReturnShowsTheSamePage) {
    openLadder();
    heard->log.clear();
    tap("r.zuociMain.curBtn");
    EXPECT_EQ(ZuoCiInfoMediator::zc, 108) << "a player without a seat challenges the last one";
    EXPECT_EQ(stack().back(), ZuoCiInfoMediator::NAME);
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);

    // Back on the campaign screen with status 1: the ladder asks and draws.
    back();
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
    expectRequest({.option = "rank", .task = "qqzcxx"});
    EXPECT_EQ(proxy<StatusProxy>(StatusProxy::NAME)->getStatus(22), 1);
    reply({{"status", 0}, {"zc", 104}, {"zg", 1500}});
    EXPECT_EQ(user->zc, 104);
    EXPECT_EQ(user->zg, 1500);
    EXPECT_EQ(screen()->type(), 1);
    EXPECT_EQ(screen()->page(), 1) << "the page the seat was opened from";
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "104");
    EXPECT_EQ(frameOf(row(5, "bbg")), 2) << "the player has a seat now";

    // A row opens its seat, remembering the page.
    tap("r.zuociMain._next");
    tap(row(4));
    EXPECT_EQ(ZuoCiInfoMediator::zc, 103);
    EXPECT_EQ(ChuangGuanMediator::lastpage, 2);
    back();
    reply({{"status", 0}});
    EXPECT_EQ(screen()->page(), 2);
    EXPECT_EQ(user->zc, 104) << "a reply without a seat leaves it";

    // The back button forgets the page.
    ChuangGuanMediator::lastpage = 5;
    tap("r.zuociMain.back_btn");
    EXPECT_EQ(ChuangGuanMediator::lastpage, 0);
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
}

TEST_F(SeatLadder, AFailedLadderReplyDrawsNothing) {
    openLadder();
    tap("r.zuociMain.curBtn");
    back();
    ASSERT_EQ(task(), "qqzcxx");
    reply({{"status", 1005}});
    EXPECT_FALSE(find("r.zuociMain"));
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZuoCiInfoMediator::NAME}) << "the seat's screen stays";
}

TEST_F(SeatLadder, BelowLevelEighteenTheTabStaysShut) {
    user->level = 17;
    openWith();
    heard->log.clear();
    tap("r.SmallLevelUI.zcBtn");
    EXPECT_EQ(lastAlertMsg(), "该功能18级开放！");
    EXPECT_FALSE(find("r.zuociMain"));
    EXPECT_EQ(screen()->type(), 0);
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
}

TEST_F(SeatLadder, TheCampaignTabAndTheRulesFromTheLadder) {
    openWith();
    enterChapter(1, 2);
    tap("r.SmallLevelUI.zcBtn");
    ASSERT_TRUE(find("r.zuociMain"));
    EXPECT_TRUE(find("r.SmallLevelUI")) << "the map stays beneath the ladder";
    const size_t sent = http().requests().size();
    tap("r.zuociMain.btn_guize");
    EXPECT_TRUE(facade().hasMediator("ZuoCiGuiZeMediator"));

    heard->log.clear();
    tap("r.zuociMain.cgBtn");
    EXPECT_EQ(screen()->type(), 0);
    EXPECT_FALSE(find("r.zuociMain"));
    EXPECT_TRUE(find("r.SmallLevelUI.npcContainer.npc2")) << "the run's stage map from the model";
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(heard->count(GameFacade::ON_PRESS), 0u);
}

} // namespace
