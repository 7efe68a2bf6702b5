// The garrison pop-up: the view by kind and holding with its buttons, time and
// copper, the strategy row, a refused strategy, and where its buttons lead.
#include "game/home/OtherCitySteps.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/ZhuShouMediator.h"

using rt::Json;

namespace {

// The own general 71 guarding, with half a minute of its period left.
Json ownGarrison(const Json& with = Json::object()) {
    Json record{{"time", 30}, {"dzljtq", 12.5}};
    // A key in `with` replaces the default of the same name and other keys are added, so {{"oct",
    // 1}} keeps time 30 and dzljtq 12.5.
    for (const auto& [key, value] : with.items())
        record[key] = value;
    return HomeSteps::guarded(record);
}

// Reads the pop-up from two sides: the mediator through the facade, and the clips under
// p.zhushouxxUI. Tests in the own city open it by tapping the general's picture; those in another
// city register the mediator with the visited city's record.
class GarrisonPopUp : public OtherCitySteps {
  protected:
    // Gives an empty pointer once the mediator is no longer registered, which is how the tests
    // tell that a button closed the pop-up.
    static std::shared_ptr<ZhuShouMediator> popUp() {
        return facade().retrieveMediatorAs<ZhuShouMediator>(ZhuShouMediator::NAME);
    }
    static std::string at(const std::string& path) { return "p.zhushouxxUI." + path; }
    // Which of the view's buttons show.
    std::vector<std::string> buttons() const {
        // The names come out in the order of this list, not of the screen, so expected lists must
        // follow it. Each clip must exist, visible or not, because the result of find() is
        // dereferenced unchecked.
        std::vector<std::string> out;
        for (const char* name :
             {"btnShouQu", "btnHuan", "btnFanji", "zhanling", "jiejiu", "chefang", "cc_btn"})
            if (find(at(name))->visible()) out.push_back(name);
        return out;
    }
    // Visible strategy clips and which one is marked.
    std::vector<std::string> strategies() const {
        // A star marks the chosen strategy: {"1", "2*", "3"} means all three show and the second
        // is marked. A hidden clip is left out even if its selector is visible.
        std::vector<std::string> out;
        for (int i = 1; i <= 3; ++i) {
            const std::string clip = at("celue" + std::to_string(i));
            if (!find(clip)->visible()) continue;
            out.push_back(std::to_string(i) + (find(clip + ".selector")->visible() ? "*" : ""));
        }
        return out;
    }
    // The home city with the player's general 71 in the roster.
    void openOwnGarrison(const Json& cityReply) {
        // The roster is filled after the boot and before the city is entered. Its gid 71 is the
        // general guarding in ownGarrison(), from which the pop-up can take the picture TX071.
        bootHome();
        generals->workingGenerals = {std::make_shared<Json>(
            Json{{"gid", 71}, {"tx", "TX071"}, {"color", 3}, {"star", 4}, {"jb", 30}, {"xm", "林冲"}})};
        enterHome(cityReply);
        tap(HomeSteps::at("mcHead.mcZLB.mcTX"));
        ASSERT_TRUE(popUp());
    }
};

using Buttons = std::vector<std::string>;

TEST_F(GarrisonPopUp, ViewOneIsTheOwnGeneralGuardingTheOwnCity) {
    openOwnGarrison(ownGarrison());
    EXPECT_EQ(popUp()->shownView(), 1);
    EXPECT_EQ(frameOf(at("bt")), 1);
    EXPECT_EQ(buttons(), (Buttons{"btnHuan"}));
    EXPECT_EQ(textOf(at("scTxt")), "00:00:30");
    EXPECT_EQ(textOf(at("txtZLTQ")), "12.50");
    EXPECT_TRUE(shown(at("tq")));
    EXPECT_EQ(frameOf(at("scmc")), 1);
    EXPECT_FALSE(shown(at("type1")));
    EXPECT_EQ(strategies(), (Buttons{"1", "2*", "3"}));
    EXPECT_EQ(frameOf(at("jobTxtMc")), 1);
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(at("iconMc.iconMc")));
    ASSERT_EQ(icon->numChildren(), 1);
    EXPECT_EQ(icon->getChildAt(0)->className(), "TX071");
    // The home counts; the pop-up shows it each second, then the collect button.
    passSeconds(29);
    EXPECT_EQ(textOf(at("scTxt")), "00:00:01");
    // One second is left of the thirty, and five pass: the clock has to stop at zero and not run
    // below it.
    passSeconds(5);
    EXPECT_EQ(textOf(at("scTxt")), "00:00:00");
    EXPECT_TRUE(shown(at("btnShouQu")));
}

TEST_F(GarrisonPopUp, ViewTwoIsAnotherPlayerHoldingTheOwnCity) {
    openOwnGarrison(ownGarrison({{"oct", 1}, {"uid", 700001}, {"un", "高俅"}, {"zscl", 3}}));
    EXPECT_EQ(popUp()->shownView(), 2);
    EXPECT_EQ(frameOf(at("bt")), 2);
    EXPECT_EQ(buttons(), (Buttons{"btnFanji", "cc_btn"}));
    EXPECT_EQ(frameOf(at("type1")), 2);
    EXPECT_EQ(textOf(at("mc1")), "高俅");
    EXPECT_FALSE(shown(at("scTxt")));
    // Only the holder's strategy shows, zscl 3, without a mark, and its clip is moved to x 130.
    EXPECT_EQ(strategies(), (Buttons{"3"}));
    EXPECT_EQ(find(at("celue3"))->x(), 130);
}

// One case: the visited city's record, then the view number, buttons and strategies the pop-up
// should show for it.
struct VisitedView {
    Json record;
    int view;
    Buttons buttons;
    Buttons strategies;
};
class GarrisonPopUpVisited : public GarrisonPopUp, public ::testing::WithParamInterface<VisitedView> {};

TEST_P(GarrisonPopUpVisited, ChoosesItsViewByTheCitysState) {
    const VisitedView c = GetParam();
    bootHome();
    generals->workingGenerals = {std::make_shared<Json>(Json{{"gid", 9}, {"tx", "TX064"}, {"color", 4}})};
    enterHome();
    visit(c.record);
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    EXPECT_EQ(popUp()->shownView(), c.view);
    EXPECT_EQ(buttons(), c.buttons);
    EXPECT_EQ(strategies(), c.strategies);
}
// The holder's id decides the view. 600123, the visited city's own player, gives view 3; 500123,
// the player of this game, gives 4; a third player, 700001, gives 5; no holder gives 0. In view 5
// the jiejiu button shows for gx 1 and 3 but not for 2, and zscl 0 leaves no strategy visible.
INSTANTIATE_TEST_SUITE_P(
    Views, GarrisonPopUpVisited,
    ::testing::Values(
        VisitedView{OtherCitySteps::held(600123, {{"status", 0}, {"un", "林冲"}}), 3, {"zhanling"}, {"2"}},
        VisitedView{
            OtherCitySteps::held(500123, {{"time", 0}}), 4, {"btnShouQu", "chefang"}, {"1", "2*", "3"}},
        VisitedView{OtherCitySteps::held(700001, {{"gx", 2}}), 5, {"zhanling", "cc_btn"}, {"2"}},
        VisitedView{OtherCitySteps::held(700001, {{"gx", 3}}), 5, {"zhanling", "jiejiu", "cc_btn"}, {"2"}},
        VisitedView{
            OtherCitySteps::held(700001, {{"gx", 1}, {"zscl", 0}}), 5, {"zhanling", "jiejiu", "cc_btn"}, {}},
        VisitedView{OtherCitySteps::visited(), 0, {}, {}}));

TEST_F(GarrisonPopUp, ViewFourCountsWithTheCityBelowAndKeepsTheCopperWhenDone) {
    openHome();
    visit(held(500123, {{"time", 0}}));
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    EXPECT_EQ(textOf(at("scTxt")), "00:00:00");
    EXPECT_TRUE(shown(at("btnShouQu")));
    // With no time left at opening, the copper text stays empty; the second opening below, with
    // time running, shows it.
    EXPECT_EQ(textOf(at("txtZLTQ")), "");
    // The first pop-up goes before a second is registered under the same name, this time from a
    // record with three seconds left.
    facade().removeMediator(ZhuShouMediator::NAME);

    (*other()->nowRole())["time"] = 3;
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    EXPECT_EQ(textOf(at("txtZLTQ")), "12.50");
    EXPECT_EQ(frameOf(at("scmc")), 2);
    passSeconds(2);
    EXPECT_EQ(textOf(at("scTxt")), "00:00:01");
    // Copper grows by 0.50 a second here: 12.50 after two seconds is 13.50.
    EXPECT_EQ(textOf(at("txtZLTQ")), "13.50");
    EXPECT_FALSE(shown(at("btnShouQu")));
    // The third second ends the period and the fourth finds nothing to count. The copper stays at
    // the last amount shown, 13.50, and does not go on to 14.00.
    passSeconds(2);
    EXPECT_EQ(textOf(at("scTxt")), "00:00:00");
    EXPECT_TRUE(shown(at("btnShouQu")));
    EXPECT_EQ(textOf(at("txtZLTQ")), "13.50");
}

TEST_F(GarrisonPopUp, TheSameStrategySendsNothingAnotherIsSentAndKept) {
    openOwnGarrison(ownGarrison());
    // Counted after the opening, so that only requests sent by the tap can change the number.
    // Strategy 2 is already the marked one.
    const size_t sent = http().requests().size();
    tap(at("celue2"));
    EXPECT_EQ(http().requests().size(), sent);
    tap(at("celue3"));
    EXPECT_EQ(task(), "szgfcl");
    EXPECT_EQ(param("st"), "3");
    // For the own city tuid goes out empty; for a visited city it carries that city's player, as
    // the test with 600123 shows.
    EXPECT_EQ(param("tuid"), "");
    reply({{"status", 0}});
    EXPECT_EQ(cityRecord->zscl, 3);
    EXPECT_EQ(strategies(), (Buttons{"1", "2", "3*"}));
}

TEST_F(GarrisonPopUp, ARefusedStrategyShowsWhatTheRecordHoldsAndCanBeSentAgain) {
    openOwnGarrison(ownGarrison());
    tap(at("celue3"));
    reply({{"status", 1005}});
    EXPECT_EQ(cityRecord->zscl, 2);
    // The pop-up has to fall back to 2 as well as the record. If it kept 3, the next tap on celue3
    // would count as the same strategy and send nothing.
    EXPECT_EQ(popUp()->strategy(), 2);
    EXPECT_EQ(strategies(), (Buttons{"1", "2*", "3"}));
    tap(at("celue3"));
    EXPECT_EQ(task(), "szgfcl");
    EXPECT_EQ(param("st"), "3");
}

TEST_F(GarrisonPopUp, AChangeInAnotherCityUpdatesItsStrategyOnly) {
    openHome();
    // The own city's strategy (zscl) and the visited city's (tcl) start at different values, 1 and
    // 2, so a change written to the wrong field would be seen.
    cityRecord->zscl = 1;
    visit(held(500123));
    cityRecord->tcl = 2;
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    tap(at("celue3"));
    EXPECT_EQ(param("tuid"), "600123");
    reply({{"status", 0}});
    EXPECT_EQ(cityRecord->tcl, 3u);
    EXPECT_EQ(cityRecord->zscl, 1);
}

TEST_F(GarrisonPopUp, ChangingTheDefenderClosesAndAsksTheHomeForThePicker) {
    standIns({"Occupy_ChooseWuJiangMediator"});
    openOwnGarrison(ownGarrison());
    tap(at("btnHuan"));
    EXPECT_FALSE(popUp());
    EXPECT_EQ(stack().back(), "Occupy_ChooseWuJiangMediator");
    // The target is the player's own id, 500123, since the defender being changed is that of the
    // own city.
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target, (Json{{"mode", 4}, {"tuid", 500123}}));
}

TEST_F(GarrisonPopUp, VisitingTheHolderOfTheOwnCityOpensHisCity) {
    openOwnGarrison(ownGarrison({{"oct", 1}, {"uid", 700001}, {"un", "高俅"}}));
    tap(at("cc_btn"));
    EXPECT_FALSE(popUp());
    // The city to visit is passed through static fields of UserMapOtherMediator, and the request
    // that follows carries the same tuid.
    EXPECT_EQ(UserMapOtherMediator::tuid, 700001u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "高俅");
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
    EXPECT_EQ(task(), "qqwjccxx");
    EXPECT_EQ(param("tuid"), "700001");
}

TEST_F(GarrisonPopUp, VisitingTheHolderFromAnotherCityReloadsItInPlace) {
    openHome();
    visit(held(700001, {{"un", "高俅"}}));
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    tap(at("cc_btn"));
    EXPECT_EQ(task(), "qqwjccxx");
    EXPECT_EQ(param("tuid"), "700001");
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 700001u);
    // The visited city is already on top, so no new screen is pushed. The holder's name appears in
    // its head only once this reply is in.
    reply(visited({{"name", "高俅"}}));
    EXPECT_EQ(textOf("r.otherhome.mcHead.txtUName"), "高俅");
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

TEST_F(GarrisonPopUp, TheAttackRescueAndWithdrawGoToTheCityBelow) {
    const std::vector<std::pair<std::string, std::string>> buttons{{"zhanling", GameFacade::ZHAN_LING},
                                                                   {"jiejiu", GameFacade::JIE_JIE}};
    standIns({"Occupy_ChooseWuJiangMediator"});
    openHome();
    // With gx 1 view 5 shows both zhanling and jiejiu, so one record serves both taps.
    visit(held(700001, {{"gx", 1}}));
    auto heard = listen({GameFacade::ZHAN_LING, GameFacade::JIE_JIE, GameFacade::CHE_FANG}, "GarrisonLog");
    // The city opens the picker on the first, so the record is taken while it is shown.
    const auto role = other()->nowRole();
    for (const auto& [button, notification] : buttons) {
        // Each tap closes the pop-up, so every round registers a new one from the same record.
        facade().registerMediator(std::make_shared<ZhuShouMediator>(1, role));
        tap(at(button));
        EXPECT_FALSE(popUp());
        EXPECT_EQ(heard->log.back().name, notification);
        // A tap may leave an alert open; it is closed so that the next round starts without one.
        if (find("a.alert")) closeAlert();
    }
}

TEST_F(GarrisonPopUp, TheDetailsNameTheGeneralAndItsPlayer) {
    popUpStandIn("WuJiangInfo_messageBox_Mediator");
    openHome();
    visit(held(700001));
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    tap(at("info_btn"));
    EXPECT_FALSE(popUp());
    ASSERT_TRUE(HomeSteps::popUp("WuJiangInfo_messageBox_Mediator"));
    // The general is the one on guard, gid 9, and the player is its holder, 700001, not the city's
    // own player 600123. The qualified call is needed because the fixture's own popUp() takes no
    // name.
    EXPECT_EQ(HomeSteps::popUp("WuJiangInfo_messageBox_Mediator")->args.params,
              (Json{{"gid", 9}, {"tuid", 700001}}));
}

TEST_F(GarrisonPopUp, WithNoGeneralBothButtonsOnlyClose) {
    openHome();
    visit(visited());
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    // View 0 stands for a city nobody guards. There is no general to describe, so the details
    // button closes the pop-up just as closeBtn does.
    EXPECT_EQ(popUp()->shownView(), 0);
    tap(at("info_btn"));
    EXPECT_FALSE(popUp());
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    tap(at("closeBtn"));
    EXPECT_FALSE(popUp());
}

TEST_F(GarrisonPopUp, CollectingStaysOpenAndTheCityBelowAnswers) {
    openHome();
    visit(held(500123, {{"time", 0}}));
    facade().registerMediator(std::make_shared<ZhuShouMediator>(1, other()->nowRole()));
    tap(at("btnShouQu"));
    EXPECT_TRUE(popUp());
    EXPECT_EQ(task(), "sqsy");
    // gid is the general on guard and pid the player whose city it is, not the one collecting.
    EXPECT_EQ(param("gid"), "9");
    EXPECT_EQ(param("pid"), "600123");
    reply({{"status", 0}, {"time", 3600}, {"dzljtq", 0}, {"hqtq", 12}});
    // The reply starts a new period of 3600 seconds. The pop-up, still open, has to pick it up
    // from the city below, so one second later it shows 00:59:59.
    passSeconds(1);
    EXPECT_EQ(textOf(at("scTxt")), "00:59:59");
}

} // namespace
