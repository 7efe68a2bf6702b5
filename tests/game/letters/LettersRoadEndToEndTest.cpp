// The letters end to end against the local server on the real clock: from the
// home city the server's tab with its badges, a gift claimed, the friends' tab and
// its helper accepting every friend request, back to the letters, a draw in the
// lottery from a letter and back, and a battle watched again whose end comes back
// to the same tab and page.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"
#include "ui/roll/SBoxItem.h"

namespace {

using Names = std::vector<std::string>;

const std::string kLetters = "r.RizhiUI.";

class LettersRoad : public ServerRoad {
  protected:
    bool showing(const std::string& clip, double ms = 10000) {
        return runUntil([&] { return layer("r") == Names{clip}; }, ms) && idle();
    }
    std::string lastOf(const std::string& key) const { return server.hits().back().param(key); }
    static std::string row(int i, const std::string& part) {
        return kLetters + "item" + std::to_string(i) + "." + part;
    }
    bool toasted(const std::string& text) {
        return runUntil([&] { return toasts && toasts->last(GameFacade::CAOZUO_OK) == rt::Json(text); });
    }
    SBoxItem* card(const std::string& path) const { return dynamic_cast<SBoxItem*>(find(path)); }
    std::shared_ptr<NotificationLog> toasts;
};

TEST_F(LettersRoad, GiftHelperLotteryAndReplay) {
    enterGame();
    toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnRizhi");
    ASSERT_TRUE(onTop("RizhiMediator"));
    ASSERT_TRUE(showing("RizhiUI")) << "screens: " << layer("r").size();
    EXPECT_EQ(tasks().back(), "getMessageList");
    EXPECT_EQ(lastOf("zt"), "4");
    EXPECT_EQ(frameOf(kLetters + "typeBtn2"), 1) << "the server chose the friends' tab";
    EXPECT_EQ(textOf(kLetters + "newMc1.txt"), "2");
    EXPECT_EQ(textOf(kLetters + "newMc2.txt"), "2");
    EXPECT_EQ(textOf(kLetters + "newMc3.txt"), "1");
    EXPECT_FALSE(shown(kLetters + "newMc4"));
    EXPECT_NE(textOf(row(1, "_msgTxt")).find("玉佩"), std::string::npos);

    // The gift claimed: the row then offers a gift in return.
    tap(row(1, "LinquBtn"));
    ASSERT_TRUE(toasted("已领取礼物") && idle());
    EXPECT_EQ(tasks().back(), "takeGift");
    EXPECT_EQ(lastOf("lettersid"), "7101");
    EXPECT_EQ(lastOf("sltype"), "1");
    ASSERT_TRUE(find(row(1, "HuikuiBtn")));

    // The friends' tab and its helper: every friend request accepted.
    tap(kLetters + "typeBtn2");
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("zt"), "1");
    EXPECT_FALSE(shown(kLetters + "newMc2"));
    tap(kLetters + "helperBtn");
    ASSERT_TRUE(showing("FriendHelper"));
    tap("r.FriendHelper.btn_4");
    ASSERT_TRUE(toasted("已接受所有好友邀请!") && idle());
    EXPECT_EQ(tasks().back(), "jssyhyqq");
    EXPECT_TRUE(shown("r.FriendHelper.mc_4"));
    EXPECT_FALSE(shown("r.FriendHelper.btn_4"));
    tap("r.FriendHelper.btn_fh");
    ASSERT_TRUE(showing("RizhiUI"));
    EXPECT_EQ(tasks().back(), "getMessageList");
    EXPECT_EQ(lastOf("zt"), "1");
    EXPECT_EQ(lastOf("page"), "1");
    EXPECT_FALSE(shown(kLetters + "item2")) << "the friend request is settled";

    // A draw in the lottery from its letter, and back.
    tap(kLetters + "typeBtn1");
    ASSERT_TRUE(idle());
    ASSERT_TRUE(find(row(1, "ChoujiangBtn")));
    tap(row(1, "ChoujiangBtn"));
    ASSERT_TRUE(onTop("RollMediator"));
    ASSERT_TRUE(showing("RollUI"));
    EXPECT_EQ(tasks().back(), "hqcjxx");
    EXPECT_EQ(lastOf("xxid"), "7001");
    tap("r.RollUI.qp6");
    tap("r.RollUI.rollBtn");
    ASSERT_TRUE(runUntil([&] {
        return card("r.RollUI.box3") && card("r.RollUI.box3")->getStatus() == SBoxItem::STATUS_OFF &&
               tappable("r.RollUI.box3");
    }));
    tapAt(centreOf("r.RollUI.box3"));
    ASSERT_TRUE(runUntil([&] { return shown("r.RollUI.okBtn"); }) && idle());
    EXPECT_EQ(tasks().back(), "cqjl");
    EXPECT_EQ(lastOf("xxid"), "7001");
    tap("r.RollUI.okBtn");
    ASSERT_TRUE(onTop("RizhiMediator"));
    ASSERT_TRUE(showing("RizhiUI"));
    EXPECT_EQ(lastOf("zt"), "0");
    EXPECT_EQ(frameOf(kLetters + "typeBtn1"), 1);
    EXPECT_FALSE(find(row(1, "ChoujiangBtn"))) << "the draw is made";

    // A battle watched again, and its end back on the same page.
    tap(kLetters + "page._next");
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("page"), "2");
    tap(row(1, "GuanzhanBtn"));
    ASSERT_TRUE(onTop("ZhanDouMediator"));
    EXPECT_EQ(tasks().back(), "qqzdhf");
    ASSERT_TRUE(runUntil([&] { return !stack().empty() && stack().back() == "RizhiMediator"; }, 30000))
        << "the replay did not end";
    ASSERT_TRUE(showing("RizhiUI"));
    EXPECT_EQ(tasks().back(), "getMessageList");
    EXPECT_EQ(lastOf("zt"), "0");
    EXPECT_EQ(lastOf("page"), "2");
    EXPECT_EQ(textOf(kLetters + "page._txt"), "2/2");
    EXPECT_EQ(frameOf(kLetters + "typeBtn1"), 1);
    ASSERT_TRUE(find(row(1, "GuanzhanBtn")));
}

} // namespace
