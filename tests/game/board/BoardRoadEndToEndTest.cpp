// The message board and the war-merit log end to end against the local server on
// the real clock: the own board from the home city with its two pages, a reply, a
// deletion, a block, the block list and unblocking all, and back; 高俅's board from
// his city; the merit log from the profile, its second page, a visit and back to
// that page.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

namespace {

using Names = std::vector<std::string>;

// The trailing dot is part of each prefix, so a child is reached by plain joining: kBoard +
// "page._txt" gives "r.LiuyanUI.page._txt".
const std::string kBoard = "r.LiuyanUI.";
const std::string kBlocked = "r.PingBiUI.";
const std::string kLog = "r.zgRizhi.";

// Replies come back over time here, so a step waits for a change on the screen, asserts idle(),
// and then reads the parameters of the last request for a task with lastOf. Reading right after a
// tap could still find the previous page or request.
class MessageBoardRoad : public ServerRoad {
  protected:
    // Polls the field until it holds the words. The caller has to assert the result, since a text
    // that does not come is reported by the return value alone.
    bool says(const std::string& path, const std::string& words) {
        return runUntil([&] { return textOf(path) == words; });
    }
};

TEST_F(MessageBoardRoad, TheOwnBoardItsReplyDeleteBlockAndBlockList) {
    enterGame();
    // Listens from the start, so the toast of the unblocking near the end of the test is on record
    // when it is looked up.
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnLY");
    ASSERT_TRUE(onTop("LiuyanMediator"));
    ASSERT_TRUE(showing("LiuyanUI"));
    EXPECT_EQ(lastOf("hqly", "tuid"), "500123");
    EXPECT_EQ(textOf(kBoard + "item1._nameTxt"), "高俅说：");
    EXPECT_EQ(textOf(kBoard + "item1._msgTxt"), "宋公明，久仰大名。");
    EXPECT_EQ(textOf(kBoard + "item2._dayTxt"), "2天前");
    EXPECT_TRUE(shown(kBoard + "pbBtn"));
    EXPECT_EQ(textOf(kBoard + "page._txt"), "1/2");
    tap(kBoard + "page._next");
    // The two pages differ in the author of their first row, 高俅 on page 1 and 鲁智深 on page 2, so
    // this name tells that the new page is drawn.
    ASSERT_TRUE(says(kBoard + "item1._nameTxt", "鲁智深说："));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("hqly", "ym"), "2");
    tap(kBoard + "page._pre");
    ASSERT_TRUE(says(kBoard + "item1._nameTxt", "高俅说："));
    ASSERT_TRUE(idle());

    // A reply to 高俅 goes on his board.
    tap(kBoard + "item1.hfBtn");
    ASSERT_TRUE(find(kBoard + "huifuUI"));
    setText(kBoard + "huifuUI.msgTxt", "多谢太尉！");
    tap(kBoard + "huifuUI.okBtn");
    ASSERT_TRUE(runUntil([&] { return find(kBoard + "huifuUI") == nullptr; }));
    ASSERT_TRUE(idle());
    // A reply is addressed to the author of the message, 600777, and not to the board it was read
    // on, 500123. The hf value of 1 sets it apart from a new message, where hf reads empty.
    EXPECT_EQ(lastOf("wjly", "tuid"), "600777");
    EXPECT_EQ(lastOf("wjly", "hf"), "1");
    EXPECT_EQ(lastOf("wjly", "msg"), "多谢太尉！");

    // 高俅's message deleted, then 林冲 blocked.
    tap(kBoard + "item1.scBtn");
    ASSERT_TRUE(find(kBoard + "deleteMenu"));
    tap(kBoard + "deleteMenu.btn0");
    // With the first message gone 林冲 stands in item1, so the pbBtn tap below must block 600123.
    // Tapping before this redraw would hit 高俅's row.
    ASSERT_TRUE(says(kBoard + "item1._nameTxt", "林冲说："));
    ASSERT_TRUE(idle());
    // With lx 0 the tuid field carries the id of the message, 9001, and not that of a player.
    EXPECT_EQ(lastOf("scly", "lx"), "0");
    EXPECT_EQ(lastOf("scly", "tuid"), "9001");
    EXPECT_EQ(lastOf("scly", "ym"), "1");
    tap(kBoard + "item1.pbBtn");
    // Waits on the count of pbly calls, as no row text is checked after the block. The count of 1
    // holds because nothing was blocked earlier in this test.
    ASSERT_TRUE(runUntil([&] { return hitsOf("pbly") == 1; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("pbly", "tuid"), "600123");

    // The block list, everybody unblocked, and back home.
    tap(kBoard + "pbBtn");
    ASSERT_TRUE(showing("PingBiUI"));
    EXPECT_EQ(textOf(kBlocked + "item1.ncTxt"), "高俅");
    EXPECT_EQ(textOf(kBlocked + "item2.ncTxt"), "王英");
    EXPECT_EQ(frameOf(kBlocked + "item1.vip"), 5);
    tap(kBlocked + "qx_btn");
    // The tip stands for an empty list, so its showing means that the reply to the unblocking has
    // been drawn.
    ASSERT_TRUE(runUntil([&] { return shown(kBlocked + "tipMc"); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("qxlypb", "lx"), "1");
    EXPECT_FALSE(shown(kBlocked + "qx_btn"));
    EXPECT_FALSE(shown(kBlocked + "item1"));
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), rt::Json("已取消所有留言屏蔽！"));
    tap(kBlocked + "backBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeShown());
}

TEST_F(MessageBoardRoad, AVisitedPlayersBoard) {
    enterGame();
    // The visited player is handed over in static members, so both must be set before the switch.
    UserMapOtherMediator::tuid = 600777;
    UserMapOtherMediator::type = 6;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
    ASSERT_TRUE(showing("otherhome"));
    tap("r.otherhome.btnLY");
    ASSERT_TRUE(showing("LiuyanUI"));
    EXPECT_EQ(lastOf("hqly", "tuid"), "600777");
    // The name follows the author and not the owner of the board: the player's own message reads
    // 自己 on 高俅's board too.
    EXPECT_EQ(textOf(kBoard + "item1._nameTxt"), "自己说：");
    EXPECT_FALSE(shown(kBoard + "pbBtn"));
    EXPECT_FALSE(shown(kBoard + "item2.ccBtn")) << "the owner's own message";
    tap(kBoard + "liuyanBtn");
    setText(kBoard + "LiuyanInputUI.msgTxt", "太尉，后会有期！");
    tap(kBoard + "LiuyanInputUI.okBtn");
    ASSERT_TRUE(runUntil([&] { return find(kBoard + "LiuyanInputUI") == nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("wjly", "tuid"), "600777");
    EXPECT_EQ(lastOf("wjly", "hf"), "");
    tap(kBoard + "backBtn");
    ASSERT_TRUE(showing("otherhome"));
}

TEST_F(MessageBoardRoad, TheMeritLogItsSecondPageAndAVisit) {
    enterGame();
    tap("r.userHome.mcHead.mcRWTX");
    ASSERT_TRUE(onTop("UserInfoMediator"));
    ASSERT_TRUE(showing("userinfomc"));
    tap("r.userinfomc.btn_ck");
    ASSERT_TRUE(showing("zgRizhi"));
    EXPECT_EQ(textOf(kLog + "pgTxt"), "1/2");
    EXPECT_EQ(textOf(kLog + "item0._msgTxt"), "我军占领高俅的城池成功，获得12点战功");
    EXPECT_EQ(textOf(kLog + "item0._dayTxt"), "今天");
    EXPECT_FALSE(shown(kLog + "item1.btn_ck"));
    EXPECT_FALSE(shown(kLog + "btnUp"));
    tap(kLog + "btnDown");
    ASSERT_TRUE(says(kLog + "pgTxt", "2/2"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(kLog + "item0._msgTxt"), "扈三娘攻击我领地守军成功，我军损失20点战功");
    EXPECT_FALSE(shown(kLog + "item2"));
    tap(kLog + "item0.btn_ck");
    ASSERT_TRUE(showing("otherhome"));
    // The id comes from the row of the log, and type 6 is the same value the board test above sets
    // by hand for a visit.
    EXPECT_EQ(lastOf("qqwjccxx", "tuid"), "600555");
    EXPECT_EQ(lastOf("qqwjccxx", "type"), "6");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(showing("zgRizhi"));
    // The page number and the line "2/2" together show the log coming back where it was left; an
    // opening from the profile starts at "1/2".
    EXPECT_EQ(lastOf("hqzgxx", "page"), "2");
    EXPECT_EQ(textOf(kLog + "pgTxt"), "2/2");
    tap(kLog + "btnClose");
    ASSERT_TRUE(showing("userinfomc"));
}

} // namespace
