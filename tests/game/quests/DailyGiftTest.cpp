// The VIP daily gift over the home city: its boxes with their VIP pictures, rewards
// and icons, the claim and its answers (the recharge tip among them), and where the
// alerts raised around it go.
#include "game/home/HomeSteps.h"
#include "view/EveryDayGiftMediator.h"

namespace {

using rt::Json;

class DailyGift : public HomeSteps {
  protected:
    static Json reward(const std::string& name, const Json& amount, const Json& tb) {
        return {{"mc", name}, {"sl", amount}, {"tb", tb}};
    }
    static Json box(int bh, const Json& zt, const Json& rewards) { return {{"bh", bh}, {"zt", zt}, {"jl", rewards}}; }
    // Box 1 claimed, with one reward; box 2 open, with two (the second of a class
    // the catalogue lacks).
    static Json twoBoxes() {
        return Json::array({box(1, "1", Json::array({reward("铜钱", 5000, 1)})),
                            box(2, 0, Json::array({reward("银票", 20, "2"), reward("神秘", 1, "NoSuchIcon")}))});
    }
    // The home city with the boxes, and the gift opened from its icon.
    void openGift(const Json& boxes = twoBoxes()) {
        bootHome();
        game->kfcz = 1;
        user->bxlist = boxes;
        enterHome();
        tap(at("rwIcon.iGift"));
        ASSERT_TRUE(gift());
    }
    static std::shared_ptr<EveryDayGiftMediator> gift() {
        return facade().retrieveMediatorAs<EveryDayGiftMediator>(EveryDayGiftMediator::NAME);
    }
    static std::string in(const std::string& path) { return "l.EveryDayGiftMediator." + path; }
    // The icon drawn in a reward slot, or null.
    rt::DisplayObject* iconIn(const std::string& item, int slot) const {
        auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(in(item + ".icon" + std::to_string(slot) + "._container")));
        return holder && holder->numChildren() > 0 ? holder->getChildAt(0).get() : nullptr;
    }
    std::pair<double, double> placeOf(const std::string& path) const {
        auto* obj = need(path);
        return obj ? std::pair{obj->x(), obj->y()} : std::pair{-1.0, -1.0};
    }
};

TEST_F(DailyGift, DrawsEachBoxWithItsVipPictureRewardsAndClaimButton) {
    openGift();
    EXPECT_EQ(layer("l"), std::vector<std::string>{"EveryDayGiftMediator"});
    EXPECT_TRUE(shown(in("item1")));
    EXPECT_TRUE(shown(in("item2")));
    EXPECT_FALSE(shown(in("item3")));
    EXPECT_EQ(frameOf(in("item1.vip")), 2);
    EXPECT_EQ(frameOf(in("item2.vip")), 3);
    EXPECT_FALSE(shown(in("item1.lqBtn"))) << "claimed (\"1\")";
    EXPECT_TRUE(tappable(in("item2.lqBtn")));

    // One reward: the first slot and text, the text lower down.
    EXPECT_TRUE(shown(in("item1.icon1")));
    EXPECT_FALSE(shown(in("item1.icon2")));
    EXPECT_FALSE(shown(in("item1.t2")));
    EXPECT_EQ(textOf(in("item1.t1")), "铜钱 x5000");
    EXPECT_EQ(placeOf(in("item1.t1")), std::pair(85.0, 25.0));
    ASSERT_TRUE(iconIn("item1", 1));
    EXPECT_EQ(iconIn("item1", 1)->className(), "icon_tq");

    // Two: both, the texts side by side with the slots; a missing class leaves its
    // slot empty and the rest drawn.
    EXPECT_TRUE(shown(in("item2.icon2")));
    EXPECT_EQ(placeOf(in("item2.t1")), std::pair(120.0, 10.0));
    EXPECT_EQ(placeOf(in("item2.t2")), std::pair(120.0, 35.0));
    EXPECT_EQ(textOf(in("item2.t2")), "神秘 x1");
    ASSERT_TRUE(iconIn("item2", 1));
    EXPECT_EQ(iconIn("item2", 1)->className(), "icon_yp");
    EXPECT_FALSE(iconIn("item2", 2));
    EXPECT_TRUE(heardRenderOkZero() || heardCount(GameFacade::RENDER_OK) > 0);
}

TEST_F(DailyGift, BigIconsShrinkToTheirSlotAndSmallOnesAreCentred) {
    struct Case {
        std::string tb;
        double scale, x, y;
    } cases[] = {
        {"icon_tq", 0.75, 0, 0},                 // 32 by 32 in 24 by 24
        {"ovra_rw_gift", 24.0 / 44, 0, 2.7272},  // 44 by 34: by the width
        {"bai_number", 1, 6.5, 4},               // 11 by 16: kept and centred
    };
    Json boxes = Json::array();
    for (const auto& c : cases)
        boxes.push_back(box(1, 0, Json::array({reward("x", 1, c.tb)})));
    openGift(boxes);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].tb);
        auto* icon = iconIn("item" + std::to_string(i + 1), 1);
        ASSERT_TRUE(icon);
        EXPECT_DOUBLE_EQ(icon->scaleX(), cases[i].scale);
        EXPECT_DOUBLE_EQ(icon->scaleY(), cases[i].scale);
        EXPECT_NEAR(icon->x(), cases[i].x, 1e-3);
        EXPECT_NEAR(icon->y(), cases[i].y, 1e-3);
    }
}

TEST_F(DailyGift, NumbersAtTheEndsOfTheRangeStillDrawTheBoxes) {
    openGift(Json::array({box(-2147483647 - 1, 1e300, Json::array({reward("铜钱", "4294967295", 2147483648.0)})),
                          box(2147483647, "2147483648", Json::array({reward("银票", 1e300, -1)})),
                          Json{{"bh", "1e300"}, {"zt", 1}, {"jl", "不是列表"}}}));
    EXPECT_EQ(frameOf(in("item1.vip")), 1);
    EXPECT_EQ(frameOf(in("item2.vip")), 6);
    EXPECT_EQ(frameOf(in("item3.vip")), 6);
    EXPECT_TRUE(shown(in("item1.lqBtn")));
    EXPECT_TRUE(shown(in("item2.lqBtn")));
    EXPECT_FALSE(shown(in("item3.lqBtn")));
    EXPECT_EQ(textOf(in("item1.t1")), "铜钱 x4294967295");
    EXPECT_FALSE(iconIn("item1", 1)) << "no class of that name";
    EXPECT_FALSE(shown(in("item3.icon1"))) << "no rewards to show";
    EXPECT_FALSE(shown(in("item3.t1")));
}

TEST_F(DailyGift, AClaimIsToastedAndTheBoxLosesItsButton) {
    openGift();
    presses.clear();
    tap(in("item2.lqBtn"));
    EXPECT_EQ(presses, std::vector<std::string>{"lqBtn"});
    expectRequest({"city", "kzjlb", {{"lblx", "2"}}});
    EXPECT_FALSE(tappable(in("backBtn"))) << "the loading overlay holds the taps";
    reply({{"status", 0}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "领取成功！");
    EXPECT_FALSE(shown(in("item2.lqBtn")));
    EXPECT_EQ(iconIn("item2", 1)->className(), "icon_yp") << "drawn again, one icon a slot";
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(in("item2.icon1._container")));
    EXPECT_EQ(holder->numChildren(), 1);

    // Refused for another reason: the alert stands inside the gift, the box stays.
    user->bxlist[1]["zt"] = 0;
    tap(in("backBtn"));
    tap(at("rwIcon.iGift"));
    tap(in("item2.lqBtn"));
    reply({{"status", 1001}, {"message", "今天已经领过了"}});
    EXPECT_EQ(lastAlertMsg(), "今天已经领过了");
    EXPECT_TRUE(find(in("alert")));
    EXPECT_TRUE(shown(in("item2.lqBtn")));
}

TEST_F(DailyGift, TheClaimNamesTheBoxShownEvenWhenTheRecordChangedSince) {
    openGift();
    // A VIP rise brought other boxes meanwhile; the gift still shows the old ones.
    user->bxlist = Json::array({box(4, 0, Json::array()), box(5, 0, Json::array())});
    tap(in("item2.lqBtn"));
    expectRequest({"city", "kzjlb", {{"lblx", "2"}}});
}

TEST_F(DailyGift, AClaimShortOfVipOffersTheRechargeTip) {
    standIns({"ChongzhiMediator"});
    openGift();
    tap(in("item2.lqBtn"));
    reply({{"status", 1002}, {"je", 100}});
    ASSERT_TRUE(find(in("EveryDayTipUI")));
    EXPECT_EQ(textOf(in("EveryDayTipUI.t2")), "100");
    EXPECT_EQ(frameOf(in("EveryDayTipUI.vip1")), 3);
    EXPECT_EQ(frameOf(in("EveryDayTipUI.vip2")), 3);
    EXPECT_TRUE(shown(in("item2.lqBtn"))) << "the box stays claimable";
    const auto* tip = find(in("EveryDayTipUI"));

    // Back leaves the gift open; asked again, the same tip comes.
    presses.clear();
    tap(in("EveryDayTipUI.backBtn"));
    EXPECT_EQ(presses, std::vector<std::string>{"backBtn"});
    EXPECT_FALSE(find(in("EveryDayTipUI")));
    EXPECT_TRUE(gift());
    tap(in("item2.lqBtn"));
    reply({{"status", 1002}, {"je", 60}});
    EXPECT_EQ(find(in("EveryDayTipUI")), tip);
    EXPECT_EQ(textOf(in("EveryDayTipUI.t2")), "60");

    // Recharge closes the tip and the gift and opens the recharge.
    pressed->log.clear();
    tap(in("EveryDayTipUI.vipBtn"));
    EXPECT_FALSE(gift());
    EXPECT_TRUE(layer("l").empty());
    EXPECT_EQ(stack().back(), "ChongzhiMediator");
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), 1u);
}

TEST_F(DailyGift, HiddenAfterTheLoginItTakesNoAlertsAndTheCityShowsIt) {
    bootHome();
    user->bxlist = twoBoxes();
    // As the login leaves it when it asks for the gift.
    auto made = ScreenRegistry::makePopUp(EveryDayGiftMediator::NAME);
    facade().registerMediator(made);
    made->getViewComponent()->setVisible(false);
    stage::showAlert({.msg = "公告"});
    settle();
    EXPECT_TRUE(find("a.alert")) << "an alert raised meanwhile is seen";
    EXPECT_FALSE(find(in("alert")));
    closeAlert();

    enterHome();
    EXPECT_TRUE(shown("l.EveryDayGiftMediator"));
    EXPECT_TRUE(tappable(in("item2.lqBtn")));
    stage::showAlert({.msg = "提示"});
    settle();
    EXPECT_TRUE(find(in("alert")));
    tap(in("alert.ok_btn"));
    tap(in("backBtn"));
    EXPECT_FALSE(gift());
    EXPECT_TRUE(tappable(at("btnRW")));
}

} // namespace
