// The treasury and its capacity raise: amounts, gauge, countdown, the levy from
// the treasury, the raise's states and its bonus arithmetic.
#include "game/home/HomeSteps.h"
#include "view/YinkuMediator.h"
#include "view/YinkuTSMediator.h"

using rt::Json;

namespace {

// Fixture for the treasury panel and the capacity raise opened from it. The city record is filled
// between bootHome() and enterHome(), then the panel is reached by taps through the market's menu,
// and time passes by sending the second timer directly.
class Treasury : public HomeSteps {
  protected:
    void openTreasury(const Json& cityReply) {
        bootHome();
        // A raise is still to be had, which keeps the raise button on the panel. The pair in tstj
        // is the VIP level it needs and the notes it costs.
        cityRecord->xjykjc = 5;
        cityRecord->tstj = Json::array({2, 500});
        enterHome(cityReply);
        // The first tap opens the building's menu, and only then is there a treasury button to
        // tap.
        tap(at("btnZS"));
        tap(at("btnZSm.btnYK"));
        ASSERT_TRUE(facade().hasMediator(YinkuMediator::NAME));
    }
    // The body is the number of seconds gone by. Sending it by hand moves the countdowns without
    // moving the harness clock.
    void second(int seconds) { facade().sendNotification(GameFacade::SECOND_TIMER, Json(seconds)); }
    // The glyphs drawn under a name in the treasury's digit holder.
    std::string digitsNamed(const std::string& name) const {
        // If the holder is no container the result is an empty string, so the comparison fails in
        // the test instead of the cast crashing it.
        auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need("r.yinku.mcRL"));
        return holder ? glyphsOf(holder->getChildByName(name).get()) : "";
    }
};

TEST_F(Treasury, AmountsShowTwoDecimals) {
    // 0.57 times 100 is 56.99999999999999 in a double, so plain truncation would show 0.56. A
    // value that is not a number shows as zero.
    const std::vector<std::pair<double, std::string>> table{{1234.5, "1234.50"}, {0.57, "0.57"},
                                                            {0.05, "0.05"},      {0, "0.00"},
                                                            {366, "366.00"},     {std::nan(""), "0.00"}};
    for (const auto& [copper, text] : table)
        EXPECT_EQ(YinkuMediator::amountText(copper), text) << copper;
}

TEST_F(Treasury, TheGaugeStopsAtThePercentAndShowsEmptyWithoutACapacity) {
    EXPECT_EQ(YinkuMediator::gaugeFrame(183, 366), 50);
    EXPECT_EQ(YinkuMediator::gaugeFrame(366, 366), 100);
    // 367.5 of 366 is a little over 100 percent and is held at 100. A capacity of zero gives 0
    // instead of a division by zero.
    EXPECT_EQ(YinkuMediator::gaugeFrame(367.5, 366), 100);
    EXPECT_EQ(YinkuMediator::gaugeFrame(50, 0), 0);
    EXPECT_EQ(YinkuMediator::gaugeFrame(std::nan(""), 366), 0);
}

TEST_F(Treasury, WhileTheLevyCountsDownTheCountdownShowsAndTheLevyComesBackAtZero) {
    openTreasury(city({{"sccd", 2}, {"scljtq", 0.05}}));
    EXPECT_TRUE(tappable("r.yinku.btnFH"));
    EXPECT_FALSE(shown("r.yinku.btnZS"));
    EXPECT_TRUE(shown("r.yinku.btnZSD"));
    EXPECT_TRUE(shown("r.yinku.mcZSSJ"));
    EXPECT_EQ(digitsNamed("ykbai"), "0.05/");
    EXPECT_EQ(digitsNamed("zljb"), "366");
    // 0.05 of 366 is about 0.01 percent, so the gauge is at zero, and a clip's first frame is
    // number 1.
    EXPECT_EQ(frameOf("r.yinku.mcbfb"), 1) << "0 percent";
    second(1);
    EXPECT_EQ(textOf("r.yinku.mcZSSJ.txtSYSJ"), "00:00:01");
    // The second tick brings the countdown from 1 to 0, and the panel swaps the countdown and the
    // inactive button for the live one.
    second(1);
    EXPECT_FALSE(shown("r.yinku.mcZSSJ"));
    EXPECT_TRUE(shown("r.yinku.btnZS"));
    EXPECT_FALSE(shown("r.yinku.btnZSD"));
}

TEST_F(Treasury, TheAmountFollowsTheTreasurysGrowth) {
    bootHome();
    // Growth is given per minute: 600 adds 600 / 60 = 10 for one timer, taking 183 to 193. That is
    // 52.7 percent of 366, shown as frame 53.
    cityRecord->dwsszl = 600;
    cityRecord->xjykjc = 5;
    enterHome(city({{"sccd", 0}, {"scljtq", 183}}));
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    EXPECT_EQ(frameOf("r.yinku.mcbfb"), 50);
    EXPECT_EQ(digitsNamed("ykbai"), "183.00/");
    second(1);
    EXPECT_EQ(digitsNamed("ykbai"), "193.00/");
    EXPECT_EQ(frameOf("r.yinku.mcbfb"), 53);
    EXPECT_FALSE(shown("r.yinku.mcZSSJ"));
    EXPECT_FALSE(shown("r.yinku.btnZSD"));
}

TEST_F(Treasury, LevyingAnOccupiedCityAsksAndCancellingLeavesTheInactiveButtonUntilTheNextSecond) {
    // The city is marked as occupied and names the occupier, which is what makes the levy ask
    // before it is sent.
    openTreasury(city({{"sccd", 0}, {"scljtq", 100}, {"oct", 1}, {"uid", 600}}));
    tap("r.yinku.btnZS");
    EXPECT_EQ(lastAlertMsg(), "现在征税将会上缴10%铜钱给占领者，确定继续收税？");
    EXPECT_EQ(lastTag(), "收税");
    EXPECT_FALSE(shown("r.yinku.btnZS"));
    EXPECT_TRUE(shown("r.yinku.btnZSD"));
    // Dismissing the alert does not redraw the panel. The next tick does, and since the countdown
    // stands at zero it puts the live button back.
    closeAlert();
    EXPECT_TRUE(shown("r.yinku.btnZSD"));
    second(1);
    EXPECT_TRUE(shown("r.yinku.btnZS"));
}

TEST_F(Treasury, LevyingFromTheTreasuryTheHomeCityCountsAgain) {
    openTreasury(city({{"sccd", 0}, {"scljtq", 100}}));
    tap("r.yinku.btnZS");
    EXPECT_EQ(task(), "sczs");
    reply({{"status", 0}, {"sccd", 60}, {"scljtq", 0}, {"hqtq", 100}});
    // The record holds one second more than the reply gave, because the next tick takes one off
    // before anything is shown: 61 becomes 60 and reads 00:01:00.
    EXPECT_EQ(cityRecord->sccd, 61);
    second(1);
    EXPECT_EQ(textOf("r.yinku.mcZSSJ.txtSYSJ"), "00:01:00");
}

TEST_F(Treasury, WithNoRaiseLeftTheRaiseButtonGivesWayToTheMark) {
    bootHome();
    // Zero here means that there is no further raise, so the button is replaced by the mark for a
    // treasury at its full size.
    cityRecord->xjykjc = 0;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    EXPECT_FALSE(shown("r.yinku.btnTS"));
    EXPECT_TRUE(shown("r.yinku.mcYKYM"));
    tap("r.yinku.btnFH");
    EXPECT_FALSE(facade().hasMediator(YinkuMediator::NAME));
    EXPECT_FALSE(find("r.yinku"));
}

TEST_F(Treasury, TheRaiseShowsItsBonusesAndRaises) {
    bootHome();
    // The bonuses are percentages of the base: 15 percent of 1000 is the present 150, and 20
    // percent is the 200 the next raise offers.
    cityRecord->ykjbrl = 1000;
    cityRecord->ykjc = 15;
    cityRecord->xjykjc = 20;
    cityRecord->updateYkrl();
    cityRecord->tstj = Json::array({2, 500});
    user->yl = 800;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    tap("r.yinku.btnTS");
    ASSERT_TRUE(facade().hasMediator(YinkuTSMediator::NAME));
    // Frame 1 is the layout with the VIP line, and frame 2 the one without it.
    EXPECT_EQ(frameOf("r.yinkusj"), 1);
    EXPECT_EQ(textOf("r.yinkusj.txtYHDJ"), "VIP2");
    EXPECT_EQ(textOf("r.yinkusj.txtSCDJ"), "8");
    EXPECT_EQ(textOf("r.yinkusj.txtJCRL"), "1000");
    EXPECT_EQ(textOf("r.yinkusj.txtVJCRL"), "150");
    EXPECT_EQ(textOf("r.yinkusj.txtVXJJCRL"), "200");
    EXPECT_EQ(textOf("r.yinkusj.txtXHYP"), "500");
    EXPECT_EQ(field("r.yinkusj.txtXHYP")->textColor(), YinkuTSMediator::kEnough);
    EXPECT_TRUE(shown("r.yinkusj.btnTS"));
    EXPECT_FALSE(shown("r.yinkusj.btnTSD"));
    EXPECT_FALSE(shown("r.yinkusj.btnVIP"));

    tap("r.yinkusj.btnTS");
    EXPECT_EQ(task(), "tsykrl");
    // The raise panel closes as soon as the request goes out. The treasury under it stays open and
    // takes in the reply.
    EXPECT_FALSE(facade().hasMediator(YinkuTSMediator::NAME));
    // The notice names the whole bonus after the raise, 15 + 20 = 35 percent, not the step just
    // gained. The capacity becomes 1000 * 1.35 = 1350, and with no raise left the button goes.
    reply({{"status", 0}, {"tstj", Json::array({3, 800})}, {"xjykjc", 0}, {"ykjc", 35}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("银库容量 +35%"));
    EXPECT_EQ(digitsNamed("zljb"), "1350");
    EXPECT_FALSE(shown("r.yinku.btnTS"));
    EXPECT_TRUE(shown("r.yinku.mcYKYM"));
}

TEST_F(Treasury, ARaiseWithoutAVipLevelHasNoVipLine) {
    bootHome();
    cityRecord->xjykjc = 5;
    // A needed VIP level of zero selects the second layout, which has no VIP text at all, so the
    // lookup finds nothing.
    cityRecord->tstj = Json::array({0, 300});
    user->setVipLevel(0);
    user->yl = 100;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    tap("r.yinku.btnTS");
    EXPECT_EQ(frameOf("r.yinkusj"), 2);
    EXPECT_FALSE(find("r.yinkusj.txtYHDJ"));
    EXPECT_FALSE(shown("r.yinkusj.btnVIP"));
    // Silver short: the inactive button, the count in dark red.
    EXPECT_FALSE(shown("r.yinkusj.btnTS"));
    EXPECT_TRUE(shown("r.yinkusj.btnTSD"));
    EXPECT_EQ(field("r.yinkusj.txtXHYP")->textColor(), YinkuTSMediator::kShort);
}

TEST_F(Treasury, EnoughVipButTooFewNotesShowsTheInactiveRaise) {
    bootHome();
    cityRecord->xjykjc = 5;
    cityRecord->tstj = Json::array({2, 500});
    // One note short of the price, to pin the boundary. The VIP level is enough, so only the count
    // turns to the shortage colour and no VIP button is offered.
    user->yl = 499;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    tap("r.yinku.btnTS");
    EXPECT_FALSE(shown("r.yinkusj.btnTS"));
    EXPECT_TRUE(shown("r.yinkusj.btnTSD"));
    EXPECT_EQ(field("r.yinkusj.txtXHYP")->textColor(), YinkuTSMediator::kShort);
    EXPECT_EQ(field("r.yinkusj.txtYHDJ")->textColor(), YinkuTSMediator::kEnough);
    EXPECT_FALSE(shown("r.yinkusj.btnVIP"));
}

TEST_F(Treasury, BecomingVipClosesBothAndRecharges) {
    bootHome();
    cityRecord->xjykjc = 5;
    // Level 5 is above what the player has, so the VIP button appears and leads to the recharge.
    cityRecord->tstj = Json::array({5, 500});
    GameProxy::kfcz = 0;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    tap("r.yinku.btnTS");
    EXPECT_EQ(field("r.yinkusj.txtYHDJ")->textColor(), YinkuTSMediator::kShort);
    tap("r.yinkusj.btnVIP");
    // Both panels have to go, the raise and the treasury below it, before the recharge takes over.
    EXPECT_FALSE(facade().hasMediator(YinkuTSMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(YinkuMediator::NAME));
    EXPECT_EQ(lastTag(), "zwkf") << "the recharge: closed on this server";
}

} // namespace
