// The training grounds screen: the slots drawn from the model, the countdown, the
// taps on each kind of slot, the slot menu over its tap catcher with the speed-up
// and its question, the purchase with its checks, the chooser and the result
// handed over, and the controls the guide points at.
#include "event/ReceiveServerEvent.h"
#include "game/training/TrainingSteps.h"
#include "lang/view/XunLianWuJiangMediatorLang.h"

using rt::Json;
using L = XunLianWuJiangMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

class TrainingGrounds : public TrainingSteps {
  protected:
    // Puts pop-ups that keep their arguments under the names of the chooser and the result, so a
    // test can read through popUp() what each was opened with. The base SetUp() comes first
    // because these helpers belong to that fixture.
    void SetUp() override {
        TrainingSteps::SetUp();
        popUpStandIn("XunLian_ChooseHeroMediator");
        popUpStandIn("XunLian_getExpMediator");
    }
    // Reads the colour of the label's first character run. A missing field or an empty text gives
    // 0xFFFFFFFF, which equals neither colour compared below, so such a label fails the
    // expectation instead of having a run read that it does not have.
    uint32_t labelColour(int bh) const {
        auto* t = field(item(bh) + "._txt");
        return t && !t->text().empty() ? t->runAt(0).color : 0xFFFFFFFF;
    }
    // The question's tag record, or null.
    Json lastTagRecord() const {
        // A tag that is a bare string, or no tag at all, also ends as null. Comparing with Json()
        // therefore shows that the alert carried no record that could be answered.
        const Json body = lastAlert();
        return body.is_object() && body.contains("tag") && body["tag"].is_object() ? body["tag"] : Json();
    }
    // Type 2 is a question and a missing type counts as 1. With no alert in the log the result is
    // "notice" as well, so cases that expect no alert still state question as false.
    std::string lastKind() const {
        const Json body = lastAlert();
        return body.is_object() && body.value("type", 1) == 2 ? "question" : "notice";
    }
    // Sends the OK notification straight away, without a question on the screen. That lets a test
    // answer with any tag, or answer a second time after the question has closed, while answerOk()
    // goes through the alert last raised.
    void answer(const Json& tag, const std::string& type = "") {
        facade().sendNotification(GameFacade::ALERT_OK, tag, type);
    }
    // Goes by whether the clip is in the display tree, not by its visible flag: closing takes the
    // menu out, while the tap catcher stays and is hidden.
    bool menuOpen() const { return find(xl("menuMc")) != nullptr; }
};

// The way in is walked tap by tap here, not through openGrounds(), so the request sent on entry
// can be checked while its answer is still outstanding.
TEST_F(TrainingGrounds, TheSlotsShowTheirGeneralsPricesAndTimes) {
    openHome();
    stock();
    roster();
    tap(at("btnJL"));
    tap(at("btnJLm.btnXL"));
    ASSERT_TRUE(grounds());
    EXPECT_EQ(stack().back(), XunLianWuJiangMediator::NAME);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"XunLianWuJiangMediator"}) << "shown at once";
    EXPECT_TRUE(model()) << "made by the screen";
    expectRequest({.option = "city", .task = "wjxlxx"});
    reply(slotList());

    EXPECT_EQ(name(1), "林冲");
    // 3600 seconds left are drawn as 01:00:00. Slot 2 holds a general with no time left and gets
    // the finished text, and slot 3 holds nobody and stays blank.
    EXPECT_EQ(label(1), "01:00:00结束");
    EXPECT_EQ(labelColour(1), 0x000000u);
    EXPECT_EQ(name(2), "鲁智深");
    EXPECT_EQ(label(2), L::lang4);
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(label(3), "");
    // The status frame tells open from locked and nothing more: a running, a finished and an empty
    // slot all stand on frame 1.
    for (int bh = 1; bh <= 3; ++bh)
        EXPECT_EQ(frameOf(item(bh) + ".statusMc"), 1) << bh;
    // Locked: the price in the name field, and the VIP level where the player lacks it.
    EXPECT_EQ(name(4), "元宝x100");
    EXPECT_EQ(frameOf(item(4) + ".statusMc"), 2);
    EXPECT_EQ(label(4), "") << "VIP 2 reached: the label stays as it was";
    EXPECT_EQ(name(5), "元宝x200");
    // The player has VIP 2. Slot 4 asks for no more than that, while slot 5 asks for 3 and slot 9
    // for 4, so those two name the level still to be reached.
    EXPECT_EQ(label(5), "VIP3可购买");
    EXPECT_EQ(labelColour(5), 0xCC3333u);
    EXPECT_EQ(label(9), "VIP4可购买");
    // Locked slots have to take taps too, since the tap is what starts a purchase or tells which
    // VIP level is missing.
    for (int bh = 1; bh <= 9; ++bh)
        EXPECT_TRUE(tappable(item(bh))) << bh;
    EXPECT_TRUE(tappable(xl("_closeBtn")));
    // The tap catcher must start hidden, because while it shows it takes the taps meant for the
    // slots.
    EXPECT_FALSE(shown(xl("btnMenuContainer")));
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), 1u);
}

TEST_F(TrainingGrounds, ABoughtVipSlotShowsItsStateAndRangeEndsStayReadable) {
    Json list = nine();
    // The time comes as text and lies beyond a signed 32-bit number, so it is held at 2147483647
    // seconds: 596523 full hours leave 847 seconds, which is 14:07.
    list[4] = slotRecord(5, {{"gid", 80}, {"xlsysj", "4294967295"}, {"mcdyp", 1e300}}); // bought earlier
    // A price one above the signed 32-bit maximum is drawn as 2147483647 instead of wrapping round
    // to a negative number.
    list[5] = slotRecord(6, {{"sfky", "2147483648"}});
    // The slot is judged by its own general id, so it still counts as occupied and finished. Only
    // the name needs the roster and stays empty.
    list[6] = slotRecord(7, {{"gid", 999}}); // left the roster
    // A price below 0 still locks the slot, as frame 2 shows below, but no price is written.
    list[7] = slotRecord(8, {{"sfky", -2147483648.0}});
    openGrounds(slotList(list));
    EXPECT_EQ(name(5), "时迁");
    EXPECT_EQ(label(5), "596523:14:07结束") << "running wins over the VIP label";
    EXPECT_EQ(name(6), "元宝x2147483647");
    EXPECT_EQ(name(7), "") << "a general missing from the roster";
    EXPECT_EQ(label(7), L::lang4);
    EXPECT_EQ(frameOf(item(8) + ".statusMc"), 2);
    EXPECT_EQ(name(8), "") << "no price below 0";
}

TEST_F(TrainingGrounds, TheCountdownRunsOnlyWhileTheListIsHere) {
    Json list = nine();
    // Two seconds are few enough to run out within the first three-second step below, while slot 1
    // keeps running beside it.
    list[2] = slotRecord(3, {{"gid", 80}, {"xlsysj", 2}});
    openHome();
    stock();
    roster();
    tap(at("btnJL"));
    tap(at("btnJLm.btnXL"));
    // Time passes while the list request is unanswered. If it were counted, slot 1 would start
    // below the 3600 the server gave.
    passSeconds(5);
    reply(slotList(list));
    EXPECT_EQ(timeOf(1), 3600) << "nothing counts before the list";

    // Slot 1 goes from 3600 to 3597, drawn as 00:59:57. Slot 3 had 2 seconds, so it has run out
    // and holds -1, the mark of a finished training that further seconds leave alone.
    passSeconds(3);
    EXPECT_EQ(timeOf(1), 3597);
    EXPECT_EQ(label(1), "00:59:57结束");
    EXPECT_EQ(timeOf(3), -1);
    EXPECT_EQ(label(3), L::lang4);
    passSeconds(2);
    EXPECT_EQ(timeOf(3), -1) << "a finished slot counts no further";

    // A finished slot is freed at a tap, without payment.
    tap(item(3));
    expectRequest({.option = "city", .task = "wcxl", .fields = {{"xlwbh", "3"}, {"gid", "80"}, {"yp", "0"}}});
    EXPECT_EQ(presses.back(), "_soldierItem3");
    reply({{"status", 0}, {"gid", 80}, {"xhyp", 0}});
    EXPECT_EQ(label(3), "");
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "训练完成");

    // Leaving stops the countdown; the next opening asks again.
    tap(xl("_closeBtn"));
    EXPECT_EQ(presses.back(), "_closeBtn");
    // Going back to the map may ask for the city again. Answering that request here keeps it from
    // standing in the way of the later steps.
    if (task() == "getCityInfo") reply(city());
    EXPECT_FALSE(grounds());
    EXPECT_EQ(stack().back(), "UserMapMediator");
    passSeconds(60);
    // 3600 less the 3 and 2 seconds counted while the screen was open gives 3595; the 60 seconds
    // spent away are not taken off.
    EXPECT_EQ(timeOf(1), 3595);
    enterGrounds(slotList());
    EXPECT_EQ(timeOf(1), 3600);
    EXPECT_EQ(label(3), "") << "the new list";
}

TEST_F(TrainingGrounds, ARunningSlotOpensItsMenuOverTheTapCatcher) {
    openGrounds();
    // Ten seconds pass before the tap so that the menu's first text can be told from the list's
    // own value: 3590 seconds are 00:59:50, not 01:00:00.
    passSeconds(10);
    tap(item(1));
    ASSERT_TRUE(menuOpen());
    EXPECT_EQ(grounds()->cIndex(), 1);
    EXPECT_EQ(presses.back(), "_soldierItem1");
    EXPECT_EQ(textOf(xl("menuMc.txt_time")), "00:59:50") << "filled at once";
    auto* catcher = need(xl("btnMenuContainer"));
    auto* clip = need("r.XunLianWuJiangMediator");
    ASSERT_TRUE(catcher && clip);
    EXPECT_TRUE(catcher->visible());
    auto* top = dynamic_cast<rt::DisplayObjectContainer*>(clip);
    // The order of the children matters: the catcher has to lie over the slots to take their taps,
    // and the menu over the catcher so that its button can still be hit.
    EXPECT_EQ(top->getChildIndex(catcher), top->numChildren() - 2) << "raised above the other children";
    EXPECT_EQ(top->getChildIndex(need(xl("menuMc"))), top->numChildren() - 1) << "the menu over it";
    EXPECT_EQ(catcher->width(), 320);
    EXPECT_EQ(catcher->height(), 416);
    auto* menu = need(xl("menuMc"));
    EXPECT_EQ(menu->scaleX(), 1.5);
    EXPECT_EQ(menu->scaleY(), 1.5);
    // The menu is centred on its slot and set on whole pixels. Dropping the fraction can shift it
    // by less than a pixel, which is why the centres below are compared with a tolerance of 1.
    EXPECT_EQ(menu->x(), std::trunc(menu->x()));
    EXPECT_EQ(menu->y(), std::trunc(menu->y()));
    const rt::Rect cell = need(item(1))->getBounds(nullptr), box = menu->getBounds(nullptr);
    EXPECT_NEAR(box.x + box.width / 2, cell.x + cell.width / 2, 1);
    EXPECT_NEAR(box.y + box.height / 2, cell.y + cell.height / 2, 1);
    EXPECT_TRUE(tappable(xl("menuMc.btn0")));
    EXPECT_FALSE(tappable(item(2))) << "the catcher takes the screen's taps";
    // The open menu follows the countdown: eleven seconds after the list its text reads 3589
    // seconds, 00:59:49.
    passSeconds(1);
    EXPECT_EQ(textOf(xl("menuMc.txt_time")), "00:59:49");

    // A tap beside the menu closes it.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tapAt({300, 20});
    EXPECT_FALSE(menuOpen());
    EXPECT_FALSE(shown(xl("btnMenuContainer")));
    EXPECT_EQ(presses.back(), "btnMenuContainer");
    // Closing the menu announces one finished drawing, and cIndex() goes back to 0, which stands
    // for no slot because slots count from 1.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_EQ(grounds()->cIndex(), 0);
    EXPECT_TRUE(tappable(item(2)));
    EXPECT_FALSE(pending());

    // So does a tap on the menu beside its button, which goes on to the catcher.
    tap(item(1));
    ASSERT_TRUE(menuOpen());
    // Both logs are emptied after the menu has opened, so what follows is the work of the one tap:
    // a press of the catcher, none of btn0, and no alert.
    presses.clear();
    alerts->log.clear();
    tapAt(centreOf(xl("menuMc.txt_time")));
    EXPECT_FALSE(menuOpen());
    EXPECT_FALSE(shown(xl("btnMenuContainer")));
    EXPECT_EQ(presses, std::vector<std::string>{"btnMenuContainer"});
    EXPECT_EQ(grounds()->cIndex(), 0);
    EXPECT_FALSE(pending());
    EXPECT_TRUE(alerts->log.empty());
}

TEST_F(TrainingGrounds, TheSpeedUpAsksItsPriceAndClosesTheMenu) {
    // One row is one state of the player and its outcome. A row with a shortage expects the YP_BZ
    // body and its alert fields are not compared; the others expect an alert and no shortage.
    struct Case {
        std::string name;
        uint32_t level, notes;
        std::string alert; // "" none
        bool question;
        Json shortage; // the YP_BZ body, null none
    };
    // The level is looked at before the notes: level 4 is turned away with 1380 notes in hand,
    // level 5 passes. The price is 20, so 20 notes still lead to the question and 19 give the
    // shortage with the price as its body.
    const Case cases[] = {
        {"level 4", 4, 1380, L::lang6, false, Json()},
        {"level 5, notes to spare", 5, 1380, Lang::sprintf(L::lang7, 20), true, Json()},
        {"notes equal to the price", 12, 20, Lang::sprintf(L::lang7, 20), true, Json()},
        {"one note short", 12, 19, "", false, Json(20)},
    };
    openGrounds();
    auto shortages = listen({GameFacade::YP_BZ}, "Shortages");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The logs are emptied for each row, since last() would otherwise return what an earlier
        // row left there.
        alerts->log.clear();
        shortages->log.clear();
        presses.clear();
        user->level = c.level;
        user->yl = c.notes;
        tap(item(1));
        ASSERT_TRUE(menuOpen());
        tap(xl("menuMc.btn0"));
        EXPECT_FALSE(menuOpen()) << "the same tap reaches the catcher";
        // The order shows how one tap travels: the button acts first, while the menu is still
        // there, and then the catcher gets the same tap and closes it.
        EXPECT_EQ(presses, (std::vector<std::string>{"_soldierItem1", "btn0", "btnMenuContainer"}));
        EXPECT_FALSE(pending());
        EXPECT_EQ(shortages->last(GameFacade::YP_BZ), c.shortage);
        if (c.shortage.is_null()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(lastKind(), c.question ? "question" : "notice");
            EXPECT_EQ(lastTagRecord(), (c.question ? Json{{"tag", "fastXunlian"}, {"tileId", 1}} : Json()));
        }
        // An alert left open would lie over the slot that the next row taps. The shortage row may
        // have none, hence the test before closing.
        if (find("a.alert")) closeAlert();
    }
}

TEST_F(TrainingGrounds, TheSpeedUpAnswerChecksTheNotesAgain) {
    openGrounds();
    auto shortages = listen({GameFacade::YP_BZ}, "Shortages");
    tap(item(1));
    tap(xl("menuMc.btn0"));
    ASSERT_EQ(lastTagRecord()["tag"], "fastXunlian");
    // The notes drop below the price of 20 after the question was put, so the answer has to check
    // again: it reports the shortage and sends no request.
    user->yl = 19;
    answerOk();
    EXPECT_FALSE(pending());
    EXPECT_EQ(shortages->last(GameFacade::YP_BZ), 20);

    user->yl = 20;
    answer({{"tag", "fastXunlian"}, {"tileId", 1}});
    // The answer names just the slot. General 71 is looked up in the slot's record, and yp is 1
    // because the training is still running and is paid for.
    expectRequest({.option = "city", .task = "wcxl", .fields = {{"xlwbh", "1"}, {"gid", "71"}, {"yp", "1"}}});
    reply({{"status", 0}, {"gid", 71}, {"xhyp", 20}, {"yp", 0}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "训练完成,银票-20");
    EXPECT_EQ(label(1), "");
    EXPECT_EQ(name(1), "");

    // A training that ended while the question was open is freed without paying.
    Json list = nine();
    list[2] = slotRecord(3, {{"gid", 80}, {"xlsysj", 5}, {"mcdyp", 10}});
    // The list is handed to the model directly, without a request, so the screen can stay open
    // while slot 3 gets its 5 seconds. Once they have passed, the same answer sends yp as 0.
    model()->getWJXLInfo(slotList(list));
    passSeconds(5);
    answer({{"tag", "fastXunlian"}, {"tileId", 3}});
    expectRequest({.option = "city", .task = "wcxl", .fields = {{"xlwbh", "3"}, {"yp", "0"}}});
}

TEST_F(TrainingGrounds, LockedSlotsAreBoughtFromTheirVipLevel) {
    struct Case {
        std::string name;
        int bh;
        int32_t vip;
        uint32_t ingots;
        std::string alert; // "" none
        bool question;
        Json shortage; // the YB_BZ body, null none
    };
    // The VIP level is checked before the ingots: slot 5 costs 200 and 260 are there, yet the
    // notice names level 3. Slot 4 costs 100, so 100 ingots lead to the question and 99 to the
    // shortage. Locked slots 1 and 2 give neither an alert nor a shortage, whatever the player
    // has.
    const Case cases[] = {
        {"VIP 2 on slot 5", 5, 2, 260, Lang::sprintf(L::lang8, 3), false, Json()},
        {"VIP 2 on slot 4, ingots to spare", 4, 2, 260, Lang::sprintf(L::lang9, 100), true, Json()},
        {"VIP 2 on slot 4, ingots equal", 4, 2, 100, Lang::sprintf(L::lang9, 100), true, Json()},
        {"VIP 2 on slot 4, one ingot short", 4, 2, 99, "", false, Json(100)},
        {"VIP 4 on slot 9", 9, 4, 600, Lang::sprintf(L::lang9, 600), true, Json()},
        {"VIP 3 on slot 7", 7, 3, 600, Lang::sprintf(L::lang8, 4), false, Json()},
        {"locked slot 1", 1, 4, 600, "", false, Json()},
        {"locked slot 2", 2, 0, 0, "", false, Json()},
    };
    // Slots 1 and 2 are given a price so that they count as locked and show it like the others,
    // although a tap on them offers no purchase.
    Json list = nine();
    list[0] = slotRecord(1, {{"sfky", 50}});
    list[1] = slotRecord(2, {{"sfky", 60}});
    openGrounds(slotList(list));
    EXPECT_EQ(name(1), "元宝x50");
    EXPECT_EQ(name(2), "元宝x60");
    auto shortages = listen({GameFacade::YB_BZ}, "Shortages");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts->log.clear();
        shortages->log.clear();
        user->setVipLevel(c.vip);
        user->yb = c.ingots;
        // Refusing that request ends it, so pending() after the tap speaks of the tap alone.
        if (pending() && task() == "hqmrjllb") reply({{"status", 1001}}); // a VIP rise asks for its gifts
        tap(item(c.bh));
        EXPECT_EQ(presses.back(), "_soldierItem" + std::to_string(c.bh));
        EXPECT_FALSE(pending());
        EXPECT_EQ(shortages->last(GameFacade::YB_BZ), c.shortage);
        if (c.shortage.is_null()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(lastKind(), c.question ? "question" : "notice");
            EXPECT_EQ(lastTagRecord(), (c.question ? Json{{"tag", "openXLW"}, {"tileId", c.bh}} : Json()));
        }
        if (find("a.alert")) closeAlert();
    }
}

// The first answer refuses and the second accepts, on the same slot, which shows that a refusal
// leaves the slot ready for another try.
TEST_F(TrainingGrounds, APurchaseAnsweredOpensTheSlotOrLeavesItLocked) {
    openGrounds();
    tap(item(4));
    answerOk();
    // The field called type carries the number of the slot.
    expectRequest({.option = "city", .task = "kqxlw", .fields = {{"type", "4"}}});
    reply({{"status", 1001}, {"message", "VIP等级不足"}});
    EXPECT_EQ(lastAlertMsg(), "VIP等级不足");
    EXPECT_EQ(frameOf(item(4) + ".statusMc"), 2);

    closeAlert();
    tap(item(4));
    answerOk();
    // The yb of the reply is the balance that remains, not the price, and it becomes the player's
    // own.
    reply({{"status", 0}, {"xlwbh", 4}, {"yb", 160}});
    EXPECT_EQ(frameOf(item(4) + ".statusMc"), 1);
    EXPECT_EQ(name(4), "");
    EXPECT_EQ(user->yb, 160u);
    // Now open and empty, it opens the chooser.
    tap(item(4));
    ASSERT_TRUE(popUp("XunLian_ChooseHeroMediator"));
    EXPECT_EQ(popUp("XunLian_ChooseHeroMediator")->args.params, (Json{{"tileId", 4}}));
}

TEST_F(TrainingGrounds, OnlyItsOwnRecordTagsAnswerIt) {
    openGrounds();
    // The OK notification also carries answers to questions of other screens. Bare strings, a
    // record with another tag, one without a tag and null must all pass by without a request.
    for (const Json& tag : {Json("openXLW"), Json("fastXunlian"), Json{{"tag", "syjns"}, {"tileId", 4}},
                            Json{{"tileId", 4}}, Json()})
        answer(tag);
    EXPECT_FALSE(pending());
    // The same way of answering with a fitting record does send the purchase, so the silence
    // before came from the tags.
    answer({{"tag", "openXLW"}, {"tileId", 9}});
    expectRequest({.option = "city", .task = "kqxlw", .fields = {{"type", "9"}}});
}

TEST_F(TrainingGrounds, AnEmptySlotOpensTheChooserAndAStartTheResult) {
    openGrounds();
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(item(3));
    auto chooser = popUp("XunLian_ChooseHeroMediator");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->args.params, (Json{{"tileId", 3}}));
    // The chooser is placed in the pop-up layer, while the result below goes to layer "r", the one
    // that holds the screen itself.
    EXPECT_EQ(chooser->args.view, game->popUpMc);
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_EQ(presses.back(), "_soldierItem3");
    EXPECT_FALSE(pending());

    // The chooser put in by SetUp() is not used to start anything, so the start is sent through
    // the model. The screen hears the reply and opens the result by itself.
    model()->sendXLWJ(80, 3, 8, false, 0);
    const Json started{{"status", 0},     {"bh", 3},     {"gid", 80},
                       {"xlsysj", 28800}, {"mcdyp", 40}, {"hqjy", 100}};
    reply(started);
    auto result = popUp("XunLian_getExpMediator");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->args.view.get(), need("r"));
    Json handed = result->args.params;
    // The record handed over may carry rsn, which this test did not put in, so it is dropped
    // before the rest is compared with the reply.
    handed.erase("rsn");
    EXPECT_EQ(handed, started);
    EXPECT_EQ(name(3), "时迁");
    // 8 hours are 28800 seconds, drawn as 08:00:00.
    EXPECT_EQ(label(3), "08:00:00结束");
}

TEST_F(TrainingGrounds, WithoutTheChooserAnEmptySlotChangesNothing) {
    // Pop-ups that cannot be made, as when they are not built.
    for (const char* name : {"XunLian_ChooseHeroMediator", "XunLian_getExpMediator"})
        ScreenRegistry::addPopUp(name, [](const ScreenRegistry::PopUpArgs&) { return nullptr; });
    // The names registered just above take the place of those from SetUp(), so opening either
    // pop-up now yields null.
    openGrounds();
    tap(item(3));
    EXPECT_EQ(layer("p"), std::vector<std::string>{});
    EXPECT_EQ(stack().back(), XunLianWuJiangMediator::NAME);
    // A missing result pop-up must not keep the slot from being redrawn: 100 seconds appear as
    // 00:01:40.
    model()->sendXLWJ(80, 3, 8, false, 0);
    reply({{"status", 0}, {"bh", 3}, {"gid", 80}, {"xlsysj", 100}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"XunLianWuJiangMediator"});
    EXPECT_EQ(label(3), "00:01:40结束");
}

TEST_F(TrainingGrounds, TheGuidesControlsResolveAndSendThemselves) {
    openGrounds();
    auto log = listen({GameFacade::ON_PRESS}, "PressBodies");
    for (const std::string path :
         {"r.XunLianWuJiangMediator._soldierItem1", "r.XunLianWuJiangMediator._closeBtn"}) {
        auto* control = find(path);
        ASSERT_TRUE(control) << path;
        std::shared_ptr<rt::DisplayObject> sent;
        log->onHear = [&](const mvc::Notification& n) {
            // The first press is kept, because the tap beside the menu further down sends another
            // press through the same log. The body has to be the very control found under the
            // path, hence the comparison of pointers.
            if (!sent) sent = n.object();
        };
        tap(path);
        EXPECT_EQ(sent.get(), control) << path;
        // Tapping slot 1 opens its menu, and the catcher would then take the tap meant for the
        // close button in the next round.
        if (menuOpen()) tapAt({300, 20});
    }
}

} // namespace
