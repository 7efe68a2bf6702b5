// The tavern as a player reaches it through the launcher and the real game module:
// the own tavern from the home city's building, a general hired after the
// confirmation and the list refreshed for silver notes; and the tavern of the
// player who holds the multi account's city, visited from the garrison pop-up.
#include "LauncherRoad.h"

namespace {

class TavernRoadThroughLauncher : public LauncherRoad {
  protected:
    // Account and password typed, login tapped, the recommended server chosen.
    void enterAs(const std::string& zh, const std::string& mm) {
        // These assertions leave only this method when they fail, which is why it returns void. It
        // ends with the tap on the server, because the next screen depends on the account: player1
        // comes to the home city, multi to the choice of a role. Each test waits for its own.
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", zh);
        typeInto("r.loginUI.txt_mm", mm);
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        tap("r.chooseSrvUi.mc_tj.btn_btn");
    }
    // True once the named task is the latest request, no answer is outstanding and layer l is
    // empty. A task that was already the latest satisfies it at once, so a repeated request needs
    // another sign.
    bool settled(const std::string& task) {
        return runUntil([&] {
            auto t = tasks();
            return !t.empty() && t.back() == task && rt::Http::pendingCount() == 0 && layer("l").empty();
        });
    }
    // Reads the figure from glyph clips, dropping the first character of each frame label. The
    // slash is a glyph like the digits, so the result has the form "1200/1000". A missing row
    // gives an empty string.
    std::string prosperity() {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find("r.jiuGuanMc.mc_frd"));
        std::string out;
        if (row)
            for (const auto& g : row->children())
                if (auto* glyph = dynamic_cast<rt::MovieClip*>(g.get()))
                    out += glyph->currentFrameLabel().substr(1);
        return out;
    }
};

TEST_F(TavernRoadThroughLauncher, TheOwnTavernHiresAfterTheConfirmationAndRefreshesForSilverNotes) {
    enterAs("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getCityInfo"));

    tap("r.userHome.btnZM");
    // The first tap on the building only opens its menu; the button inside it leads to the tavern.
    ASSERT_TRUE(appears("r.userHome.btnZMm.btnZM", 2000));
    tap("r.userHome.btnZMm.btnZM");
    ASSERT_TRUE(appears("r.jiuGuanMc.row_2.btn_zm"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getHireGeneralInfo"));
    EXPECT_EQ(layer("r"), "jiuGuanMc");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_2.mc_tx.nameTxt"), "徐宁");
    EXPECT_EQ(prosperity(), "1200/1000");

    tap("r.jiuGuanMc.row_2.btn_zm");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "您确定招募长枪武将徐宁?");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("hireGeneral"));
    // The third row's general is the one sent, which ties the confirmed name to the id in the
    // request.
    EXPECT_EQ(server.hits().back().param("generalId"), "903");
    ASSERT_TRUE(appears("r.jiuGuanMc.zhaoJiangEffect.txt_name"));
    EXPECT_EQ(textOf("r.jiuGuanMc.zhaoJiangEffect.txt_name"), "徐宁");
    // A hired general's row disappears without the list being asked for again.
    EXPECT_FALSE(showing("r.jiuGuanMc.row_2"));
    EXPECT_EQ(textOf("r.jiuGuanMc.txt_sl"), "5");

    tap("r.jiuGuanMc.btn_sx");
    ASSERT_TRUE(appears("p.refreshJL.yp_btn"));
    // The pop-up offers the ways to pay, and this button sends type 0. It must close by itself, as
    // the empty layer p shows.
    tap("p.refreshJL.yp_btn");
    ASSERT_TRUE(settled("quickUpdateHireGeneral"));
    EXPECT_EQ(server.hits().back().param("type"), "0");
    EXPECT_EQ(layer("p"), "");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_0.mc_tx.nameTxt"), "呼延灼");
    // The figure went up by one with the refresh, so the glyph row was drawn again from the new
    // answer.
    EXPECT_EQ(prosperity(), "1201/1000");

    tap("r.jiuGuanMc.btn_fh");
    ASSERT_TRUE(appears("r.userHome.btnZM"));
    EXPECT_EQ(layer("r"), "userHome");
    EXPECT_TRUE(quits.empty());
}

// The way in is longer here: a role is chosen, the garrison pop-up is opened from the head
// display, and the holder's city is entered before its tavern.
TEST_F(TavernRoadThroughLauncher, TheTavernOfTheCitysHolderIsVisitedAndABlueGeneralHiredWithTheTax) {
    enterAs("multi", "secret2");
    ASSERT_TRUE(appears("r.chooserole.role_0")) << "screens: " << layer("r");
    tap("r.chooserole.role_0");
    ASSERT_TRUE(appears("r.userHome.mcHead.mcZLB.mcTX"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getCityInfo"));
    tap("r.userHome.mcHead.mcZLB.mcTX");
    ASSERT_TRUE(appears("p.zhushouxxUI.cc_btn"));
    tap("p.zhushouxxUI.cc_btn");
    ASSERT_TRUE(appears("r.otherhome.btnZM")) << "screens: " << layer("r");
    ASSERT_TRUE(settled("qqwjccxx"));

    tap("r.otherhome.btnZM");
    ASSERT_TRUE(appears("r.jiuGuanMc.row_1.btn_zm"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getHireGeneralInfo"));
    // The same task as for the own tavern is used, and the tuid parameter says whose tavern is
    // meant.
    EXPECT_EQ(server.hits().back().param("tuid"), "600777");
    EXPECT_FALSE(showing("r.jiuGuanMc.btn_sx"));
    EXPECT_EQ(prosperity(), "8000/10000");

    tap("r.jiuGuanMc.row_1.btn_zm");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    tap("a.alert.ok_btn");
    // Both confirmations appear under the same path, so the text checked next tells the tax
    // question from the first one.
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"),
              "招募他人的蓝色武将，需要缴纳30银票猎头税，您确认招募并且上缴猎头税吗？");
    tap("a.alert.ok_btn");
    // Hiring in another player's tavern is a different request, and it names the general in gid
    // where the own tavern uses generalId.
    ASSERT_TRUE(settled("jgtj"));
    EXPECT_EQ(server.hits().back().param("gid"), "912");
    ASSERT_TRUE(appears("r.jiuGuanMc.zhaoJiangEffect.txt_name"));
    EXPECT_EQ(textOf("r.jiuGuanMc.zhaoJiangEffect.txt_name"), "索超");

    tap("r.jiuGuanMc.btn_fh");
    // Going back leads to the visited city, not to the player's own.
    ASSERT_TRUE(appears("r.otherhome.btnZM"));
    EXPECT_TRUE(quits.empty());
}

} // namespace
