// The training grounds as a player reaches them through the launcher and the real
// game module: from the general platform's menu, a finished slot freed, a running
// one finished early after its question and a locked one bought; and a general
// hired in the tavern placed in an empty slot with the gold bonus.
#include "LauncherRoad.h"

namespace {

// The helpers use fatal assertions, which return from the helper alone. After a failure inside one
// of them the calling test runs on to its own next assertion, so each test waits again for the
// screen it needs.
class TrainingRoadThroughLauncher : public LauncherRoad {
  protected:
    // Stops at the tap on the server's button and does not wait for the city. Callers wait for
    // r.userHome and then for getCityInfo themselves before they tap on.
    void enterAs(const std::string& zh, const std::string& mm) {
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", zh);
        typeInto("r.loginUI.txt_mm", mm);
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        tap("r.chooseSrvUi.mc_tj.btn_btn");
    }
    // True once the newest task is the given one, no request is pending and layer "l" is empty.
    // The task alone could match while its reply is still outstanding. A later request with
    // another task makes the condition false again, so pass the last task of a sequence. The
    // empty() test guards back().
    bool settled(const std::string& task) {
        return runUntil([&] {
            auto t = tasks();
            return !t.empty() && t.back() == task && rt::Http::pendingCount() == 0 && layer("l").empty();
        });
    }
    // The number also turns up in the requests: item(1) is sent as xlwbh=1, item(3) as xlwbh=3 and
    // item(4) as type=4.
    static std::string item(int bh) { return "r.XunLianWuJiangMediator._soldierItem" + std::to_string(bh); }
    // Gives 0 when the path finds no MovieClip, as dynamic_cast yields null both for null and for
    // another type. Since 0 is not the frame waited for, a runUntil on it simply keeps polling.
    int frameOf(const std::string& path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(find(path));
        return clip ? clip->currentFrame() : 0;
    }
    // Opens the grounds from the home city, answered by the server.
    void openGrounds() {
        enterAs("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        ASSERT_TRUE(settled("getCityInfo"));
        tap("r.userHome.btnJL");
        ASSERT_TRUE(appears("r.userHome.btnJLm.btnXL", 2000));
        tap("r.userHome.btnJLm.btnXL");
        ASSERT_TRUE(appears(item(9))) << "screens: " << layer("r") << "; alerts: " << layer("a");
        // Waiting for the slot alone is not enough: the texts checked later come with the reply to
        // wjxlxx.
        ASSERT_TRUE(settled("wjxlxx"));
        ASSERT_EQ(layer("r"), "XunLianWuJiangMediator");
    }
};

TEST_F(TrainingRoadThroughLauncher, FreesASlotSpeedsUpAnotherAndBuysALockedOne) {
    openGrounds();
    EXPECT_EQ(textOf(item(2) + ".soldierMc.nameTxt"), "鲁智深");
    EXPECT_EQ(textOf(item(2) + "._txt"), "训练完成");
    EXPECT_EQ(textOf(item(4) + ".soldierMc.nameTxt"), "元宝x100");
    EXPECT_EQ(textOf(item(5) + "._txt"), "VIP3可购买");

    // A finished slot is freed by the tap itself, without a question, and sends yp=0. The running
    // slot below goes through the menu and the alert and sends yp=1 with the same task.
    tap(item(2));
    ASSERT_TRUE(settled("wcxl"));
    EXPECT_EQ(server.hits().back().param("gid"), "64");
    EXPECT_EQ(server.hits().back().param("yp"), "0");
    // The text is polled instead of read once, because settled() speaks of the request and layer
    // "l", not of what the slot displays.
    ASSERT_TRUE(runUntil([&] { return textOf(item(2) + "._txt").empty(); }));
    EXPECT_EQ(textOf(item(2) + ".soldierMc.nameTxt"), "");

    tap(item(1));
    const std::string menu = "r.XunLianWuJiangMediator.menuMc";
    ASSERT_TRUE(appears(menu + ".btn0", 2000));
    tap(menu + ".btn0");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"),
              "加速训练可以使训练位空闲出来，以便进行下一次训练，这需要花费20银票，您确定吗？");
    // The slot's menu has to be gone by the time the question stands, not only after it is
    // answered.
    EXPECT_FALSE(showing(menu));
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("wcxl"));
    EXPECT_EQ(server.hits().back().param("xlwbh"), "1");
    EXPECT_EQ(server.hits().back().param("yp"), "1");
    ASSERT_TRUE(runUntil([&] { return textOf(item(1) + ".soldierMc.nameTxt").empty(); }));

    tap(item(4));
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "花费100元宝可永久获得此训练位，确定购买？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("kqxlw"));
    EXPECT_EQ(server.hits().back().param("type"), "4");
    // Frame 1 of statusMc marks the bought slot here; its price text "元宝x100", checked at the
    // start, must then be empty.
    ASSERT_TRUE(runUntil([&] { return frameOf(item(4) + ".statusMc") == 1; }));
    EXPECT_EQ(textOf(item(4) + ".soldierMc.nameTxt"), "");

    tap("r.XunLianWuJiangMediator._closeBtn");
    ASSERT_TRUE(appears("r.userHome.btnJL"));
    EXPECT_EQ(layer("r"), "userHome");
    EXPECT_TRUE(quits.empty());
}

// The general must be hired first: the list that opens from the empty slot is expected to start
// with that same "时迁", and the slot shows the name at the end.
TEST_F(TrainingRoadThroughLauncher, PlacesAHiredGeneralInAnEmptySlotWithTheBonus) {
    enterAs("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getCityInfo"));
    tap("r.userHome.btnZM");
    ASSERT_TRUE(appears("r.userHome.btnZMm.btnZM", 2000));
    tap("r.userHome.btnZMm.btnZM");
    ASSERT_TRUE(appears("r.jiuGuanMc.row_0.btn_zm")) << "screens: " << layer("r");
    ASSERT_TRUE(settled("getHireGeneralInfo"));
    tap("r.jiuGuanMc.row_0.btn_zm");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("hireGeneral"));
    tap("r.jiuGuanMc.btn_fh");
    // No task is named here, unlike in settled(), since the return to the city is recognised by
    // its being the only screen with nothing pending.
    ASSERT_TRUE(runUntil([&] {
        return layer("r") == "userHome" && rt::Http::pendingCount() == 0 && layer("l").empty();
    }));
    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm.btnXL", 2000));
    tap("r.userHome.btnJLm.btnXL");
    ASSERT_TRUE(appears(item(3))) << "screens: " << layer("r");
    ASSERT_TRUE(settled("wjxlxx"));

    const std::string hero = "p.XunLian_ChooseHeroMediator.", type = "p.XunLian_ChooseTypeMediator.";
    tap(item(3));
    ASSERT_TRUE(appears(hero + "_soldierItem0", 2000));
    EXPECT_EQ(textOf(hero + "_soldierItem0.soldierMc.nameTxt"), "时迁");
    tap(hero + "_soldierItem0");
    ASSERT_TRUE(settled("hqwjxlxx"));
    ASSERT_TRUE(appears(type + "bar1"));
    // The order matters: bar0 is tapped first and its effect awaited as "+500" on bar1, and only
    // then does the tap on bar1 send xlwj, now with yb=1.
    tap(type + "bar0");
    ASSERT_TRUE(runUntil([&] { return textOf(type + "bar1.txtExp") == "+500"; }, 2000));
    tap(type + "bar1");
    ASSERT_TRUE(settled("xlwj"));
    EXPECT_EQ(server.hits().back().param("yb"), "1");
    EXPECT_EQ(server.hits().back().param("xlwbh"), "3");
    ASSERT_TRUE(appears("r.XunLian_getExpMediator.closeBtn"));
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.expTxt"), "420");
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.skillTxt"), "妙手空空");
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.tipTxt"), "因为武将不能高于玩家8级，本次训练有79经验流失!");

    tap("r.XunLian_getExpMediator.closeBtn");
    ASSERT_TRUE(runUntil([&] { return layer("r") == "XunLianWuJiangMediator"; }, 2000));
    EXPECT_EQ(textOf(item(3) + ".soldierMc.nameTxt"), "时迁");
    // Only this word is looked for, so the rest of the slot's text may vary from run to run.
    EXPECT_NE(textOf(item(3) + "._txt").find("结束"), std::string::npos);
    EXPECT_TRUE(quits.empty());
}

} // namespace
