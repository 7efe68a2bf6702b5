// Failures while a screen pushed from the seat detail is still opening, on the real
// screen stack with the real battle screen: a challenge the battle screen refuses
// ends on the ladder, a failed first board on a detail of the same seat; each time
// with the server's message shown and no screen left behind.
#include <algorithm>

#include "SeatSteps.h"
#include "view/StageMediator.h"

namespace {

class SeatBackSwitch : public SeatSteps {
  protected:
    void SetUp() override {
        SeatSteps::SetUp();
        real<ZhanDouMediator>();
    }
    static size_t leaving() {
        auto stage = facade().retrieveMediatorAs<StageMediator>(StageMediator::NAME);
        return stage ? stage->leavingCount() : 99;
    }
    // Each clip of the screens layer once.
    bool noneTwice() const {
        auto names = layer("r");
        std::sort(names.begin(), names.end());
        return std::adjacent_find(names.begin(), names.end()) == names.end();
    }
};

TEST_F(SeatBackSwitch, AChallengeTheBattleScreenRefusesEndsOnTheLadder) {
    showSeat(97);
    tap(std::string(DETAIL) + "tzBtn");
    ASSERT_EQ(task(), "qqzczd");
    reply({{"status", 1010}, {"message", "该座次正在被挑战"}});
    EXPECT_EQ(lastAlertMsg(), "该座次正在被挑战");
    EXPECT_EQ(lastAlert().value("tag", ""), "fail");
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", ChuangGuanMediator::NAME}));
    expectRequest({.option = "rank", .task = "qqzcxx"});
    reply({{"status", 0}});
    EXPECT_TRUE(find("r.zuociMain"));
    EXPECT_TRUE(find("a.alert")) << "the server's message stays up";
    EXPECT_FALSE(facade().hasMediator(ZuoCiInfoMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(ZhanDouMediator::NAME));
    EXPECT_EQ(leaving(), 0u);
    EXPECT_TRUE(noneTwice());
    EXPECT_FALSE(find("r.zuociDetail"));
    EXPECT_FALSE(find("r.ZhanDouMediator"));
    EXPECT_EQ(ZhanDouMediator::fightMode, 0);
    closeAlert();
    EXPECT_TRUE(tappable("r.zuociMain.curBtn")) << "the player goes on from the ladder";
}

TEST_F(SeatBackSwitch, AFailedFirstBoardEndsOnADetailOfTheSameSeat) {
    showSeat(97);
    tap(std::string(DETAIL) + "yxBtn");
    ASSERT_EQ(task(), "qqzcyxb");
    reply({{"status", 500}, {"message", "系统繁忙"}});
    EXPECT_EQ(lastAlertMsg(), "系统繁忙");
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", ChuangGuanMediator::NAME, ZuoCiInfoMediator::NAME}));
    expectRequest({.option = "rank", .task = "qqzcxq", .fields = {{"zc", "97"}}});
    reply({{"status", 0}});
    EXPECT_TRUE(find("r.zuociDetail"));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"zuociDetail"});
    EXPECT_FALSE(facade().hasMediator(ZuoCiHeroListMediator::NAME));
    EXPECT_EQ(leaving(), 0u);
    EXPECT_TRUE(find("e.alert")) << "the connection's alert, on top";
    closeAlert();
    EXPECT_TRUE(tappable(std::string(DETAIL) + "yxBtn"));
}

} // namespace
