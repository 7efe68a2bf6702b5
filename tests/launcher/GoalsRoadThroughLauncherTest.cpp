// The goals screen as a player reaches it through the launcher and the real game
// module: the header's goal box opens it on the claimable sub-goal, closing leaves
// the claim mark up; the claim's toast, its row drawn as claimed, and the mark down
// once back home.
#include "LauncherRoad.h"

namespace {

const std::string kGoals = "r.mubaiMaiUI.";
const std::string kBox = "r.userHome.mcHead.mcMB.mc";
const std::string kMark = kBox + ".mcLJ";

class GoalsRoadThroughLauncher : public LauncherRoad {
  protected:
    void openGoals() {
        ASSERT_TRUE(appears(kBox)) << "screens: " << layer("r");
        tap(kBox);
        ASSERT_TRUE(only("mubaiMaiUI")) << "screens: " << layer("r");
        EXPECT_EQ(last("task"), "hqmbxx");
    }
    void close() {
        tap(kGoals + "btnClose");
        ASSERT_TRUE(only("userHome")) << "screens: " << layer("r");
    }
    int frameOf(const std::string& path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(find(path));
        return clip ? clip->currentFrame() : 0;
    }
    bool toasted(const std::string& text) {
        return runUntil([&] { return textOf("czcgMc.txt") == text; }, 3000);
    }
};

TEST_F(GoalsRoadThroughLauncher, TheClaimableSubGoalIsClaimedAndTheMarkFollows) {
    logIn("player1", "secret1");
    ASSERT_TRUE(only("userHome")) << "screens: " << layer("r");
    EXPECT_FALSE(showing(kMark));

    openGoals();
    EXPECT_EQ(textOf(kGoals + "bt"), "升级铁匠铺");
    EXPECT_EQ(textOf(kGoals + "bt2"), "强化装备");
    EXPECT_EQ(frameOf(kGoals + "status2"), 2);
    EXPECT_TRUE(showing(kGoals + "lq_btn"));
    close();
    EXPECT_TRUE(showing(kMark)) << "the claimable sub-goal waits";

    openGoals();
    const size_t claims = hitsOf("OnAward");
    tap(kGoals + "lq_btn");
    EXPECT_TRUE(toasted("铜钱+1000  经验+150"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("OnAward"), claims + 1);
    EXPECT_EQ(last("id"), "5002036");
    EXPECT_EQ(frameOf(kGoals + "status2"), 3);
    EXPECT_FALSE(showing(kGoals + "lq_btn"));
    close();
    EXPECT_FALSE(showing(kMark));
    EXPECT_TRUE(quits.empty());
}

} // namespace
