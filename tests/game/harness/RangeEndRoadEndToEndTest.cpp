// The player's road against the local server answering with range-end numbers in
// every numeric field (-2147483648 to 1e300, "NaN", numbers as text): the way in,
// the home city's seconds, every built screen opened from the home city and left
// again, and a stage fought. Under the sanitizers nothing on the way may be undefined.
#include "model/JiangLingProxy.h"
#include "support/ServerRoad.h"
#include "view/RollMediator.h"
#include "view/StageBodies.h"
#include "view/UserMapMediator.h"
#include "view/ZhanDouMediator.h"

namespace {

class RangeEndRoad : public ServerRoad {
  protected:
    void SetUp() override {
        ServerRoad::SetUp();
        server.setHostile(TestGameServer::Hostile::RangeEnd);
    }
    // Runs until nothing is in flight, answering every alert with its button.
    void calm() {
        for (int i = 0; i < 20; ++i) {
            runUntil([] { return rt::Http::pendingCount() == 0; }, 3000);
            if (!find("a.alert") && !find("e.alert")) return;
            tap(find("e.alert") ? "e.alert.ok_btn" : "a.alert.ok_btn");
        }
    }
};

TEST_F(RangeEndRoad, TheWayInAndEveryBuiltScreen) {
    chooseServerAs("player1", "secret1");
    calm();
    ASSERT_TRUE(onTop(UserMapMediator::NAME));
    ASSERT_TRUE(homeShown());
    // Seconds pass on these numbers: countdowns, earnings, army food.
    for (int i = 0; i < 3; ++i)
        facade().sendNotification(GameFacade::SECOND_TIMER, rt::Json(2147483647));
    calm();
    // The level the login gave hides the city's buttons: the screens are pushed as
    // those buttons would.
    for (const char* screen :
         {"UserInfoMediator", "VipMediator", "JiangLingMediator", "JiangLingInfoMediator",
          "JiangLingZhuangBeiMediator", "BackageMediator", "StoreMediator", "TieJiangPuMediator",
          "ChuangGuanMediator", "ChongzhiMediator", "TanbaoMediator", "RollMediator", "LeitaiMainMediator",
          "FriendsListMediator"}) {
        SCOPED_TRACE(screen);
        facade().retrieve<JiangLingProxy>()->curIndex = 0;
        stage::switchTo(screen, stage::ShowLevel::Push);
        calm();
        if (!stack().empty() && stack().back() == screen) stage::switchTo("", stage::ShowLevel::Back);
        calm();
        ASSERT_TRUE(onTop(UserMapMediator::NAME)) << "screens: " << stack().back();
    }
    ASSERT_TRUE(find("r.userHome"));

    // A stage fought on these numbers, skipped, to its result and away (a won one
    // may open the card draw, which is left at once).
    ZhanDouMediator::fightMode = 1;
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
    calm();
    const std::string result = "r.ZhanDouMediator.ZhanDouResultMediator.ok_btn";
    runUntil([&] {
        return find("r.ZhanDouMediator.jszd_btn") || find(result) || stack().back() != ZhanDouMediator::NAME;
    });
    if (auto* skip = find("r.ZhanDouMediator.jszd_btn"); skip && skip->visible())
        tap("r.ZhanDouMediator.jszd_btn");
    runUntil([&] { return find(result) || stack().back() != ZhanDouMediator::NAME; }, 30000);
    if (find(result)) tap(result);
    calm();
    if (!stack().empty() && stack().back() == RollMediator::NAME) stage::switchTo("", stage::ShowLevel::Back);
    calm();
    ASSERT_TRUE(onTop(UserMapMediator::NAME)) << "screens: " << stack().back();
}

} // namespace
