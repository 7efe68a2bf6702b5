// The quest board over the home city: the level gates of the quests and contest
// tabs, the rows and their buttons, the activity boxes and their pop-up, the claim
// and the finish-now through the completion pop-up, the row a refused claim gives
// back, and the re-roll.
#include "game/quests/BoardSteps.h"
#include "view/RenwuBoxMediator.h"
#include "view/RenwuWanChengMediator.h"

#include <ostream>

namespace {

// Tests the board by setting the player's level and quest data first, opening the board, and then
// alternating taps with hand-written replies. A tap on a row's button leads to the completion
// pop-up on its own layer, whose OK sends OnAward; the reply to that changes points, boxes and
// rows together. The parameterised suites below derive from this class and run one test body over
// a small table of cases. Counts of requests and alerts are taken just before a step, so a check
// can also show that the step sent or raised nothing.
class QuestBoard : public BoardSteps {};

// asks tells whether opening the board at this level sends the request for the quest list.
struct Gate {
    uint32_t level;
    bool asks;
};
// GoogleTest finds this overload through the type of its argument and uses it to describe the case
// in its messages; without it a plain struct is printed as raw bytes.
void PrintTo(const Gate& c, std::ostream* os) {
    *os << "level " << c.level;
}
class QuestGate : public QuestBoard, public ::testing::WithParamInterface<Gate> {};

TEST_P(QuestGate, TheQuestsTabOpensAtLevelEight) {
    const Gate c = GetParam();
    homeAt(c.level);
    const size_t before = sent();
    pushBoard();
    EXPECT_EQ(stack().back(), RenwuListMediator::NAME);
    EXPECT_EQ(frameOf(board()), 1);
    EXPECT_EQ(frameOf(board("btnRW")), 2);
    EXPECT_EQ(frameOf(board("btnHD")), 1);
    EXPECT_EQ(shown(board("mcBoxHYD")), c.asks);
    // No reply has been given yet, so the rows stay hidden even where the tab is open.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(shown(row(i)));
    EXPECT_FALSE(shown(board("btnRelist")));
    if (c.asks) {
        EXPECT_EQ(message(), "");
        expectRequest({"quests", "getRWList", {{"page", "1"}, {"type", "1"}}});
    } else {
        EXPECT_EQ(message(), "此功能8级开放");
        EXPECT_EQ(sent(), before);
    }
}
// The last level that is refused and the first that is let in.
INSTANTIATE_TEST_SUITE_P(Levels, QuestGate, ::testing::Values(Gate{7, false}, Gate{8, true}));

// An empty alert without a switch stands for the third outcome: the tab is turned to but closed by
// its level.
struct Contest {
    uint32_t level;
    Json schedule;
    std::string alert;
    bool switches;
};
void PrintTo(const Contest& c, std::ostream* os) {
    *os << "level " << c.level << " schedule " << c.schedule.dump();
}
class ContestTab : public QuestBoard, public ::testing::WithParamInterface<Contest> {};

TEST_P(ContestTab, GatesBelowLevelSixAndOpensTheListWhenAScheduleIsHeld) {
    // Gives the switch a mediator of that name to open, so the contest list itself is not needed
    // here.
    standIn("ZhuLuListMediator");
    const Contest& c = GetParam();
    SCOPED_TRACE(c.schedule.dump() + " at level " + std::to_string(c.level));
    homeAt(c.level);
    // Set before the board opens; the tap on the tab must decide from this held schedule without
    // asking the server.
    game->zllist = c.schedule;
    pushBoard();
    const size_t before = sent();
    const size_t alertsBefore = alerts->log.size();
    tap(board("btnZL"));
    EXPECT_EQ(presses.back(), "btnZL");
    EXPECT_EQ(sent(), before);
    if (c.switches) {
        // Guards the index below, which reads the entry second from the top.
        ASSERT_GE(stack().size(), 2u);
        EXPECT_EQ(stack().back(), "ZhuLuListMediator");
        EXPECT_EQ(stack()[stack().size() - 2], "UserMapMediator") << "in the board's place";
        EXPECT_FALSE(facade().hasMediator(RenwuListMediator::NAME));
        // type is static and outlives the board, so leaving has to set it back or the next board
        // would start from the old tab.
        EXPECT_EQ(RenwuListMediator::type, 0u);
    } else if (!c.alert.empty()) {
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(stack().back(), RenwuListMediator::NAME);
    } else {
        EXPECT_EQ(alerts->log.size(), alertsBefore);
        EXPECT_EQ(stack().back(), RenwuListMediator::NAME);
        EXPECT_EQ(RenwuListMediator::type, 2u);
        EXPECT_EQ(frameOf(board()), 3);
        EXPECT_EQ(frameOf(board("btnZL")), 2);
        EXPECT_EQ(frameOf(board("btnRW")), 1);
        EXPECT_EQ(frameOf(board("btnHD")), 1);
        EXPECT_EQ(message(), "此功能6级开放");
        // Back to the quests: the gate of level 8 again.
        tap(board("btnRW"));
        EXPECT_EQ(frameOf(board()), 1);
        EXPECT_EQ(message(), "此功能8级开放");
    }
}
// At level 5 the level decides first, even though a schedule is held. Level 6 itself is enough,
// and there an empty array and a null both count as no schedule.
INSTANTIATE_TEST_SUITE_P(Schedules, ContestTab,
                         ::testing::Values(Contest{5, Json::array({Json{{"id", 1}}}), "", false},
                                           Contest{6, Json::array(), "暂无逐鹿信息", false},
                                           Contest{6, Json(), "暂无逐鹿信息", false},
                                           Contest{6, Json::array({Json{{"id", 1}, {"mc", "祝家庄"}}}), "", true}));

// offers has one entry per row from the top: claim, finish, or an empty text for a hidden row.
struct Rows {
    Json rows;
    bool relist;
    std::string message;
    std::vector<std::string> offers;
};
void PrintTo(const Rows& c, std::ostream* os) {
    *os << c.rows.size() << " entries";
}
class QuestRows : public QuestBoard, public ::testing::WithParamInterface<Rows> {};

TEST_P(QuestRows, FollowTheQuestsAndTheirStates) {
    const Rows& c = GetParam();
    SCOPED_TRACE(c.rows.dump());
    openBoard(c.rows);
    EXPECT_EQ(shown(board("btnRelist")), c.relist);
    EXPECT_EQ(message(), c.message);
    std::vector<std::string> offers;
    for (int i = 0; i < 3; ++i)
        offers.push_back(shown(row(i)) ? offer(i) : "");
    EXPECT_EQ(offers, c.offers);
}
// State 2 offers the claim, while 0, 1 and 3 offer the finish-now. Rows keep the order of the
// list, so the claim in the third case stays in the middle. The re-roll shows with three rows and
// not with fewer, and entries left out do not count: four entries with two usable ones give two
// rows and no re-roll.
INSTANTIATE_TEST_SUITE_P(
    Lists, QuestRows,
    ::testing::Values(
        Rows{Json::array(), false, "今天任务都做完了！", {"", "", ""}},
        Rows{Json::array({QuestBoard::quest(1, "甲", 2), QuestBoard::quest(2, "乙", 1)}), false, "",
             {"claim", "finish", ""}},
        Rows{Json::array({QuestBoard::quest(1, "甲", 3), QuestBoard::quest(2, "乙", 2), QuestBoard::quest(3, "丙", 0)}),
             true, "", {"finish", "claim", "finish"}},
        // A state that reads as 2 is finished; rows that are no records are left out.
        Rows{Json::array({7, Json{{"id", 4}, {"name", "丁"}, {"status", "2"}}, "x",
                          Json{{"id", 5}, {"name", "戊"}, {"status", -2147483648.0}}}),
             false, "", {"claim", "finish", ""}}));

TEST_F(QuestBoard, RowsShowTheirQuestsNameAndProgress) {
    openBoard();
    EXPECT_EQ(textOf(row(0, "txtRWMC")), "剿灭山贼");
    EXPECT_EQ(textOf(row(0, "txtRWNR")), "1/5");
    EXPECT_EQ(textOf(row(2, "txtRWMC")), "招募新兵");
    EXPECT_TRUE(heardCount(GameFacade::RENDER_OK) > 0);
}

TEST_F(QuestBoard, BoxesShowOpenedOpenableOrLockedAndTheBarThePoints) {
    homeAt(12);
    // Strings and numbers are mixed on purpose, as both forms of the flag must be read. Box 4 is
    // flagged as opened yet shows as locked, so the points are weighed before the flag.
    quests->bxzt = Json::array({"1", "0", 1, "1", "0"});
    pushBoard();
    // 35 points reach boxes 1 and 2; box 4, opened, is still beyond them.
    EXPECT_EQ(boxFrames(), (std::vector<int>{2, 1, 3, 3, 3}));
    // The bar's frame number is the number of points.
    EXPECT_EQ(frameOf(board("mcBoxHYD.mcHYDT")), 35);
}

TEST_F(QuestBoard, BoxesAreAllReachableAtTheLastThreshold) {
    homeAt(12);
    // Exactly the last threshold: points equal to a threshold count as having reached it.
    quests->dqhyd = 150;
    pushBoard();
    EXPECT_EQ(boxFrames(), (std::vector<int>{2, 1, 1, 1, 1}));
    EXPECT_EQ(frameOf(board("mcBoxHYD.mcHYDT")), 150);
}

TEST_F(QuestBoard, AClaimedRewardUnlocksOneReachedBoxAtMost) {
    homeAt(12);
    quests->dqhyd = 25;
    // Boxes 2 and 3 share the threshold of 30, so one claim that lifts the points from 25 to 30
    // reaches both at once.
    quests->djhyd = Json::array({10, 30, 30, 100, 150});
    pushBoard();
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", threeQuests()}});
    EXPECT_EQ(boxFrames(), (std::vector<int>{2, 3, 3, 3, 3}));
    tap(row(2, "btnLJ"));
    tap("rw.renwu.btnOk2");
    reply({{"status", 0}, {"lx", 1}, {"rw", Json::array({quest(3001, "剿灭山贼", 2)})}});
    EXPECT_EQ(quests->dqhyd, 30u);
    // Box 3 stays locked although 30 points reach it too; the next claim unlocks it.
    EXPECT_EQ(boxFrames(), (std::vector<int>{2, 1, 3, 3, 3}));
    EXPECT_EQ(frameOf(board("mcBoxHYD.mcHYDT")), 30);
    // The rows the reward brought.
    EXPECT_TRUE(shown(row(0)));
    EXPECT_FALSE(shown(row(1)));
    EXPECT_EQ(offer(0), "claim");
    EXPECT_FALSE(shown(board("btnRelist")));

    // A reward without rows: all done.
    tap(row(0, "btnLJ"));
    tap("rw.renwu.btnOk2");
    reply({{"status", 0}, {"lx", 1}});
    EXPECT_EQ(boxFrames(), (std::vector<int>{2, 1, 1, 3, 3}));
    EXPECT_EQ(message(), "今天任务都做完了！");
    EXPECT_FALSE(shown(row(0)));
}

class QuestBoardBoxes : public QuestBoard {
  protected:
    // Uses find() so that a pop-up that is not there comes back as null and can be tested for.
    // rewardTexts() relies on it being open, so callers assert that first.
    rt::MovieClip* popUp() const { return dynamic_cast<rt::MovieClip*>(find(board("renwubox"))); }
    std::vector<std::string> rewardTexts() const {
        std::vector<std::string> out;
        // Picks the reward names by position: they are the text fields at y 260, taken in child
        // order.
        for (const auto& c : popUp()->children())
            if (auto* t = dynamic_cast<const rt::TextField*>(c.get()); t && t->y() == 260) out.push_back(t->text());
        return out;
    }
    static Json gives() {
        return Json::array({Json{{"mc", "银票"}, {"sl", 20}, {"iid", "icon_yp"}, {"xyd", 1}},
                            Json{{"mc", "小还丹"}, {"sl", 1}, {"iid", "tb_huandan"}, {"xyd", 2}}});
    }
};

TEST_F(QuestBoardBoxes, ALockedBoxShowsWhatItGivesAndItsThreshold) {
    openBoard();
    presses.clear();
    tap(box(4));
    EXPECT_EQ(presses, std::vector<std::string>{"box4"});
    expectRequest({"quests", "openRWBox", {{"id", "4"}}});
    // While the box is asked for no other box takes a tap.
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(tappable(box(n))) << n;
    // The refusal carries the rewards as well, so a locked box can still show what it would give.
    reply({{"status", 1003}, {"message", "活跃度不足"}, {"boxjl", gives()}});
    ASSERT_TRUE(popUp());
    // Frame 1 is the pop-up of a locked box, with its threshold; frame 2 is the one of a box just
    // opened.
    EXPECT_EQ(popUp()->currentFrame(), 1);
    EXPECT_EQ(textOf(board("renwubox.txtKQHYD")), "100");
    EXPECT_EQ(rewardTexts(), (std::vector<std::string>{"银票", "小还丹"}));
    EXPECT_EQ(frameOf(box(4)), 3);
    EXPECT_TRUE(tappable(board("renwubox.btnOk")));
    EXPECT_FALSE(tappable(box(2))) << "the pop-up lies over the board";
    tap(board("renwubox.btnOk"));
    EXPECT_FALSE(popUp());
    // Closing must remove the mediator along with the picture, or it would stay registered without
    // a view.
    EXPECT_FALSE(facade().hasMediator(RenwuBoxMediator::NAME));

    // Asked again: the rewards held show without a request.
    const size_t before = sent();
    // The rewards from the refused request were kept, so this tap opens the pop-up without a new
    // one.
    tap(box(4));
    EXPECT_EQ(sent(), before);
    ASSERT_TRUE(popUp());
    EXPECT_EQ(textOf(board("renwubox.txtKQHYD")), "100");
    EXPECT_EQ(rewardTexts(), (std::vector<std::string>{"银票", "小还丹"}));
}

TEST_F(QuestBoardBoxes, AnOpenedBoxShowsAsOpenedAndAnOldOneOnlyToasts) {
    openBoard();
    tap(box(2));
    expectRequest({"quests", "openRWBox", {{"id", "2"}}});
    reply({{"status", 0}, {"boxjl", gives()}});
    ASSERT_TRUE(popUp());
    EXPECT_EQ(popUp()->currentFrame(), 2);
    EXPECT_EQ(frameOf(box(2)), 2);
    EXPECT_EQ(rewardTexts(), (std::vector<std::string>{"银票", "小还丹"}));
    tap(board("renwubox.btnOk"));

    // Box 2 has been opened by now, so unlike a locked box it neither asks again nor shows its
    // rewards.
    const size_t before = sent();
    tap(box(2));
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "您已经领过了！");
    EXPECT_FALSE(popUp());

    // Box 1 was opened before the board: a toast only.
    tap(box(1));
    EXPECT_EQ(sent(), before);
    EXPECT_FALSE(popUp());
}

TEST_F(QuestBoardBoxes, ThePopUpGoesWithTheBoard) {
    openBoard();
    tap(box(3));
    reply({{"status", 1003}, {"boxjl", gives()}});
    ASSERT_TRUE(popUp());
    // Leaves the board with the pop-up still open, so its mediator has to be removed by the
    // board's own departure.
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    homeAgain();
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(facade().hasMediator(RenwuBoxMediator::NAME));
}

TEST_F(QuestBoard, AClaimOpensTheCompletionPopUpAtOnceAndClaimsForTheBoardsPage) {
    openBoard(threeQuests(), 2);
    const size_t before = sent();
    presses.clear();
    tap(row(2, "btnLJ"));
    EXPECT_EQ(presses, std::vector<std::string>{"btnLJ"});
    EXPECT_EQ(sent(), before) << "the quest is cached";
    ASSERT_TRUE(find("rw.renwu"));
    EXPECT_EQ(textOf("rw.renwu.txtName"), "招募新兵");
    tap("rw.renwu.btnOk2");
    // The page is the 2 the board was opened with. The last list names fields that must be absent:
    // hyb is what sets a finish-now apart from a plain claim.
    expectRequest({"quests", "OnAward", {{"id", "3003"}, {"page", "2"}}, {"hyb"}});
}

struct Ingots {
    uint32_t held;
    bool pays;
};
void PrintTo(const Ingots& c, std::ostream* os) {
    *os << c.held << " ingots";
}
class FinishNow : public QuestBoard, public ::testing::WithParamInterface<Ingots> {};

TEST_P(FinishNow, AsksAndWantsTenIngots) {
    const Ingots c{GetParam()};
    openBoard();
    user->yb = c.held;
    tap(row(1, "btnLJWC"));
    EXPECT_EQ(lastAlertMsg(), "花费10元宝可立即完成？");
    // The tag carries the action, the quest's id and the price, so the answer can be tied to its
    // quest when OK comes back.
    EXPECT_EQ(lastTagOf(), Json::array({"ljwc", 3002, 10}));
    EXPECT_EQ(lastAlert().value("type", 0), 2);
    // Counted after the question is up and before OK, so the checks below cover the answer alone.
    const size_t before = sent();
    answerOk();
    if (c.pays) {
        ASSERT_TRUE(find("rw.renwu"));
        EXPECT_EQ(textOf("rw.renwu.txtName"), "巡视城防");
        EXPECT_EQ(sent(), before);
        tap("rw.renwu.btnOk2");
        // Paying takes the same road as a claim, with hyb set to 1 in addition.
        expectRequest({"quests", "OnAward", {{"id", "3002"}, {"hyb", "1"}, {"page", "1"}}});
    } else {
        EXPECT_EQ(lastAlertMsg(), "您需要消耗10元宝，目前您有9元宝，请先充值？");
        EXPECT_EQ(lastTag(), "chongYuanBao");
        // The top flag puts this question on layer e, where the check below finds it.
        EXPECT_EQ(lastAlert().value("top", 0), 1);
        EXPECT_EQ(lastAlert().value("type", 0), 2);
        EXPECT_TRUE(find("e.alert")) << "on the topmost layer";
        EXPECT_EQ(sent(), before);
        EXPECT_FALSE(find("rw.renwu"));
    }
}
// One ingot short of the price, and exactly the price.
INSTANTIATE_TEST_SUITE_P(Held, FinishNow, ::testing::Values(Ingots{9, false}, Ingots{10, true}));

// Row 2's claim, or its finish-now, is refused: once the alert closes it is row 2
// that offers the claim, not row 0.
struct Refusal {
    int state;
    const char* button;
    int status;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.button << " " << c.status;
}
class RefusedClaim : public QuestBoard, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedClaim, GivesItsOwnRowTheClaimButton) {
    const Refusal c{GetParam()};
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.status));
    // Rows 0 and 1 have states that offer the finish-now, so a claim button given to the wrong row
    // would show up there.
    openBoard(Json::array({quest(3001, "甲", 1), quest(3002, "乙", 3), quest(3003, "丙", c.state)}));
    tap(row(2, c.button));
    // The finish-now first asks whether to pay; a claim opens the pop-up straight away.
    if (std::string(c.button) == "btnLJWC") answerOk();
    tap("rw.renwu.btnOk2");
    ASSERT_EQ(task(), "OnAward");
    reply({{"status", c.status}, {"message", "任务尚未完成"}});
    // The row changes once the alert with this tag is closed, so the offers are read only after
    // that.
    EXPECT_EQ(lastTag(), "renwuJL");
    closeAlert();
    // With state 1 the row offered the finish-now before, so here the button really changes; with
    // state 2 the claim has to be on offer again.
    EXPECT_EQ(offer(2), "claim");
    EXPECT_EQ(offer(0), "finish");
    EXPECT_EQ(offer(1), "finish");
}
INSTANTIATE_TEST_SUITE_P(Statuses, RefusedClaim,
                         ::testing::Values(Refusal{2, "btnLJ", 1002}, Refusal{2, "btnLJ", 1003},
                                           Refusal{1, "btnLJWC", 1002}, Refusal{1, "btnLJWC", 1003}));

TEST_F(QuestBoard, TheReRollAsksAndThenAsksForTheCurrentPage) {
    openBoard(threeQuests(), 2);
    ASSERT_TRUE(shown(board("btnRelist")));
    presses.clear();
    // Counted before the tap, because opening the board has already raised this notification.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(board("btnRelist"));
    EXPECT_EQ(presses.front(), "btnRelist");
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
    EXPECT_EQ(lastAlertMsg(), "花费10银票刷新任务，确定刷新？");
    EXPECT_EQ(lastTag(), "relist");
    const size_t before = sent();
    // Closing the question without OK must send nothing, so the button is tapped a second time to
    // reach the request.
    closeAlert();
    EXPECT_EQ(sent(), before);
    tap(board("btnRelist"));
    answerOk();
    expectRequest({"quests", "reGetRWList", {{"page", "2"}, {"type", "1"}}});
    reply({{"status", 0}, {"curPage", 2}, {"totalPage", 3}, {"rw", Json::array({quest(3011, "护送粮草", 1)})}});
    EXPECT_EQ(textOf(row(0, "txtRWMC")), "护送粮草");
    // The reply replaces the whole list: one quest came back, so the rows that held the other two
    // are hidden.
    EXPECT_FALSE(shown(row(1)));
}

TEST_F(QuestBoard, CloseGoesBackHome) {
    openBoard();
    presses.clear();
    tap(board("btnClose"));
    EXPECT_EQ(presses, std::vector<std::string>{"btnClose"});
    // The home city has to be brought back fully before the stack and the layers are read.
    homeAgain();
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(facade().hasMediator(RenwuListMediator::NAME));
    // Nothing of the board may remain on the layer beside the home city.
    EXPECT_TRUE(layer("r") == std::vector<std::string>{"userHome"});
}

} // namespace
