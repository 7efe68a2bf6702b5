// The training grounds end to end against the local server on the real clock:
// opened from the general platform's menu, a finished slot freed, a running one
// finished early for silver notes after its question, a slot refused for want of
// VIP and another bought for gold ingots; and a general hired in the tavern placed
// in an empty slot through the general chooser and the offer with the bonus, its
// result shown and closed.
#include "GameFacade.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

// Plays two visits to the training grounds with taps and real requests, answered by a running
// server instead of prepared replies. After a tap that sends something, settled waits for the
// named request; the tests then compare the parameters the server received with the slots, toasts
// and purse that follow. Steps build on the state left by earlier ones, so their order matters to
// the sums checked. Remaining times are read off a moving clock and are matched loosely.
class TrainingRoad : public ServerRoad {
  protected:
    bool settled(const std::string& task) {
        // Only the last task sent is compared, so a later request of another kind would hide the
        // one waited for. When the wait fails, idle is not asked at all.
        return runUntil([&] { return !tasks().empty() && tasks().back() == task; }) && idle();
    }
    static std::string item(int bh) { return "r.XunLianWuJiangMediator._soldierItem" + std::to_string(bh); }
    std::string label(int bh) { return textOf(item(bh) + "._txt"); }
    std::string name(int bh) { return textOf(item(bh) + ".soldierMc.nameTxt"); }
    void openGrounds() {
        enterGame();
        tap("r.userHome.btnJL");
        tap("r.userHome.btnJLm.btnXL");
        ASSERT_TRUE(onTop("XunLianWuJiangMediator"));
        // The slot texts come with this answer, so a test may read them only once it has settled.
        ASSERT_TRUE(settled("wjxlxx"));
        ASSERT_EQ(layer("r"), Names{"XunLianWuJiangMediator"});
    }
};

TEST_F(TrainingRoad, FreesAFinishedSlotSpeedsUpARunningOneAndBuysALockedOne) {
    openGrounds();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    EXPECT_EQ(name(1), "林冲");
    // Read once into a variable, so that both halves of the check see the same moment. The hour
    // may already have begun to run down, and anything within 00:59 is accepted too.
    const std::string running = label(1);
    EXPECT_TRUE(running == "01:00:00结束" || running.substr(0, 6) == "00:59:") << running;
    EXPECT_EQ(name(2), "鲁智深");
    EXPECT_EQ(label(2), "训练完成");
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(name(4), "元宝x100");
    EXPECT_EQ(label(5), "VIP3可购买");
    EXPECT_EQ(label(9), "VIP4可购买");

    // A finished slot is freed by the tap alone, without menu or question, and yp 0 marks that
    // nothing is paid for it.
    tap(item(2));
    ASSERT_TRUE(settled("wcxl"));
    EXPECT_EQ(server.hits().back().param("xlwbh"), "2");
    EXPECT_EQ(server.hits().back().param("gid"), "64");
    EXPECT_EQ(server.hits().back().param("yp"), "0");
    // Fatal on purpose: the next line takes the last log entry, which needs at least one to exist.
    ASSERT_TRUE(toasts->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(toasts->log.back().body, "训练完成");
    EXPECT_EQ(name(2), "");
    EXPECT_EQ(label(2), "");
    EXPECT_EQ((*facade().retrieve<JiangLingProxy>()->getGenById(64))["jniid1"], "jn_luanwu");

    tap(item(1));
    ASSERT_TRUE(find("r.XunLianWuJiangMediator.menuMc"));
    const std::string left = textOf("r.XunLianWuJiangMediator.menuMc.txt_time");
    EXPECT_TRUE(left == "01:00:00" || left.substr(0, 6) == "00:59:") << left;
    tap("r.XunLianWuJiangMediator.menuMc.btn0");
    EXPECT_FALSE(find("r.XunLianWuJiangMediator.menuMc"));
    EXPECT_EQ(lastAlertMsg(),
              "加速训练可以使训练位空闲出来，以便进行下一次训练，这需要花费20银票，您确定吗？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("wcxl"));
    // Slot 1 and yp 1 tell this wcxl from the earlier one, which was sent with slot 2 and yp 0.
    EXPECT_EQ(server.hits().back().param("xlwbh"), "1");
    EXPECT_EQ(server.hits().back().param("yp"), "1");
    EXPECT_EQ(toasts->log.back().body, "训练完成,银票-20");
    // 1380 silver notes less the 20 named in the question.
    EXPECT_EQ(userInfo()->yl, 1360u);
    EXPECT_EQ(name(1), "");
    EXPECT_EQ((*facade().retrieve<JiangLingProxy>()->getGenById(71))["jniid2"], "jn_tiebi");

    tap(item(5));
    EXPECT_EQ(lastAlertMsg(), "您需要成为VIP3才能获得开通此训练位的资格！");
    closeAlert();
    tap(item(4));
    EXPECT_EQ(lastAlertMsg(), "花费100元宝可永久获得此训练位，确定购买？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("kqxlw"));
    EXPECT_EQ(server.hits().back().param("type"), "4");
    EXPECT_EQ(frameOf(item(4) + ".statusMc"), 1);
    EXPECT_EQ(name(4), "");
    // 260 gold ingots less the price of 100; the refused slot 5 took nothing.
    EXPECT_EQ(userInfo()->yb, 160u);

    tap("r.XunLianWuJiangMediator._closeBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }));
}

TEST_F(TrainingRoad, PlacesAGeneralHiredInTheTavernInAnEmptySlotWithTheBonus) {
    enterGame();
    // 时迁, hired in the own tavern, is the idle general.
    tap("r.userHome.btnZM");
    tap("r.userHome.btnZMm.btnZM");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"jiuGuanMc"}; }) && idle());
    tap("r.jiuGuanMc.row_0.btn_zm");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("hireGeneral"));
    tap("r.jiuGuanMc.btn_fh");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }) && idle());
    tap("r.userHome.btnJL");
    tap("r.userHome.btnJLm.btnXL");
    ASSERT_TRUE(onTop("XunLianWuJiangMediator"));
    ASSERT_TRUE(settled("wjxlxx"));

    const std::string hero = "p.XunLian_ChooseHeroMediator.", type = "p.XunLian_ChooseTypeMediator.";
    tap(item(3));
    ASSERT_TRUE(find(hero + "_soldierItem0"));
    EXPECT_EQ(textOf(hero + "_pageTxt"), "1/1");
    // The hired general is the only idle one, so he fills the first item and the second stays
    // empty. The server knows him as 901.
    EXPECT_EQ(textOf(hero + "_soldierItem0.soldierMc.nameTxt"), "时迁");
    EXPECT_EQ(textOf(hero + "_soldierItem1.soldierMc.nameTxt"), "");
    tap(hero + "_soldierItem0");
    ASSERT_TRUE(settled("hqwjxlxx"));
    EXPECT_EQ(server.hits().back().param("gid"), "901");
    ASSERT_TRUE(find(type + "bar1"));
    EXPECT_FALSE(find(hero + "_soldierItem0"));
    EXPECT_EQ(textOf(type + "tipTxt"), "白色武将最高等级为30级");
    // The VIP offer is refused today: no result, the slot stays empty.
    tap(type + "bar2");
    ASSERT_TRUE(settled("xlwj"));
    EXPECT_EQ(server.hits().back().param("sc"), "24");
    EXPECT_EQ(lastAlertMsg(), "今日VIP训练次数已用完");
    EXPECT_FALSE(find("r.XunLian_getExpMediator"));
    EXPECT_EQ(name(3), "");
    closeAlert();

    // The refused start has left slot 3 empty, so the same road can be walked again from its tap.
    tap(item(3));
    tap(hero + "_soldierItem0");
    ASSERT_TRUE(settled("hqwjxlxx"));
    EXPECT_EQ(textOf(type + "bar1.txtExp"), "+333");
    tap(type + "bar0");
    EXPECT_EQ(textOf(type + "bar1.txtExp"), "+500");
    tap(type + "bar1");
    ASSERT_TRUE(settled("xlwj"));
    EXPECT_EQ(server.hits().back().param("gid"), "901");
    EXPECT_EQ(server.hits().back().param("xlwbh"), "3");
    EXPECT_EQ(server.hits().back().param("sc"), "8");
    EXPECT_EQ(server.hits().back().param("yb"), "1");
    ASSERT_TRUE(find("r.XunLian_getExpMediator.closeBtn"));
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.touxiangMc.nameTxt"), "时迁");
    // The player expected 499, which is 333 * 1.5 cut to a whole number, and was given 420. That
    // makes the 79 named in the warning; the +500 on the label does not enter the sum.
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.expTxt"), "420");
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.skillTxt"), "妙手空空");
    EXPECT_EQ(textOf("r.XunLian_getExpMediator.tipTxt"), "因为武将不能高于玩家8级，本次训练有79经验流失!");
    // 260 less the 10 for the bonus.
    EXPECT_EQ(userInfo()->yb, 250u);
    EXPECT_EQ(userInfo()->tq, 42410u);

    tap("r.XunLian_getExpMediator.closeBtn");
    EXPECT_EQ(layer("r"), Names{"XunLianWuJiangMediator"});
    EXPECT_EQ(name(3), "时迁");
    const std::string running = label(3);
    EXPECT_TRUE(running == "08:00:00结束" || running.substr(0, 6) == "07:59:") << running;
}

} // namespace
