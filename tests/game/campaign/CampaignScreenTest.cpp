// The campaign tab: opening by what the model knows, the chapter map's markers and
// run counter, the chapter taps, the runs bought and the run left, the stage map,
// the story scenes and the item-use redraw.
#include "CampaignSteps.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "view/KaiQiMediator.h"
#include "view/ReadyBattleMediator.h"
#include "view/SceneChatMediator.h"
#include "view/SelectCGModeMediator.h"

namespace {

// Drives the campaign tab with canned server answers: a test pushes the screen, answers its
// "qqcgxx" request with info(), then compares requests, clip frames, alerts and model fields. The
// model registered by the first opening outlives back(), so openWith() serves for that opening
// only; later ones use push() and draw from the model unless its re flag is set. Chapter map and
// stage map share the clip SmallLevelUI, and the children found in it tell them apart.
// ChuangGuanProxy::xgMax and hasWM are static and heard keeps collecting, so a test sets or clears
// them before the step it measures.
class CampaignScreen : public CampaignSteps {};

TEST_F(CampaignScreen, FirstOpeningAsksAndDrawsTheChapterMapOfTheHighestDifficulty) {
    // Set beforehand, so that the false expected after the push can only come from the opening
    // itself.
    ZhanDouMediator::skipcg = true;
    push();
    EXPECT_FALSE(ZhanDouMediator::skipcg) << "the campaign clears a skip left by a battle";
    ASSERT_NE(model(), nullptr) << "the screen registers the campaign model";
    expectRequest({.option = "fight", .task = "qqcgxx"});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"loginUI"}) << "the login screen stays until the answer";
    // nd stays 1 in this answer while kqnd is 2, so frame 2 of nanMc shows that the map follows
    // the highest open difficulty and not nd. With kqdgk 3, markers 1 and 2 are cleared, 3 is
    // current and 4 to 8 are unplayed: "11233333".
    reply(info({{"kqnd", 2}, {"kqdgk", 3}, {"rw", 2}}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"SmallLevelUI"});
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 2);
    EXPECT_EQ(chapterStates(), "11233333");
    EXPECT_EQ(frameOf("r.SmallLevelUI.cgBtn"), 2);
    EXPECT_EQ(frameOf("r.SmallLevelUI.zcBtn"), 1);
    EXPECT_EQ(lastOf(GameFacade::CAOZUO_OK), "您有新任务");
    EXPECT_EQ(model()->mode, 0);
    EXPECT_TRUE(facade().hasMediator(SceneChatMediator::NAME));
}

TEST_F(CampaignScreen, ARegisteredModelDrawsAtOnceUnlessItMustAskAgain) {
    openWith();
    tap("r.SmallLevelUI.backBtn");
    EXPECT_EQ(ChuangGuanMediator::lastpage, 0);
    ASSERT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
    // Counted before the second push; an equal count afterwards means that the map came from the
    // model.
    const size_t sent = http().requests().size();

    push();
    EXPECT_EQ(http().requests().size(), sent) << "the model answers from what it knows";
    EXPECT_EQ(chapterStates(), "11233333");

    back();
    model()->re = true;
    push();
    EXPECT_EQ(task(), "qqcgxx");
    // Checked before the answer arrives: the flag is used up by asking, so one set flag causes one
    // request.
    EXPECT_FALSE(model()->re);
    reply(info({{"kqdgk", 4}}));
    EXPECT_EQ(chapterStates(), "11123333");
}

TEST_F(CampaignScreen, ARunInProgressOpensOnItsStageMap) {
    // dqdgk and xgkjd, both 0 in info(), name the chapter and stage of a run in progress. With
    // them set, the first answer leads to the stage map of chapter 2 instead of the chapter map.
    openWith(info({{"nd", 4}, {"dqdgk", 2}, {"xgkjd", 3}, {"kqnd", 4}, {"kqdgk", 2}}));
    EXPECT_EQ(model()->mode, 1);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"SmallLevelUI"});
    ASSERT_TRUE(find("r.SmallLevelUI.npcContainer.npc1"));
    EXPECT_EQ(frameOf("r.SmallLevelUI.titleMc"), 2);
    EXPECT_EQ(frameOf("r.SmallLevelUI.msMc"), 4);
    EXPECT_EQ(frameOf("r.SmallLevelUI.mapMc"), 2) << "difficulties 4 to 6 have the second map";
    // Difficulty 4 places the markers on the second row.
    for (int i = 0; i < 4; ++i) {
        // The clips are numbered from 1 and POS from 0, so npc1 goes with POS[1][0].
        auto* marker = need("r.SmallLevelUI.npcContainer.npc" + std::to_string(i + 1));
        EXPECT_EQ(marker->x(), ChuangGuanMediator::POS[1][i].x);
        EXPECT_EQ(marker->y(), ChuangGuanMediator::POS[1][i].y);
    }
    auto* drop = need("r.SmallLevelUI.djmc");
    EXPECT_EQ(drop->x(), 134 + 70);
    EXPECT_EQ(drop->y(), 70 + 44);
    EXPECT_EQ(frameOf("r.SmallLevelUI.djmc"), 1);

    // Back from the battle the stage map is drawn from the model.
    back();
    push();
    // No answer is supplied after this push; the chapter title and the current stage can only come
    // from the model.
    EXPECT_EQ(frameOf("r.SmallLevelUI.titleMc"), 2);
    EXPECT_EQ(frameOf("r.SmallLevelUI.npcContainer.npc3.npcName"), 2) << "stage 3 is current";
}

TEST_F(CampaignScreen, StageMarkersByStateAndOnlyTheCurrentStageTakesTaps) {
    openWith(info({{"dqdgk", 1}, {"xgkjd", 4}, {"zbmc", "铁盔"}, {"zbiid", "tb_tiekui"}, {"pj", 3}}));
    const std::string npc = "r.SmallLevelUI.npcContainer.npc";
    // Stages 1 to 3 cleared, the boss current.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // A cleared stage shows _xx and hides _dao and _icon, and its marker no longer takes taps,
        // so a stage cannot be fought twice in a run.
        EXPECT_TRUE(visible(npc + std::to_string(i) + "._xx"));
        EXPECT_FALSE(visible(npc + std::to_string(i) + "._dao"));
        EXPECT_FALSE(visible(npc + std::to_string(i) + "._icon"));
        EXPECT_EQ(frameOf(npc + std::to_string(i) + "._qqxg"), 1);
        EXPECT_EQ(frameOf(npc + std::to_string(i) + ".npcName"), 1);
        EXPECT_FALSE(tappable(npc + std::to_string(i)));
    }
    // Stage 4 carries its state on _qqboss instead of _qqxg, which stays hidden. Frame 2 marks the
    // boss as current; the test of a new run below finds frame 1 while it is still unplayed.
    EXPECT_FALSE(visible(npc + "4._xx"));
    EXPECT_TRUE(visible(npc + "4._qqboss"));
    EXPECT_EQ(frameOf(npc + "4._qqboss"), 2);
    EXPECT_FALSE(visible(npc + "4._qqxg"));
    EXPECT_EQ(frameOf(npc + "4._dao"), 1);
    EXPECT_EQ(frameOf(npc + "4._yy"), 2);
    // The name clips are numbered through all chapters, four to a chapter, so chapter 1 has NPC1
    // to NPC4.
    EXPECT_EQ(need(npc + "4.npcName")->className(), "NPC4");
    EXPECT_EQ(need(npc + "1.npcName")->className(), "NPC1");
    // Difficulty 1: the first map and row, the drop box on its second frame.
    EXPECT_EQ(frameOf("r.SmallLevelUI.mapMc"), 1);
    EXPECT_EQ(need(npc + "2")->x(), 127);
    EXPECT_EQ(need("r.SmallLevelUI.djmc")->x(), 84 + 70);
    EXPECT_EQ(frameOf("r.SmallLevelUI.djmc"), 2);
    // The drop box is filled from the opening answer: with pj 3 its bg stands on frame 4, and the
    // icon's class is the zbiid.
    EXPECT_EQ(frameOf("r.SmallLevelUI.djmc.bg"), 4);
    EXPECT_EQ(need("r.SmallLevelUI.djmc.icon.dropIcon")->className(), "tb_tiekui");

    // Cleared so that front() and back() below are the first and last notifications of this one
    // tap.
    heard->log.clear();
    tap(npc + "4");
    EXPECT_TRUE(facade().hasMediator(ReadyBattleMediator::NAME));
    // The tap opens the pre-battle screen, which asks for the opponents; difficulty, chapter and
    // stage are those of the run in the model.
    EXPECT_EQ(task(), "qqxggwxx");
    EXPECT_EQ(param("nd"), "1");
    EXPECT_EQ(param("dgbh"), "1");
    EXPECT_EQ(param("xgbh"), "4");
    EXPECT_EQ(screen()->status, Json(0)) << "the stack brings the campaign tab back after the battle";
    // front() and back() on an empty log would be undefined behaviour, so the size is asserted
    // first. The press must come before everything else and RENDER_OK after it.
    ASSERT_GE(heard->log.size(), 2u);
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
}

TEST_F(CampaignScreen, UnplayedStagesOfANewRun) {
    openWith();
    enterChapter(2, 1);
    const std::string npc = "r.SmallLevelUI.npcContainer.npc";
    // On _qqxg frame 3 means unplayed, against frame 1 for a cleared stage; _dao is on frame 2
    // here and on frame 1 for the current boss above.
    EXPECT_EQ(frameOf(npc + "2._qqxg"), 3);
    EXPECT_EQ(frameOf(npc + "2._dao"), 2);
    EXPECT_TRUE(visible(npc + "2._icon"));
    EXPECT_FALSE(visible(npc + "4._qqxg"));
    EXPECT_EQ(frameOf(npc + "4._qqboss"), 1);
    // Stage s of chapter c has the number (c - 1) * 4 + s, here (2 - 1) * 4 + 1 = 5. ICONS counts
    // from 0, so the same stage finds its icon at index 4.
    EXPECT_EQ(need(npc + "1.npcName")->className(), "NPC5");
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(npc + "1._icon"));
    ASSERT_TRUE(holder && holder->numChildren() == 1);
    EXPECT_EQ(holder->getChildAt(0)->className(), XiaoGuan::ICONS[4]);
    EXPECT_TRUE(tappable(npc + "1"));
    EXPECT_FALSE(tappable(npc + "2"));
}

TEST_F(CampaignScreen, MarkersFollowTheShownDifficultyAgainstTheOpenOnes) {
    openWith(info({{"kqnd", 2}, {"kqdgk", 3}}));
    struct Case {
        int difficulty;
        const char* states;
    };
    // Below the highest open difficulty every chapter counts as cleared, hence eight times "1". On
    // that difficulty the frontier chapter 3 divides the markers into cleared, current and
    // unplayed.
    for (const Case& c : {Case{1, "11111111"}, Case{2, "11233333"}}) {
        facade().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(c.difficulty));
        EXPECT_EQ(chapterStates(), c.states) << c.difficulty;
        EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), c.difficulty);
        EXPECT_EQ(model()->nd, c.difficulty);
    }
    // A closed difficulty is not shown.
    heard->log.clear();
    facade().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(3));
    EXPECT_EQ(chapterStates(), "11233333");
    // The whole list is compared: a refused choice still sends RENDER_OK, and must send nothing
    // else.
    EXPECT_EQ(heard->names(), std::vector<std::string>{GameFacade::RENDER_OK});

    // A lower difficulty shown goes back to the highest open one when redrawn.
    facade().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(1));
    back();
    push();
    // The choice just before the screen closed was difficulty 1, yet frame 2 returns: an opening
    // starts from kqnd, not from the last choice.
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 2);
    EXPECT_EQ(chapterStates(), "11233333");
}

TEST_F(CampaignScreen, TheNextDifficultyShowsUnplayedWithAKeyOnceTheLastChapterIsOpen) {
    // The frontier is chapter 8, the last marker, so only the key is still lacking for a look at
    // difficulty 2. kqnd stays 1 throughout the test.
    openWith(info({{"kqnd", 1}, {"kqdgk", 8}}));
    facade().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(2));
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 1) << "no key: not shown";
    giveKeys();
    heard->log.clear();
    facade().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(2));
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 2);
    EXPECT_EQ(chapterStates(), "33333333");
    // The preview is the case where the shown difficulty and the model's part: shownDifficulty()
    // is 2 while nd remains 1. Code that needs the difficulty on show must not read nd for it.
    EXPECT_EQ(model()->nd, 1) << "the model keeps its difficulty";
    EXPECT_EQ(screen()->shownDifficulty(), 2);
    EXPECT_TRUE(heard->log.empty()) << "nothing more";
}

TEST_F(CampaignScreen, RunCounterByTheDaysRunsAndLevel) {
    struct Case {
        uint32_t level;
        int t, cgsx, cgcs;
        bool background, counter, hint;
        const char* text;
    };
    // Each row is level, t, cgsx, cgcs and what must be visible. The counter reads cgsx - cgcs
    // over cgsx, so 5 and 2 give 3/5, and 4 and 1 give 3/4. With t 1 or 2 and nothing left, the
    // hint replaces the counter; t 3 has a fixed text, t 0 writes none, and at level 6 all three
    // clips are hidden.
    const Case cases[] = {
        {6, 1, 5, 2, false, false, false, ""}, {7, 1, 5, 2, true, true, false, "今日免费闯关次数:3/5"},
        {7, 1, 5, 5, true, false, true, ""},   {7, 2, 4, 1, true, true, false, "当前购买闯关次数:3/4"},
        {7, 2, 4, 4, true, false, true, ""},   {7, 3, 4, 4, true, true, false, "今天闯关次数已用完"},
        {7, 0, 4, 4, true, true, false, ""}, // as the clip has them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.t) + "/" + std::to_string(c.cgcs));
        user->level = c.level;
        // Only the first round has no model yet and is answered by the server. Later rounds write
        // the counts into the model before the push, because the screen reads them while drawing.
        if (!model()) {
            openWith(info({{"t", c.t}, {"cgsx", c.cgsx}, {"cgcs", c.cgcs}}));
        } else {
            model()->t = c.t;
            model()->cgsx = c.cgsx;
            model()->cgcs = c.cgcs;
            push();
        }
        EXPECT_EQ(visible("r.SmallLevelUI.txtbg"), c.background);
        EXPECT_EQ(visible("r.SmallLevelUI.csTxt"), c.counter);
        EXPECT_EQ(visible("r.SmallLevelUI.tipJXMC"), c.hint);
        if (c.counter) {
            EXPECT_EQ(textOf("r.SmallLevelUI.csTxt"), c.text);
        }
        // Each round closes the screen it opened, so that the next push draws again with that
        // round's level and counts.
        back();
    }
}

TEST_F(CampaignScreen, ChapterTapsByMarkerAndTheDaysRuns) {
    openWith(info({{"kqdgk", 3}}));
    // An unplayed chapter opens its key; without a key only to be closed.
    tap("r.SmallLevelUI.level5");
    ASSERT_TRUE(facade().hasMediator(KaiQiMediator::NAME));
    // The chosen chapter is handed over in the static gk. The pop-up opens even without a key, but
    // then kq_btn is hidden and okBtn only closes it.
    EXPECT_EQ(KaiQiMediator::gk, 5);
    EXPECT_FALSE(visible("p.KQui.kq_btn"));
    tap("p.KQui.okBtn");
    EXPECT_FALSE(facade().hasMediator(KaiQiMediator::NAME));

    // With a key, only the chapter after the frontier can be opened.
    giveKeys();
    // The frontier is chapter 3, so chapter 5 is one too far even with a key in the bag; chapter 4
    // = 3 + 1 is the one that offers kq_btn.
    tap("r.SmallLevelUI.level5");
    EXPECT_FALSE(visible("p.KQui.kq_btn"));
    tap("p.KQui.okBtn");
    tap("r.SmallLevelUI.level4");
    EXPECT_TRUE(visible("p.KQui.kq_btn"));
    tap("p.KQui.kq_btn");
    // The field djid carries the item's wid from the bag, 7001 in giveKeys(), and not the item's
    // own djid, which is 87.
    expectRequest({.option = "tools", .task = "sydj", .fields = {{"djid", "7001"}}});
    reply({{"status", 0}, {"kqnd", 1}, {"kqdgk", 4}});

    // No runs left and none to buy.
    model()->t = 3;
    const size_t sent = http().requests().size();
    // t 3 refuses in the client: an alert appears and the request count stays as it was, even
    // though chapter 2 is cleared and could otherwise be entered.
    tap("r.SmallLevelUI.level2");
    EXPECT_EQ(lastAlertMsg(), "每天最多只能使用元宝增加闯关2次！");
    EXPECT_EQ(http().requests().size(), sent);
    closeAlert();

    // The day's runs spent: the server is asked at once and offers a purchase.
    model()->t = 1;
    // Equal counts leave no run whatever the limit is. Unlike a tap with runs left, which first
    // asks in an alert, this one sends "qqxgxx" directly.
    model()->cgcs = model()->cgsx;
    tap("r.SmallLevelUI.level2");
    expectRequest({.option = "fight", .task = "qqxgxx", .fields = {{"nd", "1"}, {"dgbh", "2"}}});
}

TEST_F(CampaignScreen, AKeyUsedWithoutAMessageShowsAnEmptyText) {
    openWith(info({{"kqdgk", 3}}));
    // While the scene player is registered, an item-use answer raises no alert. It has to go
    // first, or the list of alerts would stay empty and the missing message could not be tested.
    facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, Json(0)); // no scene player up
    giveKeys();
    tap("r.SmallLevelUI.level4");
    tap("p.KQui.kq_btn");
    expectRequest({.option = "tools", .task = "sydj", .fields = {{"djid", "7001"}}});
    reply({{"status", 0}, {"list", Json::array()}, {"kqnd", 1}, {"kqdgk", 4}});
    // The answer has no message field. One alert with an empty text is expected, so both a missing
    // alert and a text made from a null value fail here.
    EXPECT_EQ(alertTexts(), std::vector<std::string>{""}) << "never \"null\"";
}

TEST_F(CampaignScreen, EnteringAChapterAsksFirstAndDrawsTheStageMap) {
    openWith();
    heard->log.clear();
    tap("r.SmallLevelUI.level2");
    EXPECT_EQ(lastAlertMsg(), "您确定要进入“清风寨”开始闯关吗？");
    // The tag carries the chapter through the question: its index 2 comes back with the OK and
    // becomes dgbh in the request.
    EXPECT_EQ(lastAlert()["tag"], (Json{{"label", "cg_qdcg"}, {"index", 2}}));
    ASSERT_FALSE(heard->log.empty());
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    EXPECT_FALSE(pending()) << "nothing is sent before the answer";
    tap("a.alert.ok_btn");
    expectRequest({.option = "fight", .task = "qqxgxx", .fields = {{"nd", "1"}, {"dgbh", "2"}}});
    reply({{"status", 0}, {"nd", 1}, {"dqdgk", 2}, {"xgkjd", 1}});
    EXPECT_EQ(model()->mode, 1);
    EXPECT_EQ(model()->dqdgk, 2);
    EXPECT_EQ(model()->xgkjd, 1u);
    // The layer looks the same before and after, since both maps are named SmallLevelUI. The next
    // two checks, npc1 present and level1 gone, show which map is drawn.
    EXPECT_EQ(layer("r"), std::vector<std::string>{"SmallLevelUI"});
    EXPECT_TRUE(find("r.SmallLevelUI.npcContainer.npc1"));
    EXPECT_FALSE(find("r.SmallLevelUI.level1")) << "the chapter map went";
    EXPECT_EQ(frameOf("r.SmallLevelUI.titleMc"), 2);
}

TEST_F(CampaignScreen, PurchaseOffersFiftyOrAHundredArmyFood) {
    struct Case {
        int t;
        const char* offer;
        const char* toast;
        int tAfter;
    };
    const Case cases[] = {
        {1, "您今天的免费闯关次数已用完了，花费20元宝可增加4次闯关次数，本次购买可以获得50点军粮，确定使用？",
         "增加50点军粮", 2},
        {2,
         "您今天购买的闯关次数已用完了，花费20元宝可增加4次闯关次数，本次购买可以获得100点军粮，确定使用？",
         "增加100点军粮", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        if (!model())
            openWith(info({{"t", c.t}, {"cgsx", 5}, {"cgcs", 5}}));
        else
            model()->t = c.t;
        // Spends all runs in both rounds; in the second one the purchase before has raised cgsx to
        // 9 and set cgcs to 0.
        model()->cgcs = model()->cgsx;
        tap("r.SmallLevelUI.level2");
        // In answer to "qqxgxx", status 1001 with xyyb is no failure but the price of more runs.
        // The 20 goes into the offer, while t decides between 50 and 100 army food.
        reply({{"status", 1001}, {"xyyb", 20}});
        EXPECT_EQ(lastAlertMsg(), c.offer);
        EXPECT_EQ(lastAlert()["tag"], (Json{{"label", "cg_syjhl"}}));
        const int bought = model()->buytimes;
        tap("a.alert.ok_btn");
        expectRequest(
            {.option = "fight", .task = "zjcgcs", .fields = {{"nd", "1"}, {"dgbh", "2"}, {"type", "1"}}});
        reply({{"status", 0}, {"cgsx", 9}, {"yb", 240}, {"jl", 80}});
        // The 4 is not the growth of the limit: in the second round cgsx is 9 before and after the
        // purchase, and the text still says 4.
        EXPECT_EQ(lastAlertMsg(), "您花20元宝获得4次闯关次数！");
        EXPECT_EQ(lastOf(GameFacade::CAOZUO_OK), c.toast);
        EXPECT_EQ(model()->cgsx, 9);
        // The answer has no used count; the client itself starts again from 0, which leaves 9 - 0
        // = 9 runs.
        EXPECT_EQ(model()->cgcs, 0);
        // A purchase moves t from 1 to 2, and a further one leaves it at 2.
        EXPECT_EQ(model()->t, c.tAfter);
        EXPECT_EQ(model()->buytimes, bought + 1);
        EXPECT_EQ(user->yb, 240u);
        EXPECT_EQ(user->junliang(), 80u);
        EXPECT_TRUE(find("r.SmallLevelUI.level2")) << "the chapter map is drawn again";
        closeAlert();
    }
}

TEST_F(CampaignScreen, RefusedPurchasesLeadToTheMarketOrTheShop) {
    openWith(info({{"cgcs", 5}}));
    tap("r.SmallLevelUI.level1");
    reply({{"status", 1001}, {"xyyb", 20}});
    tap("a.alert.ok_btn");
    // The same status 1001 now answers the purchase "zjcgcs" and means a refusal, shown with the
    // server's message. The tag decides where OK leads: cg_gmyp to the market, cg_gmjhl after
    // status 1002 to the shop.
    reply({{"status", 1001}, {"message", "银票不足"}});
    EXPECT_EQ(lastAlertMsg(), "银票不足");
    EXPECT_EQ(lastAlert()["tag"], "cg_gmyp");
    tap("a.alert.ok_btn");
    // The market is a pop-up and leaves the campaign screen in place, so level1 can be tapped
    // again below. The shop is a screen of its own and is looked for on top of the stack.
    EXPECT_TRUE(facade().hasMediator("MarketMediator"));

    tap("r.SmallLevelUI.level1");
    reply({{"status", 1001}, {"xyyb", 20}});
    tap("a.alert.ok_btn");
    reply({{"status", 1002}, {"message", "军粮已满"}});
    EXPECT_EQ(lastAlert()["tag"], "cg_gmjhl");
    tap("a.alert.ok_btn");
    EXPECT_EQ(stack().back(), "StoreMediator");
}

TEST_F(CampaignScreen, LeavingARunCountsItAndRemembersTheFrontierStage) {
    struct Case {
        const char* name;
        Json reply;
        uint32_t level;
        int chapter;
        int cgcs, cgsx;
        // The stage remembered for the chapter left, or nullopt when no entry may be made.
        std::optional<int32_t> xgMax;
    };
    // Every round starts with 2 of 5 runs used and leaves at stage 3. Without a count from the
    // server the used runs go from 2 to 3, but stay at 2 below level 7; a cs in the answer wins,
    // here 4. Leaving the frontier chapter 3 stores 3 - 1 = 2 as the last cleared stage, while
    // chapter 2 stores nothing.
    const Case cases[] = {
        {"frontier", Json{{"status", 0}, {"t", 1}, {"rw", 2}}, 12, 3, 3, 5, 2},
        {"below the frontier", Json{{"status", 0}, {"t", 2}}, 12, 2, 3, 5, std::nullopt},
        {"server's count", Json{{"status", 0}, {"message", "闯关结束"}, {"cs", 4}, {"cgsx", 6}, {"t", 1}}, 12,
         3, 4, 6, 2},
        {"below level 7", Json{{"status", 0}}, 6, 3, 2, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is static; an entry left by the previous round would otherwise answer for this
        // one.
        ChuangGuanProxy::xgMax.clear();
        user->level = c.level;
        if (!model()) {
            openWith();
        } else {
            // The round before has changed both counts, so they are put back before the push draws
            // from them.
            model()->cgcs = 2;
            model()->cgsx = 5;
            push();
        }
        enterChapter(c.chapter, 3);
        EXPECT_EQ(visible("r.SmallLevelUI.finishBtn"), c.level >= 7);
        if (c.level < 7) {
            // The button is hidden: the question comes only from a run that shows it.
            facade().sendNotification(GameFacade::ALERT_OK, Json("cg_jscg"));
        } else {
            tap("r.SmallLevelUI.finishBtn");
            EXPECT_EQ(lastAlertMsg(), "您确定要结束此次闯关吗？");
            EXPECT_EQ(lastAlert()["tag"], "cg_jscg");
            tap("a.alert.ok_btn");
        }
        expectRequest({.option = "fight", .task = "tccg"});
        reply(c.reply);
        EXPECT_EQ(model()->cgcs, c.cgcs);
        EXPECT_EQ(model()->cgsx, c.cgsx);
        EXPECT_EQ(model()->mode, 0);
        // An answer without t sets it to 0, as the last row shows; the old value is not kept.
        EXPECT_EQ(model()->t, c.reply.value("t", 0));
        const std::string key = ChuangGuanProxy::key(1, c.chapter);
        if (c.xgMax) {
            // Reading with [] creates a missing entry as 0, which would fail against 2. The other
            // branch uses count(), since [] would create the very entry it must not find.
            EXPECT_EQ(ChuangGuanProxy::xgMax[key], *c.xgMax);
        } else {
            EXPECT_EQ(ChuangGuanProxy::xgMax.count(key), 0u);
        }
        EXPECT_TRUE(find("r.SmallLevelUI.level1"));
        if (c.reply.contains("message")) {
            EXPECT_EQ(lastAlertMsg(), "闯关结束");
            closeAlert();
        }
        back();
    }
}

TEST_F(CampaignScreen, StoryScenePlaysOnceAndNotAfterTheWholeCampaign) {
    // hasWM holds the scene waiting to be played. The opening sends it as the notification's body
    // and sets it back to 0, so a later opening does not play it again.
    ChuangGuanProxy::hasWM = 7;
    openWith();
    EXPECT_EQ(count(ReceiveServerEvent::SCENE_CHAT_START), 1u);
    EXPECT_EQ(lastOf(ReceiveServerEvent::SCENE_CHAT_START), 7);
    EXPECT_EQ(ChuangGuanProxy::hasWM, 0);
    ASSERT_TRUE(find("p.SceneChatMediator"));
    // The scene opens with its unlock box; with no key in the bag its alert comes first.
    EXPECT_EQ(lastAlert()["tag"], "scenechatempty");
    closeAlert();
    EXPECT_TRUE(shown("p.SceneChatMediator.upMc")) << "then the scene's next line";
    tap("p.SceneChatMediator.jumpBtn");
    EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME)) << "the screen removes the player";
    EXPECT_FALSE(find("p.SceneChatMediator"));

    // Difficulty 6 with the campaign finished: the scene is dropped.
    back();
    // nd 6 with kqdgk 9, one past the eighth chapter, stands for a finished campaign. The waiting
    // scene 11 must be used up without a start: the count stays at 1 and hasWM still returns to 0.
    model()->nd = 6;
    model()->kqdgk = 9;
    ChuangGuanProxy::hasWM = 11;
    push();
    EXPECT_EQ(count(ReceiveServerEvent::SCENE_CHAT_START), 1u);
    EXPECT_EQ(ChuangGuanProxy::hasWM, 0);
    // The counterpart: with kqdgk back at 8 the same scene 11 is played, and the count rises from
    // 1 to 2.
    model()->kqdgk = 8;
    ChuangGuanProxy::hasWM = 11;
    back();
    push();
    EXPECT_EQ(count(ReceiveServerEvent::SCENE_CHAT_START), 2u);
}

TEST_F(CampaignScreen, ItemUseRedrawsAndTellsOnlyOnceNoScenePlayerIsUp) {
    openWith(info({{"kqdgk", 3}}));
    giveKeys();
    tap("r.SmallLevelUI.level4");
    tap("p.KQui.kq_btn");
    // The message is withheld while the scene player is registered, but the markers must still
    // move the frontier from 3 to 4.
    reply({{"status", 0}, {"list", Json::array()}, {"kqnd", 1}, {"kqdgk", 4}, {"message", "开启了卧牛冈"}});
    EXPECT_TRUE(alertTexts().empty()) << "the scene player is registered";
    EXPECT_EQ(chapterStates(), "11123333");

    facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, Json(0));
    EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME));
    // The last answer brought an empty item list, so a key is given again before chapter 5, now
    // the one after the frontier, is opened.
    giveKeys();
    tap("r.SmallLevelUI.level5");
    tap("p.KQui.kq_btn");
    reply({{"status", 0}, {"list", Json::array()}, {"kqnd", 1}, {"kqdgk", 5}, {"message", "开启了芦花荡"}});
    EXPECT_EQ(lastAlertMsg(), "开启了芦花荡");
    EXPECT_EQ(chapterStates(), "11112333");
}

TEST_F(CampaignScreen, RemovalTakesTheScenePlayerAndEveryClip) {
    openWith();
    ASSERT_TRUE(facade().hasMediator(SceneChatMediator::NAME));
    // The scene player is a mediator of its own that the campaign screen registered; if it were
    // not removed along with the screen, it would stay behind over the login screen.
    tap("r.SmallLevelUI.backBtn");
    EXPECT_FALSE(facade().hasMediator(ChuangGuanMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"loginUI"});
}

} // namespace
