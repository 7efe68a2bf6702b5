// The header badge: portrait, VIP badge and level digits, the goals strip with its
// claim animation, and the other town's name, title, id and seat.
#include "game/home/HomeSteps.h"
#include "rt/Assets.h"
#include "ui/timeline/ovra_cc_head_mbdh_355.h"
#include "view/UserInfoTitleMediator.h"

using rt::Json;

namespace {

// Reads the badge both through its mediator and through the clips on the stage, so that a test can
// compare the state with what is drawn.
class HeaderBadge : public HomeSteps {
  protected:
    std::shared_ptr<UserInfoTitleMediator> badge() const {
        return facade().retrieveMediatorAs<UserInfoTitleMediator>(UserInfoTitleMediator::NAME);
    }
    rt::MovieClip* strip() const { return dynamic_cast<rt::MovieClip*>(find(at("mcHead.mcMB"))); }
    std::string levelShown() const { return numberIn(at("mcHead.mcRWTX.mcDJ.mcNum")); }
    // An empty string means either no icon or no holder for it; otherwise the class name of the
    // first child tells which portrait was drawn.
    std::string iconShown() const {
        auto* place = dynamic_cast<rt::DisplayObjectContainer*>(need(at("mcHead.mcMB.mc.mcTX")));
        if (!place || place->numChildren() == 0) return "";
        return place->getChildAt(0)->className();
    }
};

TEST_F(HeaderBadge, DrawsPortraitVipAndLevelReplacingTheDigits) {
    bootHome();
    user->sex = 1;
    enterHome();
    EXPECT_EQ(frameOf(at("mcHead")), 1);
    EXPECT_EQ(frameOf(at("mcHead.mcRWTX.mcTX")), 2);
    EXPECT_TRUE(shown(at("mcHead.mcRWTX.mcUVip")));
    EXPECT_EQ(frameOf(at("mcHead.mcRWTX.mcUVip")), 2);
    EXPECT_EQ(levelShown(), "12");
    home()->freshView();
    // numberIn() answers "?" unless the holder has exactly one child, so the same "12" after a
    // redraw proves that the old digits were removed and not drawn over.
    EXPECT_EQ(levelShown(), "12");
    user->level = 7;
    user->setVipLevel(0);
    home()->freshView();
    EXPECT_EQ(levelShown(), "7");
    EXPECT_FALSE(shown(at("mcHead.mcRWTX.mcUVip")));
    // The flag decides, whatever the level says.
    badge()->fresh({.level = 7, .vip = false, .vipLevel = 3});
    EXPECT_FALSE(shown(at("mcHead.mcRWTX.mcUVip")));
    EXPECT_TRUE(shown(at("mcHead.mcMB")));
}

TEST_F(HeaderBadge, ShowsTheCurrentGoalWithItsIconFromTheCatalogueOnly) {
    openHome();
    EXPECT_EQ(textOf(at("mcHead.mcMB.mc.txtMB")), "升级铁匠铺");
    EXPECT_EQ(iconShown(), "YX021");
    EXPECT_FALSE(shown(at("mcHead.mcMB.mc.mcLJ")));
    EXPECT_FALSE(strip()->isPlaying());
    EXPECT_EQ(strip()->currentFrame(), 1);

    // A name the catalogue has no clip of gives no icon, and nothing breaks.
    quests->mbtx = "NoSuchIcon";
    home()->freshView();
    EXPECT_EQ(iconShown(), "");
    // No current goal: the strip hides.
    quests->mbtx = "";
    home()->freshView();
    EXPECT_FALSE(shown(at("mcHead.mcMB")));
}

TEST_F(HeaderBadge, AClaimableGoalShowsItsMarkAndCallsTheGuide) {
    bootHome();
    // Set between booting and entering, so that the first drawing already finds a goal to claim.
    cityRecord->rw = 3;
    enterHome();
    EXPECT_TRUE(shown(at("mcHead.mcMB.mc.mcLJ")));
    EXPECT_EQ(guide->calls, 2); // the city's and the badge's
}

TEST_F(HeaderBadge, TheGoalAndThePortraitOpenTheirScreens) {
    standIns({"MuBiaoMediator", "UserInfoMediator"});
    openHome();
    tap(at("mcHead.mcMB.mc"));
    EXPECT_EQ(stack().back(), "MuBiaoMediator");
    EXPECT_EQ(presses.back(), "mc");
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    tap(at("mcHead.mcRWTX"));
    EXPECT_EQ(stack().back(), "UserInfoMediator");
    EXPECT_EQ(presses.back(), "mcRWTX");
}

TEST_F(HeaderBadge, AFinishedGoalPlaysTheStripToItsClaimAndOnToTheNextGoal) {
    standIns({"MuBiaoMediator"});
    bootHome();
    // A finished goal's id waiting in the record starts the strip as soon as the badge is drawn.
    quests->dlqMbId = 5;
    enterHome();
    EXPECT_FALSE(shown(at("mcHead.mcMB.mc.mcLJ")));
    EXPECT_TRUE(strip()->isPlaying());
    // The goal box takes no taps while the strip plays.
    tap(at("mcHead.mcMB.mc"));
    EXPECT_EQ(stack().back(), "UserMapMediator");

    // The strip runs to frame 27 and stops there. Reaching it reports a press on the strip and
    // asks for goal 5 without any tap.
    advance(3000);
    EXPECT_EQ(strip()->currentFrame(), 27);
    EXPECT_FALSE(strip()->isPlaying());
    EXPECT_EQ(presses.back(), "mcMB");
    EXPECT_EQ(task(), "getRWInfo");
    EXPECT_EQ(param("id"), "5");
    EXPECT_EQ(param("ht"), "1");
    reply({{"status", 0}, {"id", 5}});

    // The completion pop-up claims the goal, and the next goal comes with the reward.
    tap("rw.renwu.btnOk2");
    EXPECT_EQ(task(), "OnAward");
    // The next goal arrives inside the reward's reply: bt becomes the title and mbiid the icon.
    // The waiting id drops to 0 and the strip plays on from frame 27.
    reply({{"status", 0}, {"lx", 2}, {"mb", {{"bt", "招募武将"}, {"mbiid", "YX009"}}}});
    EXPECT_EQ(quests->dlqMbId, 0u);
    EXPECT_TRUE(strip()->isPlaying());
    tap(at("mcHead.mcMB.mc"));
    EXPECT_EQ(stack().back(), "UserMapMediator");
    // Emptied so that the RENDER_OK of 0 checked below can only come from the second half of the
    // strip.
    pressed->log.clear();
    advance(4000);
    EXPECT_EQ(strip()->currentFrame(), 68);
    EXPECT_FALSE(strip()->isPlaying());
    EXPECT_EQ(textOf(at("mcHead.mcMB.mc.txtMB")), "招募武将");
    EXPECT_EQ(iconShown(), "YX009");
    EXPECT_TRUE(heardRenderOkZero());
    // At rest again the goal box opens the goals screen.
    tap(at("mcHead.mcMB.mc"));
    EXPECT_EQ(stack().back(), "MuBiaoMediator");
}

TEST_F(HeaderBadge, AClaimRefusedForAFullBagKeepsTheOldGoalAndHidesTheHint) {
    bootHome();
    quests->dlqMbId = 5;
    enterHome();
    advance(3000);
    ASSERT_EQ(strip()->currentFrame(), 27);
    // A new title is planted in the record without a redraw. If the strip's end took it over after
    // the failed claim, the text check below would show it.
    quests->mbTitle = "下一个目标";
    facade().sendNotification(GameFacade::ALERT_CANCEL, Json("beibaoyiman"));
    // The failure also clears the waiting id, and the strip still has to run on to its rest at
    // frame 68.
    EXPECT_EQ(quests->dlqMbId, 0u);
    EXPECT_TRUE(badge()->claimFailed());
    advance(4000);
    EXPECT_EQ(strip()->currentFrame(), 68);
    EXPECT_EQ(textOf(at("mcHead.mcMB.mc.txtMB")), "升级铁匠铺");
    EXPECT_FALSE(shown(at("mcHead.mcMB.mcTS")));
}

TEST_F(HeaderBadge, AClaimWithNoNextGoalHidesTheStrip) {
    bootHome();
    quests->dlqMbId = 5;
    enterHome();
    advance(3000);
    // An empty icon name means that no goal follows, so the claim's notification hides the strip
    // instead of playing it on. The id stays 5 here, unlike after a refused claim.
    quests->mbtx = "";
    facade().sendNotification(ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI);
    EXPECT_FALSE(shown(at("mcHead.mcMB")));
    EXPECT_EQ(quests->dlqMbId, 5u);
}

TEST_F(HeaderBadge, AnotherTownShowsNameTitleIdAndTheSeatFromLevelEighteen) {
    bootHome();
    auto host = rt::Assets::instance().createAs<rt::MovieClip>("ovra_home");
    rt::Stage::instance().addChild(host);
    // This badge is built on a clip of its own, apart from the home screen. Its head stands on
    // frame 2, which has no goals strip, so code shared with the own town must cope without one.
    auto other = std::make_shared<UserInfoTitleMediator>(host);
    facade().registerMediator(other);
    auto head = host->child<rt::MovieClip>("mcHead");
    EXPECT_EQ(head->currentFrame(), 2);
    EXPECT_FALSE(head->getChildByName("mcMB"));
    auto text = [&](const char* name) { return head->child<rt::TextField>(name)->text(); };
    auto seat = [&] { return head->child<rt::MovieClip>("zuoci_mc"); };

    // A seat is given, yet level 17 is one short of showing it; the next call, at level 18, does.
    other->fresh({.sex = 0,
                  .level = 17,
                  .name = "林冲",
                  .vip = true,
                  .vipLevel = 4,
                  .id = 500200,
                  .title = "都尉",
                  .seat = 12});
    EXPECT_EQ(text("txtUName"), "林冲");
    EXPECT_EQ(text("txtJW"), "都尉");
    EXPECT_EQ(text("txtID"), "500200");
    EXPECT_FALSE(seat()->visible());
    other->fresh({.level = 18, .name = "林冲", .seat = 109});
    EXPECT_TRUE(seat()->visible());
    EXPECT_EQ(seat()->child<rt::TextField>("chTxt")->text(), "第109位");
    // The goals' notifications are the own town's.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI);
    facade().sendNotification(GameFacade::ALERT_CANCEL, Json("beibaoyiman"));
    // The same notification marks the own town's badge as failed, so this one must have left it
    // alone.
    EXPECT_FALSE(other->claimFailed());
}

} // namespace
