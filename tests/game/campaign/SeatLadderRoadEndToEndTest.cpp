// The seat ladder end to end against the local server on the real clock, as the
// multi account's first role (level 30, seat 40) reaches it: home, the campaign's
// ladder tab, seat 39's detail, its hero boards and a replay, back to the boards and
// the seat, a won challenge with its result, the seat's detail again with the wait
// for the next challenge, and back to the ladder on the new seat.
#include <algorithm>

#include "support/ServerRoad.h"
#include "view/ZhanDouMediator.h"

namespace {

using Names = std::vector<std::string>;

class SeatLadderRoad : public ServerRoad {
  protected:
    static constexpr const char* DETAIL = "r.zuociDetail.";
    static constexpr const char* BOARDS = "r.ZuoCiHeroListMediator.";

    std::string last(const std::string& key) const { return server.hits().back().param(key); }
    std::string at(const std::string& child) const { return textOf(DETAIL + child); }
    std::string board(const std::string& child) const { return textOf(BOARDS + child); }
    bool visible(const std::string& path) const {
        for (auto* obj = find(path); obj; obj = obj->parent())
            if (!obj->visible()) return false;
        return find(path) != nullptr;
    }
    void enterAsTheSeatedRole() {
        chooseServerAs("multi", "secret2");
        ASSERT_TRUE(onTop("ChooseRoleMediator"));
        tap("r.chooserole.role_0");
        ASSERT_TRUE(homeShown());
        ASSERT_TRUE(idle());
    }
};

TEST_F(SeatLadderRoad, FromTheLadderThroughTheBoardsAndAChallengeBackToTheLadder) {
    enterAsTheSeatedRole();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.zcBtn") != nullptr; })) << "screens: " << layer("r").size();
    ASSERT_TRUE(idle());
    tap("r.SmallLevelUI.zcBtn");
    ASSERT_TRUE(find("r.zuociMain"));
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "40");

    // The seat above the player's.
    tap("r.zuociMain.curBtn");
    ASSERT_TRUE(showing("zuociDetail")) << "screens: " << layer("r").size();
    EXPECT_EQ(tasks().back(), "qqzcxq");
    EXPECT_EQ(last("zc"), "39");
    EXPECT_EQ(at("zcTxt"), "第39位");
    EXPECT_EQ(at("xzTxt"), "地勇星");
    EXPECT_EQ(at("zgTxt"), "9999999") << "a closed seat, which the server lets be challenged";
    EXPECT_EQ(at("nextTxt"), "浪里蛟周保云");
    EXPECT_TRUE(visible(std::string(DETAIL) + "tzBtn"));
    EXPECT_FALSE(visible(std::string(DETAIL) + "ljtzBtn"));

    // The boards: the latest five, then the lowest-rated, one of which is replayed.
    tap(std::string(DETAIL) + "yxBtn");
    ASSERT_TRUE(showing("ZuoCiHeroListMediator"));
    EXPECT_EQ(last("lx"), "0");
    EXPECT_EQ(board("txtTip0"), "当前榜单座次地勇星蒋振超");
    EXPECT_EQ(board("bar0.txt0"), "花荣");
    EXPECT_EQ(board("bar4.txt3"), "爵位:子爵");
    tap(std::string(BOARDS) + "topBtn2");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("lx"), "2");
    EXPECT_EQ(board("bar0.txt2"), "评分:87");
    EXPECT_FALSE(visible(std::string(BOARDS) + "bar3"));
    const size_t boards = hitsOf("qqzcyxb");
    tap(std::string(BOARDS) + "bar0.btn");
    ASSERT_TRUE(onTop(ZhanDouMediator::NAME));
    EXPECT_EQ(last("task"), "qqyxbzd");
    EXPECT_EQ(last("mc"), "1");
    EXPECT_EQ(last("tzid"), "9201");
    // Played to its end, the boards again as they were, without asking.
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"ZuoCiHeroListMediator"}; }, 30000));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("qqzcyxb"), boards);
    EXPECT_EQ(board("txtTip1"), "五名最低评分成功挑战者");
    EXPECT_EQ(board("bar0.txt1"), "时迁");

    tap(std::string(BOARDS) + "btnClose");
    ASSERT_TRUE(showing("zuociDetail"));
    EXPECT_EQ(tasks().back(), "qqzcxq");

    // The challenge, won: the result names the new seat; its OK leads to the seat again.
    tap(std::string(DETAIL) + "tzBtn");
    ASSERT_TRUE(onTop(ZhanDouMediator::NAME));
    EXPECT_EQ(last("task"), "qqzczd");
    EXPECT_EQ(last("hyp"), "0");
    const std::string result = "r.ZhanDouMediator.ZhanDouResultMediator.";
    ASSERT_TRUE(runUntil([&] { return find(result + "ok_btn") != nullptr; }, 30000)) << "no result";
    EXPECT_EQ(textOf(result + "upTxt"), "恭喜！达到39座次，获得地勇星的称号。");
    tap(result + "ok_btn");
    ASSERT_TRUE(showing("zuociDetail"));
    EXPECT_EQ(last("zc"), "39");
    EXPECT_EQ(at("tip"), "挑战等待时间：01:02:05");
    EXPECT_TRUE(visible(std::string(DETAIL) + "ljtzBtn"));
    EXPECT_FALSE(visible(std::string(DETAIL) + "tzBtn"));

    tap(std::string(DETAIL) + "back_btn");
    ASSERT_TRUE(runUntil([&] { return find("r.zuociMain") != nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "qqzcxx");
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "39") << "the seat taken";
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "ChooseRoleMediator", "UserMapMediator", "ChuangGuanMediator"}));
    EXPECT_EQ(layer("a"), Names{});
}

// The rules from the ladder, and a replay the server no longer has.
TEST_F(SeatLadderRoad, TheRulesAndAnExpiredReplay) {
    enterAsTheSeatedRole();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.zcBtn") != nullptr; }));
    ASSERT_TRUE(idle());
    tap("r.SmallLevelUI.zcBtn");
    tap("r.zuociMain.btn_guize");
    ASSERT_TRUE(runUntil([&] { return find("p.zcGuizeUI") != nullptr; }));
    EXPECT_EQ(tasks().back(), "qqzctsxx");
    EXPECT_EQ(textOf("p.zcGuizeUI.msg").substr(0, textOf("p.zcGuizeUI.msg").find('\n')),
              "1.今日战斗获得战功320（上限5000），失败损失战功80（上限2000）");
    tap("p.zcGuizeUI.btnOk");
    EXPECT_FALSE(find("p.zcGuizeUI"));

    tap("r.zuociMain.curBtn");
    ASSERT_TRUE(showing("zuociDetail"));
    tap(std::string(DETAIL) + "yxBtn");
    ASSERT_TRUE(showing("ZuoCiHeroListMediator"));
    tap(std::string(BOARDS) + "bar4.btn");
    ASSERT_TRUE(runUntil([&] { return find("a.alert") != nullptr; }));
    EXPECT_EQ(last("tzid"), "9005");
    EXPECT_EQ(textOf("a.alert.msg_txt"), "此战斗数据已失效！");
    closeAlert();
    EXPECT_EQ(stack().back(), "ZuoCiHeroListMediator");
}

} // namespace
