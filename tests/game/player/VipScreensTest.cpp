// The VIP screen fills itself from the VIP information it asks for, worded by the
// server's VIP mode; the two privileges pages replace it and one another.
#include <cmath>

#include "PlayerScreens.h"
#include "view/VipInfoMediator_1.h"
#include "view/VipMediator.h"

// A test sets the VIP mode and the player's amounts first, then calls openVip, because the screen
// is worded and laid out when the reply arrives. The readers below look the panel up by path again
// at each call, so they also work after a redraw or a reopening.
class VipScreens : public PlayerScreens {
  protected:
    void SetUp() override {
        PlayerScreens::SetUp();
        // A plain screen underneath gives the stack something to return to when a VIP page closes.
        standIn("HomeStandIn");
        open("HomeStandIn");
    }
    void TearDown() override {
        // The mode is static and outlives the fixture; left at 1 it would change the wording and
        // the second privileges page in later tests.
        GameProxy::vipMode = 0;
        PlayerScreens::TearDown();
    }
    // Opens the VIP screen and answers its request.
    void openVip(int vip, int nextNeeds, const char* until = "2024-09-30") {
        // A failed ASSERT in here leaves this helper but not the test that called it.
        open(VipMediator::NAME);
        ASSERT_EQ(task(), "vipxx");
        // The date ends up in timeText and nextNeeds in YBTxt2.
        reply({{"status", 0}, {"vip", vip}, {"yxq", until}, {"xjcz", nextNeeds}});
    }
    static constexpr const char* P = "r.VipMediator.";
    std::string at(const char* child) const { return std::string(P) + child; }
    // The piece starts where the text before it ends.
    void expectAfter(const char* before, const char* piece) {
        auto* field = dynamic_cast<rt::TextField*>(need(at(before)));
        auto* next = need(at(piece));
        ASSERT_TRUE(field && next);
        // The gap of 4 is measured from the end of the drawn text, not from the field's own width:
        // a field at 20 with 50 of text puts the next piece at 74.
        EXPECT_DOUBLE_EQ(next->x(), field->x() + field->textWidth() + 4) << piece << " after " << before;
    }
    size_t pictures() const {
        // Counts the children by name, since a lookup by path returns a single object and would
        // not reveal a second picture.
        size_t n = 0;
        if (auto* panel = dynamic_cast<rt::DisplayObjectContainer*>(find("r.VipMediator")))
            for (const auto& c : panel->children())
                n += c->name() == "vipIntro";
        return n;
    }
    std::string picture() const {
        auto* intro = find("r.VipMediator.vipIntro");
        return intro ? intro->className() : std::string();
    }
};

TEST_F(VipScreens, NothingIsFilledBeforeTheReply) {
    open(VipMediator::NAME);
    EXPECT_EQ(stack().back(), VipMediator::NAME);
    EXPECT_EQ(task(), "vipxx");
    EXPECT_EQ(text(at("vipLvText")), "");
    EXPECT_EQ(pictures(), 0u);
    // RENDER_OK must wait for the reply; it tells listeners that the screen is drawn.
    EXPECT_EQ(presses->count(GameFacade::RENDER_OK), 0u);
}

TEST_F(VipScreens, TableByLevelAndMode) {
    struct Row {
        int vip;
        uint32_t mode;
        const char* level;
        const char* until;
        const char* line1;
        const char* unit;
        const char* line2;
        const char* needs;
        // These are the frames of vipIcon1, vipIcon2 and vipIcon3. A level's frame is the level
        // plus one: VIP 2 has 3 as current and 4 as next. At VIP 4 there is no next level, so that
        // icon falls back to frame 1 while vipIcon3 stays at 5.
        int current, next, shown;
        bool unitShown;
        const char* picture;
    };
    const std::vector<Row> rows{
        {0, 0, "您当前的用户级别:普通用户", "", "您再充值", "元宝", "可以成为", "100", 1, 2, 2, true,
         "vipIntro1"},
        {2, 1, "您当前的用户级别:", "2024-09-30", "您还需要", "VIP积分", "可以成为", "100", 3, 4, 4, true,
         "vipIntro3"},
        {4, 0, "您当前的用户级别:", "2024-09-30", "", "元宝", "", "", 5, 1, 5, false, "vipIntro4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("VIP " + std::to_string(row.vip) + " mode " + std::to_string(row.mode));
        GameProxy::vipMode = row.mode;
        user->yb = 260;
        openVip(row.vip, 100);
        EXPECT_EQ(text(at("vipLvText")), row.level);
        // The reply carries a date for VIP 0 as well; an ordinary user must still see neither the
        // label nor the date.
        EXPECT_EQ(text(at("yxqTxt")), row.vip == 0 ? "" : "有效期至");
        EXPECT_EQ(text(at("timeText")), row.until);
        // This amount comes from the player's record, not from the reply, which is why yb is set
        // before opening.
        EXPECT_EQ(text(at("YBTxt1")), "260");
        EXPECT_EQ(text(at("rechargeTxt1")), row.line1);
        EXPECT_EQ(text(at("YBTxt2")), row.needs);
        EXPECT_EQ(text(at("YBIcon2")), row.unit);
        EXPECT_EQ(shown(at("YBIcon2")), row.unitShown);
        EXPECT_EQ(text(at("rechargeTxt2")), row.line2);
        EXPECT_EQ(frame(at("vipIcon1")), row.current);
        EXPECT_EQ(shown(at("vipIcon1")), row.vip != 0) << "frame 1 hides the icon";
        EXPECT_EQ(frame(at("vipIcon2")), row.next);
        EXPECT_EQ(shown(at("vipIcon2")), row.vip != 4);
        EXPECT_EQ(frame(at("vipIcon3")), row.shown);
        // The picture runs one ahead of the level and stops at the fourth: VIP 0 gives vipIntro1,
        // VIP 2 gives vipIntro3, VIP 4 gives vipIntro4.
        EXPECT_EQ(picture(), row.picture);
        EXPECT_EQ(pictures(), 1u);
        // Leaves the screen so that the next row opens a new one and sends its own request.
        stage::switchTo("", stage::ShowLevel::Back);
        settle();
    }
}

TEST_F(VipScreens, TheLineIsLaidOutByTheMeasuredTexts) {
    GameProxy::vipMode = 1;
    user->yb = 98765;
    openVip(1, 1234567);
    expectAfter("vipLvText", "vipIcon1");
    expectAfter("YBTxt1", "YBIcon1");
    expectAfter("rechargeTxt1", "YBTxt2");
    expectAfter("YBTxt2", "YBIcon2");
    expectAfter("YBIcon2", "rechargeTxt2");
    expectAfter("rechargeTxt2", "vipIcon2");
    // A longer amount moves everything after it.
    auto* unit = need(at("YBIcon2"));
    // The same object is read before and after the second reply, so the redraw has to move the
    // existing pieces. The amount grows from 7 digits to 9, which pushes the unit to the right.
    const double before = unit->x();
    user->setVipLevel(1);
    user->sendGetVipInfo();
    reply({{"status", 0}, {"vip", 1}, {"xjcz", 123456789}});
    EXPECT_GT(unit->x(), before);
}

TEST_F(VipScreens, ASecondReplyRedrawsWithOnePicture) {
    openVip(1, 100);
    EXPECT_EQ(picture(), "vipIntro2");
    user->sendGetVipInfo();
    reply({{"status", 0}, {"vip", 2}, {"xjcz", 500}});
    EXPECT_EQ(pictures(), 1u);
    EXPECT_EQ(picture(), "vipIntro3");
    // One for each reply, so a redraw is announced as well.
    EXPECT_EQ(presses->count(GameFacade::RENDER_OK), 2u);
}

TEST_F(VipScreens, PrivilegesPagesReplaceOneAnotherAndGoBackBelow) {
    GameProxy::vipMode = 1;
    openVip(1, 100);
    tap(at("funBtn"));
    EXPECT_EQ(stack().back(), "VipInfoMediator_0");
    // Frame 2 marks the tab of the page that is open, frame 1 the other; the pair swaps when the
    // second page opens.
    EXPECT_EQ(frame("r.VipInfoMediator_0.topBtn0"), 2);
    EXPECT_EQ(frame("r.VipInfoMediator_0.topBtn1"), 1);

    tap("r.VipInfoMediator_0.topBtn1");
    EXPECT_EQ(stack().back(), VipInfoMediator_1::NAME);
    EXPECT_EQ(find("r.VipInfoMediator_1")->className(), "vw_vipInfoPanel2") << "mode 1's page";
    EXPECT_EQ(frame("r.VipInfoMediator_1.topBtn0"), 1);
    EXPECT_EQ(frame("r.VipInfoMediator_1.topBtn1"), 2);
    auto* intro = field("r.VipInfoMediator_1.introTxt");
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->wordWrap());
    EXPECT_FALSE(intro->selectable());
    EXPECT_EQ(intro->height(), 144);
    EXPECT_GT(intro->numLines(), 1) << "the description wraps";
    // Neither the VIP screen nor the first page is left in the stack, so closing goes straight
    // back to the screen below them.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn", "VipInfoMediator_1"}));

    tap("r.VipInfoMediator_1.closeBtn");
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn"}));
}

TEST_F(VipScreens, ModeZeroHasItsOwnSecondPage) {
    // Pushed directly, without the VIP screen: the second page does not depend on a VIP reply
    // having come first.
    stage::switchTo(VipInfoMediator_1::NAME, stage::ShowLevel::Push);
    settle();
    EXPECT_EQ(find("r.VipInfoMediator_1")->className(), "vw_vipInfoPanel1");
    tap("r.VipInfoMediator_1.topBtn0");
    EXPECT_EQ(stack().back(), "VipInfoMediator_0");
}

TEST_F(VipScreens, RechargeButtonsGoThroughTopUp) {
    standIn("ChongzhiMediator");
    GameProxy::kfcz = 1;
    openVip(0, 100);
    // Opening the screen has already logged notifications. With the log emptied, its front entry
    // is the first one caused by the button.
    presses->log.clear();
    tap(at("rechargeBtn"));
    EXPECT_EQ(stack().back(), "ChongzhiMediator");
    EXPECT_EQ(presses->log.front().name, GameFacade::ON_PRESS);
}
