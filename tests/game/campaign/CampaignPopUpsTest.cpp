// The campaign's pop-ups: the difficulty choice, the pre-battle pop-up with its
// fast fight, and the chapter unlock with a stage key.
#include "CampaignSteps.h"
#include "ModelTable.h"
#include "ui/chuangguan/NanDuBtn.h"
#include "view/KaiQiMediator.h"
#include "view/ReadyBattleMediator.h"
#include "view/SelectCGModeMediator.h"

namespace {

// Tests of the pop-ups that lie over the campaign's maps. Each test opens the campaign with a
// scripted info answer or registers a pop-up's mediator directly, taps by display path, and then
// reads the views, the notifications heard and the requests sent. Much of what the pop-ups work
// from is static state of ChuangGuanProxy, ZhanDouMediator and KaiQiMediator, so a test sets what
// it depends on before the pop-up is created.
class CampaignPopUps : public CampaignSteps {
  protected:
    // The six buttons' states, "c" chosen, "o" open, "x" closed.
    std::string buttonStates() const {
        // One letter for each button from nd1 to nd6, in that order. A button that isn't a
        // NanDuBtn leaves the status empty and reads "?", so the string keeps its length of six
        // and the position still tells which button is wrong.
        std::string out;
        for (int k = 1; k <= 6; ++k) {
            auto* button = dynamic_cast<NanDuBtn*>(need("a.ndxz.nd" + std::to_string(k)));
            const std::string s = button ? button->status() : "";
            out += s == NanDuBtn::STAT_CUR   ? "c"
                   : s == NanDuBtn::STAT_ON  ? "o"
                   : s == NanDuBtn::STAT_OFF ? "x"
                                             : "?";
        }
        return out;
    }
    // On the stage map of chapter c at stage s, the pre-battle pop-up opened and
    // answered.
    void readyAt(int c, int s, const Json& answer) {
        // The stage nodes are on the chapter's map, so the chapter has to be entered before npc
        // and the stage number can be tapped.
        enterChapter(c, s);
        tap("r.SmallLevelUI.npcContainer.npc" + std::to_string(s));
        // An ASSERT that fails in here leaves only this helper; the calling test goes on and its
        // later checks then fail as well.
        ASSERT_EQ(task(), "qqxggwxx");
        reply(answer);
        ASSERT_TRUE(find("p.ReadyBattleUI"));
    }
    static std::shared_ptr<ReadyBattleMediator> ready() {
        return facade().retrieveMediatorAs<ReadyBattleMediator>(ReadyBattleMediator::NAME);
    }
};

TEST_F(CampaignPopUps, DifficultyButtonsByTheShownAndTheOpenDifficulties) {
    // With kqnd 3, buttons 1 to 3 are usable and 3 is the chosen one, while 4 to 6 are closed:
    // "ooc" and "xxx" join to one string of six.
    openWith(info({{"kqnd", 3}, {"kqdgk", 2}}));
    tap("r.SmallLevelUI.nanMc");
    ASSERT_TRUE(find("a.ndxz"));
    EXPECT_EQ(buttonStates(), "ooc"
                              "xxx");
    EXPECT_EQ(frameOf("a.ndxz.nd4"), 2) << "the frame labelled off";

    // A closed difficulty: the notice, the pop-up stays, the choice is reported.
    auto chosen = listen({ChuangGuanMediator::SELECT_MODE}, "ModeLog");
    tap("a.ndxz.nd5");
    EXPECT_EQ(lastAlertMsg(), "完美击杀地狱模式下紫宸殿的BOSS才可开启本难度!");
    EXPECT_TRUE(facade().hasMediator(SelectCGModeMediator::NAME));
    // The notification goes out for a refused choice too, with the tapped number as its body, so a
    // listener can't take it as proof that the difficulty changed.
    ASSERT_EQ(chosen->count(ChuangGuanMediator::SELECT_MODE), 1u);
    EXPECT_EQ(chosen->log.back().body, 5);
    closeAlert();

    // An open one: chosen, the pop-up goes and the chapter map shows it.
    heard->log.clear();
    tap("a.ndxz.nd1");
    EXPECT_FALSE(facade().hasMediator(SelectCGModeMediator::NAME));
    EXPECT_FALSE(find("a.ndxz"));
    EXPECT_EQ(chosen->log.back().body, 1);
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 1);
    // Below the highest open difficulty every chapter has the same state, although kqdgk is only
    // 2: that limit applies to difficulty 3, not to difficulty 1.
    EXPECT_EQ(chapterStates(), "11111111");
    // The log was cleared just before the tap, so its front is the first notification of this tap:
    // the press is reported before anything the choice sets off.
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);

    tap("r.SmallLevelUI.nanMc");
    EXPECT_EQ(buttonStates(), "coo"
                              "xxx");
    tap("a.ndxz.ok_btn");
    EXPECT_FALSE(facade().hasMediator(SelectCGModeMediator::NAME));
    // The two are the taps on nd5 and nd1. Closing with OK reports no choice, so the count doesn't
    // move.
    EXPECT_EQ(chosen->count(ChuangGuanMediator::SELECT_MODE), 2u);
}

TEST_F(CampaignPopUps, TheNextDifficultyNeedsTheLastChapterAndAKey) {
    // Chapter 8 of difficulty 1 is reached, yet no key is held. The first tap on nd2 is therefore
    // refused, and the same tap after giveKeys goes through.
    openWith(info({{"kqnd", 1}, {"kqdgk", 8}}));
    tap("r.SmallLevelUI.nanMc");
    tap("a.ndxz.nd2");
    EXPECT_EQ(lastAlertMsg(), "完美击杀普通模式下紫宸殿的BOSS才可开启本难度!");
    EXPECT_TRUE(facade().hasMediator(SelectCGModeMediator::NAME));
    closeAlert();
    tap("a.ndxz.ok_btn");

    giveKeys();
    tap("r.SmallLevelUI.nanMc");
    tap("a.ndxz.nd2");
    EXPECT_FALSE(facade().hasMediator(SelectCGModeMediator::NAME));
    EXPECT_EQ(frameOf("r.SmallLevelUI.nanMc"), 2);
    // The newly opened difficulty starts with another state for all eight chapters than the 1 that
    // a difficulty below the highest shows.
    EXPECT_EQ(chapterStates(), "33333333");
    tap("r.SmallLevelUI.nanMc");
    EXPECT_EQ(buttonStates(), "oc"
                              "xxxx")
        << "opened with the shown difficulty";
}

TEST_F(CampaignPopUps, PreBattleShowsTheOpponentTheWordsAndTheReward) {
    // Has to be set before the pop-up is drawn, because the frame of myMc is picked from it: 1
    // gives frame 2.
    user->sex = 1;
    openWith();
    readyAt(1, 1, opponents(1, 1));
    const std::string ui = "p.ReadyBattleUI.";
    EXPECT_EQ(textOf(ui + "npcLV.txt"), "14");
    EXPECT_EQ(textOf(ui + "expTxt"), "320");
    EXPECT_EQ(textOf(ui + "itemTxt"), "铁盔");
    EXPECT_EQ(textOf(ui + "jlTxt"), "5");
    EXPECT_EQ(frameOf(ui + "bbg"), 1);
    EXPECT_EQ(frameOf(ui + "wpIcon._bg"), 3);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(need(ui + "wpIcon._container"));
    // The null check comes first, so a view of another type fails here instead of crashing in
    // numChildren or in getChildAt below.
    ASSERT_TRUE(container && container->numChildren() == 1);
    EXPECT_EQ(container->getChildAt(0)->className(), "tb_tiekui");
    // The drop icon fits its box less 6 on each axis, centred.
    const rt::Rect icon = container->getChildAt(0)->getBounds(need(ui + "wpIcon"));
    // The bounds are taken in the coordinates of wpIcon, so they include the icon's scaling. A
    // width of 40 with 3 free on either side makes a box of 46, and 46 less 6 is 40.
    EXPECT_DOUBLE_EQ(icon.width, 40);
    EXPECT_DOUBLE_EQ(icon.x, 3);
    EXPECT_EQ(frameOf(ui + "myMc"), 2) << "sex + 1";
    // Chapter 1 stage 1: layout flag 2, the player top-left and speaking first.
    const Json words = ChuangGuanProxy::getCGMsg(1, 1);
    // Entry 0 of the row is the opponent's name, 1 and 2 are the two speeches. The expected texts
    // are read from the game's own table, so a change of wording there doesn't break the test, but
    // a mix-up of the fields does.
    EXPECT_EQ(textOf(ui + "npcMc.nameTxt"), words[0]);
    EXPECT_EQ(textOf(ui + "msg1"), words[1]);
    EXPECT_EQ(textOf(ui + "msg2"), words[2]);
    EXPECT_EQ(need(ui + "myMc")->x(), 32);
    EXPECT_EQ(need(ui + "npcMc")->x(), 238);
    EXPECT_EQ(need(ui + "npcLV")->y(), 253);
    auto* portrait = dynamic_cast<rt::DisplayObjectContainer*>(need(ui + "npcMc.iconMc"));
    ASSERT_TRUE(portrait);
    // The last child of a container is drawn on top, so the portrait is expected there, whatever
    // lies beneath it.
    EXPECT_EQ(portrait->getChildAt(portrait->numChildren() - 1)->className(), "YX010");
    EXPECT_TRUE(tappable(ui + "jlBtn"));
}

TEST_F(CampaignPopUps, AnEntryWithoutLayoutFlagAndADropWithoutIcon) {
    // Chapter 5 must be open for readyAt to enter it, hence kqdgk 5.
    openWith(info({{"kqdgk", 5}}));
    // Chapter 5, stage 2 has no layout flag.
    readyAt(5, 2, opponents(1, 2, {{"zbmc", ""}, {"zbiid", ""}}));
    const std::string ui = "p.ReadyBattleUI.";
    // Without a flag the player stands at the same x, 32, as with layout flag 2 in chapter 1 stage
    // 1.
    EXPECT_EQ(need(ui + "myMc")->x(), 32);
    EXPECT_EQ(need(ui + "myMc")->y(), 96);
    EXPECT_EQ(textOf(ui + "msg1"), ChuangGuanProxy::getCGMsg(5, 2)[1]);
    // The answer carries an empty zbmc and an empty zbiid: the icon's box is hidden as a whole and
    // the item text stays empty.
    EXPECT_FALSE(visible(ui + "wpIcon"));
    EXPECT_EQ(textOf(ui + "itemTxt"), "");
}

TEST_F(CampaignPopUps, ASecondOpeningDrawsFromTheCacheDuringItsRegistration) {
    openWith();
    readyAt(1, 1, opponents(1, 1));
    tap("p.ReadyBattleUI.backBtn");
    EXPECT_FALSE(facade().hasMediator(ReadyBattleMediator::NAME));
    EXPECT_FALSE(find("p.ReadyBattleUI"));
    const size_t sent = http().requests().size();
    // Wiped so that the 900 expected below can come only from the cached answer being applied to
    // the model once more, not from a value left over from the first opening.
    model()->hpmax = 0;
    // Registered outside any loop turn: drawn before registerMediator returns.
    facade().registerMediator(std::make_shared<ReadyBattleMediator>(1, 1, 1));
    EXPECT_TRUE(ready()->drawn());
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(model()->hpmax, 900u) << "the cached answer is taken again";
    EXPECT_EQ(textOf("p.ReadyBattleUI.expTxt"), "320");
}

TEST_F(CampaignPopUps, FastFightByPermissionFrontierAndStagesFought) {
    struct Case {
        const char* name;
        int tgzd, kqnd, kqdgk, nd, chapter, stage;
        bool done;
        int xgMax;
        bool fast;
    };
    // The plain "frontier, new stage" row is the one to compare with: difficulty 1, chapter 2,
    // stage 3, with kqnd 1 and kqdgk 2, gives no fast fight. The other rows change what should
    // lift that. The highest stage fought counts as included: xgMax 3 allows stage 3, xgMax 2 does
    // not.
    const Case cases[] = {
        {"permission", 1, 1, 2, 1, 2, 3, false, 0, true},
        {"below the highest difficulty", 0, 2, 1, 1, 2, 3, false, 0, true},
        {"below the frontier chapter", 0, 1, 3, 1, 2, 3, false, 0, true},
        {"frontier, new stage", 0, 1, 2, 1, 2, 3, false, 0, false},
        {"frontier, fought before", 0, 1, 2, 1, 2, 3, true, 0, true},
        {"frontier, up to the highest fought", 0, 1, 2, 1, 2, 3, false, 3, true},
        {"frontier, above the highest fought", 0, 1, 2, 1, 2, 3, false, 2, false},
        {"difficulty above 1", 0, 2, 2, 2, 2, 3, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChuangGuanProxy::tgzd = c.tgzd;
        // Both maps are static and outlive a case, so a stage marked as fought in one row would
        // otherwise give the fast fight to the rows after it.
        ChuangGuanProxy::doneLIst.clear();
        ChuangGuanProxy::xgMax.clear();
        if (c.done) ChuangGuanProxy::doneLIst[ChuangGuanProxy::key(c.nd, c.chapter, c.stage)] = true;
        // A zero is left out of the map rather than stored, so drawing also meets a missing entry.
        // The check after the loop relies on this.
        if (c.xgMax) ChuangGuanProxy::xgMax[ChuangGuanProxy::key(c.nd, c.chapter)] = c.xgMax;
        auto campaign = ModelTable::ensure<ChuangGuanProxy>();
        campaign->kqnd = c.kqnd;
        campaign->kqdgk = c.kqdgk;
        campaign->dqdgk = c.chapter;
        // With the opponents already in xgList the pop-up draws during its registration, so the
        // loop needs no request and no answer.
        campaign->xgList[ChuangGuanProxy::key(c.nd, c.chapter, c.stage)] = opponents(c.nd, c.stage);
        facade().registerMediator(std::make_shared<ReadyBattleMediator>(c.nd, c.chapter, c.stage));
        ASSERT_TRUE(ready()->drawn());
        EXPECT_EQ(visible("p.ReadyBattleUI.fastBtn"), c.fast);
        // Each case registers under the same name, so the pop-up of this one has to go first.
        facade().removeMediator(ReadyBattleMediator::NAME);
    }
    // The last row has xgMax 0 and the map was cleared before it, so nothing in the loop made the
    // entry for difficulty 2, chapter 2; drawing the pop-up did.
    EXPECT_EQ(ChuangGuanProxy::xgMax.count(ChuangGuanProxy::key(2, 2)), 1u) << "a missing entry is set to 0";
}

TEST_F(CampaignPopUps, FightAndFastFightOpenTheBattleScreenOverTheCampaign) {
    // Stage 1 is at the frontier and not yet fought, so the fast button shows here by this
    // permission alone.
    ChuangGuanProxy::tgzd = 1;
    openWith(info({{"kqdgk", 1}}));
    readyAt(1, 1, opponents(1, 1));
    heard->log.clear();
    tap("p.ReadyBattleUI.fastBtn");
    EXPECT_EQ(ZhanDouMediator::fightMode, 1);
    // The battle screen takes its mode from static fields. Both buttons write them: fastBtn sets
    // fastMode 1 and skipcg true, jlBtn further down sets 0 and false.
    EXPECT_EQ(ZhanDouMediator::fastMode, 1);
    EXPECT_TRUE(ZhanDouMediator::skipcg);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
    EXPECT_FALSE(facade().hasMediator(ReadyBattleMediator::NAME));
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);

    // Back on the campaign (its status was kept): the stage map again, no request.
    const size_t sent = http().requests().size();
    back();
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
    EXPECT_EQ(screen()->type(), 0);
    EXPECT_FALSE(ZhanDouMediator::skipcg) << "cleared by the campaign's opening";
    EXPECT_TRUE(find("r.SmallLevelUI.npcContainer.npc1"));
    EXPECT_EQ(http().requests().size(), sent);

    // The fast fight above was left without a battle answer, so it doesn't count as fought, and
    // without the permission the button is hidden.
    ChuangGuanProxy::tgzd = 0;
    tap("r.SmallLevelUI.npcContainer.npc1");
    EXPECT_FALSE(visible("p.ReadyBattleUI.fastBtn")) << "stage 1 at the frontier, never fought";
    tap("p.ReadyBattleUI.jlBtn");
    EXPECT_EQ(ZhanDouMediator::fastMode, 0);
    EXPECT_FALSE(ZhanDouMediator::skipcg);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
}

TEST_F(CampaignPopUps, AFailedOpponentsRequestWithdrawsThePopUp) {
    openWith();
    enterChapter(1, 1);
    struct Failure {
        const char* name;
        std::function<void()> answer;
    };
    const std::vector<Failure> failures{
        {"its own status",
         [this] {
             reply({{"status", 1001}});
         }},
        {"a shared status",
         [this] {
             reply({{"status", 30}, {"message", "暂时不能挑战"}});
         }},
        {"a system error",
         [this] {
             reply({{"status", 5}, {"message", "系统繁忙"}});
         }},
        {"the transport", [this] { failTransport(); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        tap("r.SmallLevelUI.npcContainer.npc1");
        ASSERT_EQ(task(), "qqxggwxx");
        // The mediator is registered while its request is out, before any view exists, so a
        // failure has to remove the mediator and not just a view.
        ASSERT_TRUE(facade().hasMediator(ReadyBattleMediator::NAME));
        f.answer();
        EXPECT_FALSE(facade().hasMediator(ReadyBattleMediator::NAME));
        EXPECT_FALSE(find("p.ReadyBattleUI"));
        while (find("e.alert") || find("a.alert"))
            closeAlert();
        // The transport's alert sends the request again on closing: its late answer
        // draws nothing.
        if (pending()) reply(opponents(1, 1));
        EXPECT_FALSE(find("p.ReadyBattleUI"));
        // A late answer may have been cached. Left there, it would let the next tap draw without a
        // request, and both the task check of the next round and the reply after the loop need
        // one.
        model()->xgList.clear();
    }
    // A new pre-battle pop-up opens as any other.
    tap("r.SmallLevelUI.npcContainer.npc1");
    reply(opponents(1, 1));
    EXPECT_TRUE(find("p.ReadyBattleUI"));
    EXPECT_TRUE(ready()->drawn());
}

TEST_F(CampaignPopUps, AnAnswerLeftWaitingBehindAnotherRequestStillDraws) {
    openWith();
    enterChapter(1, 1);
    tap("r.SmallLevelUI.npcContainer.npc1");
    // Another part of the game hides the overlay while the pop-up's request is out.
    facade().sendNotification(GameFacade::HIDE_LOADING);
    settle();
    // Losing the overlay alone is no failure: the pop-up stays registered and its answer still
    // finds it.
    EXPECT_TRUE(facade().hasMediator(ReadyBattleMediator::NAME));
    reply(opponents(1, 1));
    EXPECT_TRUE(ready()->drawn());
}

TEST_F(CampaignPopUps, ChapterUnlockShowsItsKeyAndUsesTheFirstOne) {
    KaiQiMediator::gk = 2;
    KaiQiMediator::kq = true;
    giveKeys(2);
    facade().registerMediator(std::make_shared<KaiQiMediator>());
    // The table is read at row gk - 1, so gk 2 shows the name in row 1.
    EXPECT_EQ(textOf("p.KQui.name_txt"), ChuangGuanProxy::KQList[1][0]);
    auto* box = dynamic_cast<rt::DisplayObjectContainer*>(need("p.KQui.icon"));
    ASSERT_TRUE(box);
    auto icon = box->getChildByName("keyIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->className(), "Ico065");
    EXPECT_DOUBLE_EQ(icon->getBounds(box).width, 48) << "fitted to the box";
    EXPECT_TRUE(visible("p.KQui.kq_btn"));
    EXPECT_FALSE(visible("p.KQui.okBtn"));
    heard->log.clear();
    tap("p.KQui.kq_btn");
    expectRequest({.option = "tools", .task = "sydj", .fields = {{"djid", "7001"}}});
    EXPECT_FALSE(facade().hasMediator(KaiQiMediator::NAME));
    EXPECT_FALSE(KaiQiMediator::kq) << "back to false with the pop-up";
    // The whole list is compared, so using the key may send these two notifications and no others,
    // in this order.
    EXPECT_EQ(heard->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
}

TEST_F(CampaignPopUps, ChapterUnlockWithoutKeyOrOutsideTheTable) {
    KaiQiMediator::kq = true;
    KaiQiMediator::gk = 3;
    facade().registerMediator(std::make_shared<KaiQiMediator>());
    const size_t sent = http().requests().size();
    // The button is still offered without a key; tapping it just closes the pop-up.
    tap("p.KQui.kq_btn");
    EXPECT_EQ(http().requests().size(), sent) << "no key: nothing is used";
    EXPECT_FALSE(facade().hasMediator(KaiQiMediator::NAME));

    // Besides lying outside the table, this opening has kq false, since closing the pop-up before
    // put it back. It comes up with okBtn, without a name or an icon.
    KaiQiMediator::gk = 9;
    facade().registerMediator(std::make_shared<KaiQiMediator>());
    EXPECT_EQ(textOf("p.KQui.name_txt"), "");
    EXPECT_FALSE(find("p.KQui.icon.keyIcon"));
    EXPECT_TRUE(visible("p.KQui.okBtn"));
    tap("p.KQui.okBtn");
    EXPECT_FALSE(facade().hasMediator(KaiQiMediator::NAME));
}

} // namespace
