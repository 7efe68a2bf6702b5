// The profile shows the player record as it stands when it opens, with the seat
// box by level and seat, and leads to the recharge and the war-merit log.
#include "PlayerScreens.h"
#include "model/ZuoCiProxy.h"
#include "view/UserInfoMediator.h"

// Opens the profile over a player record set by hand and reads back its texts, frames and
// visibility. SetUp fills the user and city models, a test changes single fields, and open() then
// builds the screen from them. The order matters, since the profile shows the values that stand
// when it opens. The later tests leave it by its buttons and check the stack and the order of the
// notifications.
class ProfileScreen : public PlayerScreens {
  protected:
    void SetUp() override {
        // The base goes first: it boots the game and fetches the user and city that the lines
        // below write to.
        PlayerScreens::SetUp();
        user->nickname = "宋江";
        user->level = 12;
        user->tq = 45210;
        user->yl = 1380;
        user->yb = 260;
        user->junliang_ = 35;
        // Shown together with the line above as "35/100"; the two city values below make "2/8" in
        // the same way.
        user->jlsx = 100;
        user->shengwang = 1260;
        user->juewei = "校尉";
        user->jwjc = 5;
        user->playerId = 500123;
        user->zg = 77;
        user->sex = 1;
        city->jlsl = 2;
        city->kzwjsx = 8;
    }
};

TEST_F(ProfileScreen, ShowsThePlayerRecord) {
    // Set before opening; level 2 picks frame 2 of the badge.
    user->setVipLevel(2);
    open(UserInfoMediator::NAME);
    EXPECT_EQ(stack().back(), UserInfoMediator::NAME);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userinfomc"}) << "the login screen went";
    const std::vector<std::pair<const char*, const char*>> texts{
        {"txt_mc", "宋江"}, {"txt_lv", "12级"},   {"txt_genInfo", "2/8"}, {"txt_tq", "45210"},
        {"txt_yp", "1380"}, {"txt_jl", "35/100"}, {"txt_yb", "260"},      {"txt_sw", "1260"},
        {"txt_jw", "校尉"}, {"txt_jwsm", "5"},    {"txt_id", "500123"},   {"txt_zg", "77"},
    };
    for (const auto& [child, want] : texts)
        EXPECT_EQ(text(std::string("r.userinfomc.") + child), want) << child;
    EXPECT_TRUE(shown("r.userinfomc.mc_vip"));
    EXPECT_EQ(frame("r.userinfomc.mc_vip"), 2);
    EXPECT_EQ(frame("r.userinfomc.mc_tx"), 2) << "frame sex + 1";
    EXPECT_FALSE(shown("r.userinfomc.mc_zcch")) << "no seat box below level 18";
    EXPECT_EQ(presses->count(GameFacade::RENDER_OK), 1u);
}

TEST_F(ProfileScreen, SeatBoxByLevelAndSeat) {
    struct Row {
        uint32_t level;
        int32_t seat;
        bool box;
        const char* zc;
        const char* ch;
    };
    // Levels 17 and 18 are the two sides of the limit for the box. Seat 0 reads the same as seat
    // 109, "第109位" with "无名星", while 1 and 108 have names of their own.
    for (const Row& row : {Row{17, 1, false, "", ""}, Row{18, 109, true, "第109位", "无名星"},
                           Row{18, 1, true, "第1位", "天魁星"}, Row{18, 0, true, "第109位", "无名星"},
                           Row{40, 108, true, "第108位", "地狗星"}}) {
        SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.seat));
        user->level = row.level;
        user->zc = row.seat;
        open(UserInfoMediator::NAME);
        EXPECT_EQ(shown("r.userinfomc.mc_zcch"), row.box);
        if (row.box) {
            EXPECT_EQ(text("r.userinfomc.mc_zcch.txt_zc"), row.zc);
            EXPECT_EQ(text("r.userinfomc.mc_zcch.txt_ch"), row.ch);
        }
        // Takes the profile off the stack, so that the next row's open() builds it from the new
        // level and seat.
        stage::switchTo("", stage::ShowLevel::Back);
        settle();
    }
}

TEST_F(ProfileScreen, NoBadgeWithoutVip) {
    open(UserInfoMediator::NAME);
    EXPECT_FALSE(shown("r.userinfomc.mc_vip"));
}

TEST_F(ProfileScreen, MeritLogAndBackBuildTheProfileAnew) {
    standIn("ZhangGongRizhiMediator");
    open(UserInfoMediator::NAME);
    // Opening the profile has already logged a RENDER_OK, which would spoil the exact list
    // compared below.
    presses->log.clear();
    tap("r.userinfomc.btn_ck");
    EXPECT_EQ(stack().back(), "ZhangGongRizhiMediator");
    ASSERT_EQ(presses->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
    EXPECT_EQ(presses->log[0].name, GameFacade::ON_PRESS);

    // Changed while the other screen is on top. Coming back must show 50000, which a profile kept
    // with its old texts would not.
    user->tq = 50000;
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    EXPECT_EQ(stack().back(), UserInfoMediator::NAME);
    EXPECT_EQ(text("r.userinfomc.txt_tq"), "50000");

    tap("r.userinfomc.btn_close");
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
}

TEST_F(ProfileScreen, RechargeGoesThroughTopUp) {
    standIn("ChongzhiMediator");
    // Set before the screen opens; with this value the recharge button leads to the recharge
    // screen.
    GameProxy::kfcz = 1;
    open(UserInfoMediator::NAME);
    tap("r.userinfomc.btn_ybcz");
    EXPECT_EQ(stack().back(), "ChongzhiMediator");
}
