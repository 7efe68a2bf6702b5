// The home city's garrison: the panel by who holds the city, the slogan's blink,
// collecting the profit, the countdown and earnings, the general picker, the
// random defence strategy and a refused one.
#include <cmath>

#include "game/home/HomeSteps.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "view/CelueMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"

using rt::Json;

namespace {

// Another player and the general that holds the city for him.
Json occupier(Json with) {
    // The holder's fields are written one by one over a copy of the given ones, so on a shared key
    // the holder's value wins and the rest passes through. A server reply can therefore be built
    // by passing its status and pid in.
    const Json holder{{"uid", 600},   {"un", "高俅"},      {"ul", 20},
                      {"gid", 9},     {"gname", "史文恭"}, {"giid", "TX064"},
                      {"glevel", 40}, {"gxyd", 4},         {"zlxy", "此城归我"}};
    for (const auto& [key, value] : holder.items())
        with[key] = value;
    return with;
}
// A city that another player holds.
Json occupied() {
    // The type 1 given here replaces the default 2 of city(), and 1200 seconds are left, so the
    // period is still running when the screen opens.
    return HomeSteps::city(occupier({{"oct", 1}, {"time", 1200}, {"dzljtq", 10}}));
}

class Garrison : public HomeSteps {
  protected:
    // Sends a single tick that reports this many seconds; it does not move the clock that
    // advance() drives. A tick of 5 is thus one notification, not five.
    void second(int seconds) { facade().sendNotification(GameFacade::SECOND_TIMER, Json(seconds)); }
    WujiangTouxiang* portrait() const {
        return dynamic_cast<WujiangTouxiang*>(need(at("mcHead.mcZLB.mcTX")));
    }
};

// The record from guarded() has time 0, hence the collect mark. Its colour 3 puts the background
// on frame 4, one past the value, and its gxj of 4 gives the four stars.
TEST_F(Garrison, TheOwnGeneralIsDrawnWithTheCollectMarkOnceThePeriodIsOver) {
    openHome(guarded());
    EXPECT_TRUE(shown(at("mcHead.mcZLB")));
    EXPECT_FALSE(shown(at("btnShou")));
    EXPECT_TRUE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcZhanXY")));
    EXPECT_EQ(textOf(at("mcHead.mcZLB.txtZhanXY")), "");
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(at("mcHead.mcZLB.mcTX.iconMc")));
    ASSERT_EQ(icon->numChildren(), 1);
    EXPECT_EQ(icon->getChildAt(0)->className(), "TX071");
    EXPECT_EQ(frameOf(at("mcHead.mcZLB.mcTX.bgMc")), 4);
    EXPECT_EQ(textOf(at("mcHead.mcZLB.mcTX.lvTxt")), "30");
    ASSERT_TRUE(portrait()->stars());
    EXPECT_EQ(portrait()->stars()->numChildren(), 4);
    EXPECT_FALSE(home()->sloganBlinking());
}

TEST_F(Garrison, AGarrisonStillCountingHasNoMark) {
    openHome(guarded({{"time", 60}}));
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
}

// The redraw after clearing the record's flag must leave the mark as it was: freshView() does not
// read tk again.
TEST_F(Garrison, TheMarkTkIsSetOnceWhenTheCityIsBuilt) {
    openHome(guarded({{"tk", 1}}));
    EXPECT_TRUE(shown(at("mcHead.mcZLB.mcTX.mcTK")));
    cityRecord->tk = false;
    home()->freshView();
    EXPECT_TRUE(shown(at("mcHead.mcZLB.mcTX.mcTK")));
}

TEST_F(Garrison, AnOccupiedCityShowsTheSloganHiddenFiveSecondsThenThreeSecondsShown) {
    openHome(occupied());
    EXPECT_TRUE(shown(at("mcHead.mcZLB")));
    EXPECT_FALSE(shown(at("btnShou")));
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    EXPECT_EQ(textOf(at("mcHead.mcZLB.txtZhanXY")), "此城归我");
    auto sloganShown = [&] {
        return shown(at("mcHead.mcZLB.mcZhanXY")) && shown(at("mcHead.mcZLB.txtZhanXY"));
    };
    EXPECT_FALSE(sloganShown());
    // Stopping one millisecond short and then adding it pins the switch to exactly 5000; a slogan
    // that came early would fail here, and a late one at the next check.
    advance(4999);
    EXPECT_FALSE(sloganShown());
    advance(1);
    EXPECT_TRUE(sloganShown());
    advance(3000);
    EXPECT_FALSE(sloganShown());
    // A redraw starts it afresh: hidden for five seconds again.
    advance(4000);
    // The redraw falls 4000 into a hidden phase. Had the old cycle gone on, 5000 later it would
    // stand at 9000, which is one cycle of 8000 plus 1000, and the slogan would be hidden. Seeing
    // it at the last check proves the restart.
    home()->freshView();
    EXPECT_FALSE(sloganShown());
    advance(4999);
    EXPECT_FALSE(sloganShown());
    advance(1);
    EXPECT_TRUE(sloganShown());
    // An occupied city never shows the collect mark, even with its period over.
    cityRecord->occupyTime = 0;
    // The field was changed behind the screen's back, so a tick is sent to give the screen its
    // chance to react to the zero.
    second(1);
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
}

TEST_F(Garrison, ThePortraitCollectsWhenTheMarkShowsAndOpensTheGarrisonPopUpOtherwise) {
    popUpStandIn("ZhuShouMediator");
    openHome(guarded());
    tap(at("mcHead.mcZLB.mcTX"));
    EXPECT_EQ(task(), "sqsy");
    EXPECT_EQ(param("option"), "city");
    EXPECT_EQ(param("gid"), "71");
    EXPECT_EQ(param("pid"), "500123");
    EXPECT_EQ(presses.back(), "mcTX");
    EXPECT_FALSE(popUp("ZhuShouMediator"));
    // Status 1002 refuses the collection and brings the seconds still to wait. The record takes
    // over the 40 and the mark goes without a notice, which is why the second tap on the same
    // portrait opens the pop-up instead of asking again.
    reply({{"status", 1002}, {"ltt", 40}});
    EXPECT_EQ(cityRecord->occupyTime, 40);
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    EXPECT_TRUE(noticeTexts().empty());

    tap(at("mcHead.mcZLB.mcTX"));
    EXPECT_TRUE(popUp("ZhuShouMediator"));
}

TEST_F(Garrison, ACollectedProfitIsShownUntilItsOk) {
    openHome(guarded());
    tap(at("mcHead.mcZLB.mcTX"));
    // The status comes as a string here and as a number elsewhere, and both must be read as
    // success. The reply restarts the period at 3600 and empties the accrued copper, while the
    // amount shown comes from hqtq.
    reply({{"status", "0"}, {"time", 3600}, {"dzljtq", 0}, {"hqtq", 350}});
    EXPECT_EQ(cityRecord->occupyTime, 3600);
    EXPECT_EQ(cityRecord->dzljtq, 0);
    ASSERT_TRUE(home()->profitClip());
    EXPECT_EQ(textOf(at("ovra_cc_syts.txtTQ")), "350");
    EXPECT_FALSE(shown(at("ovra_cc_syts.mcJNS")));
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    tap(at("ovra_cc_syts.btnOk"));
    // The clip has to be gone from the display list, not just hidden, so this uses find() and not
    // shown().
    EXPECT_FALSE(find(at("ovra_cc_syts")));
}

TEST_F(Garrison, ACityTakenWhileCollectingShowsItsOccupier) {
    openHome(guarded());
    tap(at("mcHead.mcZLB.mcTX"));
    reply(occupier({{"status", 1021}, {"pid", user->playerId}}));
    EXPECT_EQ(lastAlertMsg(), "您的城池已被其它人占领！");
    // The reply carries no oct, so the change from 0 to 1 has to come from the handling of status
    // 1021 itself.
    EXPECT_EQ(cityRecord->occupyType, 1);
    EXPECT_EQ(cityRecord->occupyUName, "高俅");
    EXPECT_EQ(textOf(at("mcHead.mcZLB.txtZhanXY")), "此城归我");
    EXPECT_TRUE(home()->sloganBlinking());
}

// The rate is rounded to hundredths before it is multiplied by the seconds. 0.125 becomes 13
// hundredths, so ten seconds give 130, or 1.3, and not 1.25. In the third case 35025 + 3 * 35 =
// 35130 hundredths, or 351.3.
TEST_F(Garrison, EarningsCountInWholeHundredthsRoundedHalfUp) {
    EXPECT_DOUBLE_EQ(UserMapMediator::earnings(0, 0.125, 1), 0.13);
    EXPECT_DOUBLE_EQ(UserMapMediator::earnings(0, 0.125, 10), 1.3);
    EXPECT_DOUBLE_EQ(UserMapMediator::earnings(350.25, 0.35, 3), 351.3);
    // Past 21.4 million copper the hundredths still fit.
    EXPECT_DOUBLE_EQ(UserMapMediator::earnings(30000000.5, 0.35, 2), 30000001.2);
    // An amount that is not a number counts as zero, so only the two seconds at 0.5 remain.
    EXPECT_DOUBLE_EQ(UserMapMediator::earnings(std::nan(""), 0.5, 2), 1);
    // A rate at the range's ends over a long tick: as near as a double gets.
    struct Case {
        double earned, rate;
        // Must be wider than 32 bits signed, since the last case runs for 4294967295 seconds.
        int64_t seconds;
    } cases[] = {{0, 1e300, 2147483647},
                 {0, -1e300, 2147483647},
                 {1e300, 1e300, 2147483647},
                 {0, 4294967295, 2147483647},
                 {-1e300, 9007199254740993.0, 4294967295}};
    // 1e300 times 2147483647 is beyond the largest double, so a plain product would be infinite.
    // The result must stay finite and keep the sign of the rate; its exact value is not checked.
    for (const auto& c : cases) {
        const double v = UserMapMediator::earnings(c.earned, c.rate, c.seconds);
        EXPECT_TRUE(std::isfinite(v)) << c.rate;
        EXPECT_EQ(v > 0, c.rate > 0) << c.rate;
    }
}

TEST_F(Garrison, TheLastSecondsOfThePeriodEarnWhatIsLeftAndShowTheMarkAtOnce) {
    bootHome();
    // The rate has to be in place before the home screen is entered, which is why booting and
    // entering are separate steps here.
    user->tqzzl = 0.125;
    enterHome(guarded({{"time", 3}, {"dzljtq", 0}}));
    EXPECT_FALSE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    second(1);
    EXPECT_EQ(cityRecord->occupyTime, 2);
    EXPECT_DOUBLE_EQ(cityRecord->dzljtq, 0.13);
    // Five seconds are reported but only two are left, so only two are paid: 0.13 + 2 * 0.13 =
    // 0.39. The countdown stops at 0 and does not go negative.
    second(5);
    EXPECT_EQ(cityRecord->occupyTime, 0);
    EXPECT_DOUBLE_EQ(cityRecord->dzljtq, 0.39);
    EXPECT_TRUE(shown(at("mcHead.mcZLB.mcTX.mcSY")));
    // With the period over, a further tick earns nothing.
    second(5);
    EXPECT_DOUBLE_EQ(cityRecord->dzljtq, 0.39);
}

TEST_F(Garrison, GarrisoningAsksThenOpensThePickerForTheOwnCity) {
    standIns({"Occupy_ChooseWuJiangMediator"});
    openHome();
    tap(at("btnShou"));
    EXPECT_EQ(lastTag(), "shou");
    answerOk();
    EXPECT_EQ(stack().back(), "Occupy_ChooseWuJiangMediator");
    // The default city has no garrison. The picker's target is static and is filled only after the
    // question is answered; it names the player's own id.
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target, (Json{{"mode", 4}, {"tuid", 500123}}));
}

struct PickerCase {
    std::string notification;
    bool occupiedCity;
    int mode;
};
// Adds the parameter to the Garrison fixture, so that both requests run through the same steps and
// helpers.
class GarrisonPicker : public Garrison, public ::testing::WithParamInterface<PickerCase> {};

// The counter-attack against an occupier, or another general for the garrison.
TEST_P(GarrisonPicker, TheGarrisonPopUpsRequestOpensThePicker) {
    const PickerCase c = GetParam();
    standIns({"Occupy_ChooseWuJiangMediator"});
    openHome(c.occupiedCity ? occupied() : guarded());
    facade().sendNotification(c.notification);
    EXPECT_EQ(stack().back(), "Occupy_ChooseWuJiangMediator");
    // The target is the player's own id in both cases, even when the city is held by player 600;
    // only the mode tells a counter-attack from a change of general.
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target, (Json{{"mode", c.mode}, {"tuid", 500123}}));
}
INSTANTIATE_TEST_SUITE_P(Requests, GarrisonPicker,
                         ::testing::Values(PickerCase{GameFacade::FAN_JI, true, 2},
                                           PickerCase{GameFacade::CHANGE_FANGHOU_WJ, false, 4}));

TEST_F(Garrison, TheRandomStrategyFollowsItsBounds) {
    const std::vector<std::pair<double, int>> table{{0, 3},   {0.2, 3},   {0.329, 3}, {0.33, 2}, {0.331, 1},
                                                    {0.5, 1}, {0.669, 1}, {0.67, 2},  {0.99, 2}};
    // The samples sit close to both bounds: 0.329 gives 3, 0.33 itself gives 2 and 0.331 gives 1;
    // then 0.669 still gives 1 and 0.67 gives 2.
    for (const auto& [r, strategy] : table)
        EXPECT_EQ(CelueMediator::strategyOf(r), strategy) << r;
    EXPECT_EQ(CelueMediator::name(CelueMediator::FS, 1), "偷营劫寨");
    EXPECT_EQ(CelueMediator::name(CelueMediator::JG, 3), "引蛇出洞");
    EXPECT_EQ(CelueMediator::name(CelueMediator::FS, 0), "无");
}

TEST_F(Garrison, APendingStrategyIsSentOnceAtTheNextCityLoad) {
    standIns({"RenwuListMediator"});
    // The flag is static and outlives a screen, so it has to be set before the city loads and must
    // be down again afterwards, or each later load would send another strategy.
    UserMapMediator::isCL = true;
    openHome(guarded());
    EXPECT_FALSE(UserMapMediator::isCL);
    ASSERT_EQ(task(), "szgfcl");
    EXPECT_EQ(param("tuid"), "");
    const int st = std::stoi(param("st"));
    EXPECT_TRUE(st >= 1 && st <= 3);
    // The strategy is random, so the test checks its range and compares it with the record. The
    // record already holds it before the server has answered.
    EXPECT_EQ(cityRecord->zscl, st);
    reply({{"status", 0}});
    // Back again within the throttle: drawn from the record, nothing more sent.
    tap(at("btnRW"));
    const size_t sent = http().requests().size();
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    EXPECT_EQ(http().requests().size(), sent);
}

TEST_F(Garrison, ARefusedStrategyIsPutBackAndCanBeSentAgain) {
    openHome(guarded({{"zscl", 2}}));
    cityRecord->szgfcl(3);
    // The new value is written at once and the old one is kept for a refusal: 2 becomes 3, and
    // status 1005 brings back the 2. Sending 3 again must then go out as a new request.
    EXPECT_EQ(cityRecord->zscl, 3);
    reply({{"status", 1005}});
    EXPECT_EQ(cityRecord->zscl, 2);
    cityRecord->szgfcl(3);
    EXPECT_EQ(task(), "szgfcl");
    reply({{"status", 0}});
    EXPECT_EQ(cityRecord->zscl, 3);
    // Another player's city keeps its own.
    cityRecord->tcl = 1;
    // With a player id given, the value concerned is tcl and not zscl, and a refusal must restore
    // that one.
    cityRecord->szgfcl(2, 600);
    reply({{"status", 1009}});
    EXPECT_EQ(cityRecord->tcl, 1u);
}

TEST_F(Garrison, AStrategyRefusedBecauseTheCityChangedHandsShowsTheOccupier) {
    openHome(guarded());
    cityRecord->szgfcl(1);
    reply(
        {{"status", 1021}, {"pid", 500123}, {"uid", 600}, {"un", "高俅"}, {"gid", 9}, {"zlxy", "此城归我"}});
    EXPECT_EQ(lastAlertMsg(), "您的城池已被其它人占领！");
    // Neither the 1 just sent nor the 2 from before survives: with another holder in the city the
    // own strategy is reset.
    EXPECT_EQ(cityRecord->zscl, 0);
    EXPECT_EQ(textOf(at("mcHead.mcZLB.txtZhanXY")), "此城归我");
}

TEST_F(Garrison, ThePortraitWidgetDrawsQualityStarsAndLevel) {
    bootHome();
    auto widget = rt::Assets::instance().createAs<WujiangTouxiang>("WujiangTouxiang");
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->child("bgMc")->visible());
    widget->setStyle({{"tx", "TX064"}, {"color", 3}, {"star", 4}, {"xm", "鲁智深"}, {"jb", 28}, {"zy", 2}});
    EXPECT_EQ(widget->child<rt::MovieClip>("bgMc")->currentFrame(), 4);
    ASSERT_TRUE(widget->stars());
    ASSERT_EQ(widget->stars()->numChildren(), 4);
    // The star's class carries the colour 3, while the star value 4 sets how many there are.
    EXPECT_EQ(widget->stars()->getChildAt(0)->className(), "GenStar3");
    EXPECT_EQ(widget->child<rt::TextField>("nameTxt")->text(), "鲁智深");
    EXPECT_EQ(widget->child<rt::MovieClip>("mcJob")->currentFrame(), 2);
    // Star values 0 and 6 give no row at all, and the four stars drawn before must be gone. Level
    // 0 leaves the text empty instead of showing a zero.
    for (int star : {0, 6}) {
        widget->setStyle({{"tx", "TX064"}, {"color", 3}, {"star", star}, {"jb", 0}});
        EXPECT_FALSE(widget->stars());
        EXPECT_EQ(widget->child<rt::TextField>("lvTxt")->text(), "");
    }
    // A portrait the catalogue has no clip of: no portrait, nothing breaks.
    widget->setStyle({{"tx", "NoSuchPortrait"}, {"color", 1}});
    EXPECT_EQ(widget->child<rt::DisplayObjectContainer>("iconMc")->numChildren(), 0);
    // A null style clears the widget back to the hidden background it had when created.
    widget->setStyle(nullptr);
    EXPECT_FALSE(widget->child("bgMc")->visible());
}

} // namespace
