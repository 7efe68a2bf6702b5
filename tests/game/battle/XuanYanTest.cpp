// The battle declaration after a won attack on a city: how it opens, the chosen
// row, every tap sending, and the reply closing it with the right text.
#include <utility>

#include "game/battle/BattleScreenSteps.h"
#include "model/CityInfoProxy.h"
#include "view/UserMapOtherMediator.h"
#include "view/XuanYanMediator.h"

using rt::Json;

class XuanYanTest : public BattleScreenSteps {
  protected:
    void SetUp() override {
        BattleScreenSteps::SetUp();
        facade().retrieve<CityInfoProxy>()->xYMsgArr = {"替天行道", "一个都不能少", "聚义厅见", "好汉饶命"};
    }
    // Wins an attack on player 880's city and answers the question that follows.
    void winCity() {
        open(4, {{"gid", 71}, {"tuid", 880}, {"cl", 2}});
        reply(duel({{"status", 0}}));
        splashOver();
        tap("r.ZhanDouMediator.jszd_btn");
        ASSERT_TRUE(resultOpen());
        alertCancel("closeResult");
        ASSERT_EQ(lastAlertMsg(), "抢你的地，占你的城，还要撂下我的狠话！");
        closeAlert();
    }
    std::shared_ptr<XuanYanMediator> popUp() const {
        return facade().retrieveMediatorAs<XuanYanMediator>(XuanYanMediator::NAME);
    }
};

TEST_F(XuanYanTest, EveryTapSendsTheLineAndTheChosenRowShows) {
    winCity();
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(UserMapOtherMediator::isCL);
    const std::string at = "r.ZhanDouMediator.XuanYanMediator.";
    EXPECT_EQ(textOf(at + "txt_0"), "替天行道");
    EXPECT_EQ(textOf(at + "txt_3"), "好汉饶命");
    EXPECT_EQ(textOf(at + "txt_5"), "") << "fewer lines than rows";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frameOf(at + "mc_s" + std::to_string(i)), 1);

    struct Tap {
        int row;
        std::vector<int> frames;
    } taps[] = {{2, {1, 1, 2, 1, 1, 1}}, {4, {1, 1, 1, 1, 2, 1}}, {4, {1, 1, 1, 1, 2, 1}}};
    bool first = true;
    for (const auto& t : taps) {
        const size_t before = http().requests().size();
        const std::string row = at + "mc_s" + std::to_string(t.row);
        if (std::exchange(first, false)) {
            ASSERT_TRUE(tappable(row));
            tap(row); // through the line over it
        } else {
            // The loading overlay covers the pop-up while a line is on its way: a
            // tap that gets through all the same sends again.
            rt::MouseEvent click(rt::ev::CLICK, 0, 0);
            need(row)->dispatch(click);
        }
        EXPECT_EQ(http().requests().size(), before + 1) << "every tap sends, the same row again too";
        EXPECT_EQ(task(), "setWord");
        EXPECT_EQ(param("mid"), std::to_string(t.row));
        EXPECT_EQ(param("jsid"), "880");
        EXPECT_FALSE(pending()->has("msg"));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(frameOf(at + "mc_s" + std::to_string(i)), t.frames[static_cast<size_t>(i)]) << t.row;
        EXPECT_EQ(popUp()->chosen(), t.row);
    }

    reply({{"status", 0}});
    EXPECT_FALSE(popUp());
    ASSERT_TRUE(heard->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(stageToast(), "宣言发表成功!");
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(XuanYanTest, ARefusalShowsTheServersMessageAndStillLeaves) {
    winCity();
    tap("r.ZhanDouMediator.XuanYanMediator.mc_s1");
    reply({{"status", 1100}, {"message", "该城池已易主"}});
    EXPECT_FALSE(popUp());
    EXPECT_EQ(stageToast(), "该城池已易主");
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(XuanYanTest, ACityTakenWithoutAFightAsksForTheDeclarationAtOnce) {
    open(4, {{"gid", 71}, {"tuid", 880}, {"cl", 2}});
    reply({{"status", 1001}, {"gid", 71}, {"jl", 30}, {"tuid", 880}});
    EXPECT_TRUE(UserMapOtherMediator::isCL);
    EXPECT_EQ(lastAlertMsg(), "恭喜您，对方没有驻防武将，您不费吹灰之力就占领了这座城，留下占领宣言吧！");
    EXPECT_FALSE(resultOpen());
    closeAlert();
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(shown("r.ZhanDouMediator.XuanYanMediator"));
}
