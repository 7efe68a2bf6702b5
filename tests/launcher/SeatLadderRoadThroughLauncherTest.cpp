// The seat ladder as a player reaches it through the launcher and the real game
// module, against the local server: the multi account's first role opens the
// campaign's ladder tab, seat 39's detail and its hero boards, replays a board's
// battle and comes back to the boards, closes them, wins the challenge of the seat,
// closes the result onto the seat's detail with its wait, and goes back to the
// ladder on the new seat.
#include "LauncherRoad.h"

namespace {

const std::string kDetail = "r.zuociDetail.";
const std::string kBoards = "r.ZuoCiHeroListMediator.";

class SeatLadderRoadThroughLauncher : public LauncherRoad {
  protected:
    void enterAsTheSeatedRole() {
        logIn("multi", "secret2");
        ASSERT_TRUE(appears("r.chooserole.role_0")) << "screens: " << layer("r");
        tap("r.chooserole.role_0");
        ASSERT_TRUE(appears("r.userHome.btnZhanzheng")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        ASSERT_TRUE(idle());
    }
};

TEST_F(SeatLadderRoadThroughLauncher, ASeatsBoardsAReplayAndAWonChallenge) {
    enterAsTheSeatedRole();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(appears("r.SmallLevelUI.zcBtn")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.SmallLevelUI.zcBtn");
    ASSERT_TRUE(appears("r.zuociMain.curBtn"));
    tap("r.zuociMain.curBtn");
    ASSERT_TRUE(only("zuociDetail")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(last("zc"), "39");
    EXPECT_EQ(textOf(kDetail + "zcTxt"), "第39位");
    EXPECT_TRUE(showing(kDetail + "tzBtn"));

    tap(kDetail + "yxBtn");
    ASSERT_TRUE(only("ZuoCiHeroListMediator"));
    EXPECT_EQ(textOf(kBoards + "bar0.txt0"), "花荣");
    tap(kBoards + "topBtn1");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("lx"), "1");
    EXPECT_EQ(textOf(kBoards + "bar1.txt0"), "第二名");
    EXPECT_FALSE(showing(kBoards + "bar2"));
    tap(kBoards + "bar1.btn");
    ASSERT_TRUE(appears("r.ZhanDouMediator"));
    EXPECT_EQ(last("task"), "qqyxbzd");
    EXPECT_EQ(last("mc"), "2");
    ASSERT_TRUE(only("ZuoCiHeroListMediator", 30000)) << "screens: " << layer("r");
    EXPECT_EQ(last("task"), "qqyxbzd") << "the boards drawn again without asking";
    EXPECT_EQ(textOf(kBoards + "bar1.txt1"), "孙二娘");

    tap(kBoards + "btnClose");
    ASSERT_TRUE(only("zuociDetail"));
    tap(kDetail + "tzBtn");
    const std::string ok = "r.ZhanDouMediator.ZhanDouResultMediator.ok_btn";
    ASSERT_TRUE(appears(ok, 30000)) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(textOf("r.ZhanDouMediator.ZhanDouResultMediator.upTxt"), "恭喜！达到39座次，获得地勇星的称号。");
    tap(ok);
    ASSERT_TRUE(only("zuociDetail"));
    EXPECT_EQ(textOf(kDetail + "tip"), "挑战等待时间：01:02:05");
    EXPECT_TRUE(showing(kDetail + "ljtzBtn"));

    tap(kDetail + "back_btn");
    ASSERT_TRUE(appears("r.zuociMain.curBtn"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf("r.zuociMain.zcTxt"), "39");
    EXPECT_EQ(layer("a"), "");
}

} // namespace
