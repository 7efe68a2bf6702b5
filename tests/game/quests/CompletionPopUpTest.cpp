// The completion pop-up over the home city: the finished quest's name and its reward
// row, the OK that claims and closes it, one pop-up at a time, and its wait while a
// battle stands; the city's gift icon.
#include "game/battle/BattleScreenSteps.h"
#include "game/home/HomeSteps.h"
#include "ui/BaseEquipItem.h"
#include "view/RenwuWanChengMediator.h"
#include "view/UserInfoTitleMediator.h"

namespace {

using rt::Json;

// finished() puts a quest in the proxy's cache and asks for it, which raises the pop-up at
// rw.renwu; texts() and slots() then read the reward row from the pop-up's children. The home city
// has to be open first.
class CompletionPopUp : public HomeSteps {
  protected:
    // Shows a quest with these rewards as the board's claim does (from the cache).
    void finished(const Json& rewards, const Json& id = 7, const std::string& name = "剿灭山贼", bool hyb = false) {
        // The cache is keyed by the id's text while the record keeps the id as given: 7 is stored
        // under "7".
        quests->rwData[rt::toText(id)] = {{"id", id}, {"name", name}, {"rwjd", "3/3"}, {"rwjl", rewards}};
        quests->getRenwu(id, 1, hyb);
        settle();
    }
    // Null when no pop-up stands. texts() and slots() use the result unchecked, so a test asserts
    // popUp() before it calls them.
    rt::MovieClip* popUp() const { return dynamic_cast<rt::MovieClip*>(find("rw.renwu")); }
    // The reward row's text fields (on the line) and slots, in the order drawn.
    std::vector<const rt::TextField*> texts() const {
        std::vector<const rt::TextField*> out;
        // The height of 240 tells the reward texts from the pop-up's other text fields, such as
        // the quest's name.
        for (const auto& c : popUp()->children())
            if (auto* t = dynamic_cast<const rt::TextField*>(c.get()); t && t->y() == 240) out.push_back(t);
        return out;
    }
    std::vector<const BaseEquipItem*> slots() const {
        std::vector<const BaseEquipItem*> out;
        for (const auto& c : popUp()->children())
            if (auto* s = dynamic_cast<const BaseEquipItem*>(c.get())) out.push_back(s);
        return out;
    }
    static Json item(const std::string& name, const Json& amount, const std::string& icon = "icon_tq", int xyd = 1) {
        return {{"mc", name}, {"sl", amount}, {"iid", icon}, {"xyd", xyd}};
    }
    // Null when the slot has no digits, as with experience. The slot owns the row, so the pointer
    // must not be used after the pop-up is replaced.
    static const rt::DisplayObject* amountRow(const BaseEquipItem& slot) { return slot.getChildByName("zljb").get(); }
};

TEST_F(CompletionPopUp, RewardCellsFollowTheNumberOfEntriesAndSkippedOnesStayEmpty) {
    // The expected xs are the left edges of the texts. Places are set by the number of entries,
    // skipped ones included: with three entries and an amount of 0 in the middle, 42 and 192 are
    // used and 117 stays empty. Four entries have no places of their own and all stand at 0.
    struct Case {
        Json rewards;
        std::vector<double> xs;
    } cases[] = {
        {Json::array({item("铜钱", 100)}), {120}},
        {{item("铜钱", 100), item("银票", 5)}, {65, 160}},
        {{item("铜钱", 100), item("银票", 5), item("兵书", 1)}, {42, 117, 192}},
        {{item("铜钱", 100), item("银票", 0), item("兵书", 1)}, {42, 192}},
        {{item("a", 1), item("b", 1), item("c", 1), item("d", 1)}, {0, 0, 0, 0}},
        // No amount, or neither an item nor experience: nothing is drawn.
        {{Json{{"mc", "铜钱"}, {"iid", "icon_tq"}}, Json{{"mc", "声望"}, {"sl", 9}}, item("兵书", 2)}, {192}},
    };
    openHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewards.dump());
        // The pop-up of the case before is still open, so each further case also checks that
        // nothing of the old row remains.
        finished(c.rewards);
        ASSERT_TRUE(popUp());
        std::vector<double> xs;
        for (const auto* t : texts())
            xs.push_back(t->x());
        EXPECT_EQ(xs, c.xs);
        const auto drawn = slots();
        ASSERT_EQ(drawn.size(), c.xs.size());
        // Texts are 90 wide, so a slot 40 wide over a text at 120 would stand at 120 + 25 = 145.
        // Its y plus its height must come to 240, whatever the icon's size.
        for (size_t i = 0; i < drawn.size(); ++i) {
            // Centred above its text, standing on the line.
            EXPECT_DOUBLE_EQ(drawn[i]->x(), c.xs[i] + (90 - drawn[i]->width()) / 2);
            EXPECT_DOUBLE_EQ(drawn[i]->y() + drawn[i]->height(), 240);
        }
    }
    // Still the last case, where the one entry drawn is the third.
    const auto* text = texts().back();
    EXPECT_EQ(text->text(), "兵书");
    EXPECT_EQ(text->width(), 90);
    EXPECT_FALSE(text->selectable());
}

TEST_F(CompletionPopUp, AmountsStandOnTheSlotsAndExperienceShowsItsIcon) {
    openHome();
    // The amounts 999 and "1000" sit on both sides of the change in digit size, and the second is
    // text to show that both forms are accepted. The experience entry has no icon id of its own.
    finished({item("铜钱", 999), item("小还丹", "1000", "tb_huandan", 2), Json{{"mc", "exp"}, {"sl", 300}}});
    EXPECT_EQ(textOf("rw.renwu.txtName"), "剿灭山贼");
    const auto drawn = slots();
    ASSERT_EQ(drawn.size(), 3u);
    const auto* small = amountRow(*drawn[0]);
    ASSERT_TRUE(small);
    EXPECT_EQ(glyphsOf(small), "999");
    EXPECT_EQ(small->x(), 42);
    EXPECT_EQ(small->y(), 32);
    // Three digits keep full size at 42, 32. From the four of "1000" the row is scaled to 0.7 and
    // moved to 46, 37.
    EXPECT_EQ(small->scaleX(), 1);
    const auto* large = amountRow(*drawn[1]);
    ASSERT_TRUE(large);
    EXPECT_EQ(glyphsOf(large), "1000");
    EXPECT_EQ(large->x(), 46);
    EXPECT_EQ(large->y(), 37);
    EXPECT_DOUBLE_EQ(large->scaleX(), 0.7);
    EXPECT_DOUBLE_EQ(large->scaleY(), 0.7);
    EXPECT_EQ(drawn[1]->getChildByName("icon")->className(), "tb_huandan");
    // The slot's background follows xyd: 2 stands on frame 3.
    EXPECT_EQ(dynamic_cast<const rt::MovieClip*>(drawn[1]->getChildByName("mc_bg").get())->currentFrame(), 3);
    // Experience: the amount as the text, the icon without digits.
    EXPECT_EQ(texts()[2]->text(), "300");
    EXPECT_EQ(drawn[2]->getChildByName("icon")->className(), "expIcon");
    EXPECT_FALSE(amountRow(*drawn[2]));

    // An amount past the range is drawn at the range's end.
    finished(Json::array({item("铜钱", 1e300)}));
    ASSERT_EQ(slots().size(), 1u);
    // 1e300 does not fit an int, and converting it directly would be undefined in C++. The amount
    // has to be limited to 2147483647 before the digits are made.
    EXPECT_EQ(glyphsOf(amountRow(*slots()[0])), "2147483647");
}

TEST_F(CompletionPopUp, OkClaimsTheQuestShownAndLeaves) {
    openHome();
    auto focus = listen({GameFacade::ENABLE_ALL_FOCUS}, "FocusLog");
    // The last argument marks the quest as hyb, which must survive until the claim: the request
    // sent by OK carries hyb as 1.
    finished(Json::array({item("铜钱", 100)}), 5002030, "集市", true);
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(tappable("rw.renwu.btnOk2"));
    EXPECT_FALSE(tappable(at("btnRW"))) << "nothing below takes a tap";
    // Emptied so that the check after the tap speaks of the OK button alone.
    presses.clear();
    tap("rw.renwu.btnOk2");
    expectRequest({"quests", "OnAward", {{"id", "5002030"}, {"hyb", "1"}}, {"page"}});
    EXPECT_TRUE(presses.empty()) << "the OK is no guide cue";
    EXPECT_FALSE(facade().hasMediator(RenwuWanChengMediator::NAME));
    // The pop-up leaves at the tap, without waiting for the server's answer.
    EXPECT_TRUE(layer("rw").empty());
    EXPECT_EQ(focus->count(GameFacade::ENABLE_ALL_FOCUS), 1u);
    // The same button was blocked by the pop-up before; now the open request blocks it, and the
    // reply below frees it.
    EXPECT_FALSE(tappable(at("btnRW"))) << "the loading overlay holds the taps while the claim is out";
    reply({{"status", 0}, {"lx", 1}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "活跃度 + 5");
    EXPECT_TRUE(tappable(at("btnRW")));
}

TEST_F(CompletionPopUp, ASecondQuestLeavesOneWorkingPopUp) {
    openHome();
    finished(Json::array({item("铜钱", 100)}), 7, "剿灭山贼");
    // Raised while the first is still unclaimed. The new one must take its place, not stack on it.
    finished(Json::array({item("银票", 5)}), 8, "巡城");
    EXPECT_EQ(layer("rw"), std::vector<std::string>{"renwu"});
    EXPECT_EQ(textOf("rw.renwu.txtName"), "巡城");
    tap("rw.renwu.btnOk2");
    // The claim names quest 8. An id kept from the first pop-up would claim 7 instead.
    expectRequest({"quests", "OnAward", {{"id", "8"}}, {"hyb"}});
    EXPECT_TRUE(layer("rw").empty());
}

TEST_F(CompletionPopUp, TheGiftIconStandsOnceAndOpensTheGift) {
    openHome();
    // The city is already open, so this is a repeated announcement; it must not add a second
    // strip.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_GET_CITY_INFO, city());
    settle();
    // Counted among the children, because a lookup by name would find one strip even if two stood
    // there.
    size_t strips = 0;
    for (const auto& c : dynamic_cast<rt::DisplayObjectContainer*>(need("r.userHome"))->children())
        strips += c->name() == "rwIcon";
    EXPECT_EQ(strips, 1u);
    auto* icon = need(at("rwIcon.iGift"));
    EXPECT_EQ(icon->x(), 10);
    EXPECT_EQ(icon->y(), 83);
    EXPECT_TRUE(tappable(at("rwIcon.iGift")));

    pressed->log.clear();
    tap(at("rwIcon.iGift"));
    EXPECT_EQ(presses.back(), "iGift");
    EXPECT_TRUE(heardCount(GameFacade::RENDER_OK) >= 1);
    EXPECT_EQ(layer("l"), std::vector<std::string>{"EveryDayGiftMediator"});
    EXPECT_TRUE(shown("l.EveryDayGiftMediator"));

    // The strip goes with the city screen.
    standIns({"RenwuListMediator"});
    tap("l.EveryDayGiftMediator.backBtn");
    tap(at("btnRW"));
    EXPECT_FALSE(facade().hasMediator("RenwuIconsMediator"));
}

// A goal the header collects is refused, at its detail or at its claim: once the
// refusal's alert closes the header takes taps again.
class RefusedGoal : public CompletionPopUp {
  protected:
    // Both paths share the steps up to the header's own request for the goal's detail. With
    // atClaim false the refusal answers that request; with true the detail succeeds, OK sends the
    // claim, and the refusal answers the claim.
    void refuse(bool atClaim) {
        bootHome();
        quests->dlqMbId = 5;
        enterHome();
        auto* strip = dynamic_cast<rt::MovieClip*>(need(at("mcHead.mcMB")));
        // Nothing is tapped here: letting the time pass is enough for the header to ask for goal
        // 5.
        advance(3000);
        ASSERT_EQ(task(), "getRWInfo");
        // The strip stands still while the goal is being collected; it must play again at the end,
        // or the header would stay stuck.
        ASSERT_FALSE(strip->isPlaying());
        if (atClaim) {
            // An empty reward list still raises the pop-up, and its OK is what the claim needs.
            reply({{"status", 0}, {"id", 5}, {"name", "招募武将"}, {"rwjl", Json::array()}});
            tap("rw.renwu.btnOk2");
            ASSERT_EQ(task(), "OnAward");
        }
        reply({{"status", 1003}, {"message", "奖励不存在"}});
        EXPECT_EQ(lastTag(), "renwuJL");
        EXPECT_TRUE(layer("rw").empty());
        // The goal's id is held until the alert closes and becomes 0 only then, so the order of
        // these checks around closeAlert matters.
        EXPECT_EQ(quests->dlqMbId, 5u) << "the alert is still open";
        closeAlert();
        EXPECT_EQ(quests->dlqMbId, 0u);
        EXPECT_TRUE(strip->isPlaying());
        auto badge = facade().retrieveMediatorAs<UserInfoTitleMediator>(UserInfoTitleMediator::NAME);
        EXPECT_TRUE(badge && badge->claimFailed()) << "the old goal stays";
    }
};

TEST_F(RefusedGoal, AtItsDetail) {
    refuse(false);
}

TEST_F(RefusedGoal, AtItsClaim) {
    refuse(true);
}

class CompletionPopUpInBattle : public BattleScreenSteps {};

TEST_F(CompletionPopUpInBattle, WaitsHiddenWhileTheBattleStandsAndShowsWhenItGoes) {
    open(3, duel());
    auto quests = facade().retrieve<RenwuProxy>();
    // Cached by hand, since finished() belongs to the home city's fixture. An empty reward list is
    // enough, as only visibility is tested.
    quests->rwData["9"] = {{"id", 9}, {"name", "首战告捷"}, {"rwjl", Json::array()}};
    quests->getRenwu(9, 1);
    ASSERT_TRUE(find("rw.renwu"));
    // The pop-up is already made during the battle and merely hidden, so its existence and its
    // visibility are checked apart.
    EXPECT_FALSE(find("rw.renwu")->visible());
    EXPECT_FALSE(find("rw.renwu.btnOk2")->visible());
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    settle();
    // Makes sure the battle is really gone, so that the pop-up's appearance below can be put down
    // to that.
    ASSERT_FALSE(facade().hasMediator(ZhanDouMediator::NAME));
    EXPECT_TRUE(find("rw.renwu")->visible());
    EXPECT_TRUE(find("rw.renwu.btnOk2")->visible());
    EXPECT_TRUE(tappable("rw.renwu.btnOk2"));
}

} // namespace
