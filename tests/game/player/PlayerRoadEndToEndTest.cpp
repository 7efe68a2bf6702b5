// The player's screens end to end: logged in against the local server, the VIP
// screen and the player search are answered by its fixtures.
#include "support/ServerRoad.h"
#include "view/ScreenRegistry.h"
#include "view/SearchMediator.h"
#include "view/StageBodies.h"
#include "view/VipMediator.h"

namespace {

class PlayerRoad : public ServerRoad {};

TEST_F(PlayerRoad, VipScreenShowsTheServersVipInformation) {
    enterGame();
    stage::switchTo(VipMediator::NAME, stage::ShowLevel::Push);
    ASSERT_TRUE(runUntil([&] { return !textOf("r.VipMediator.vipLvText").empty(); }));
    EXPECT_EQ(textOf("r.VipMediator.vipLvText"), "您当前的用户级别:");
    EXPECT_EQ(textOf("r.VipMediator.timeText"), "2024-08-31");
    EXPECT_EQ(textOf("r.VipMediator.rechargeTxt1"), "您还需要") << "the account's server counts VIP points";
    EXPECT_EQ(textOf("r.VipMediator.YBTxt2"), "1500");
    EXPECT_EQ(textOf("r.VipMediator.YBIcon2"), "VIP积分");
    EXPECT_EQ(tasks().back(), "vipxx");
    tap("r.VipMediator.closeBtn");
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(PlayerRoad, PlayerSearchPagesThroughTheServersResults) {
    enterGame();
    auto chosen = listen({SearchMediator::SEARCH_RESULT}, "ResultLog");
    facade().registerMediator(ScreenRegistry::makePopUp(SearchMediator::NAME));
    tap("a.search1.btn1");
    setText("a.search2.inputTxt", "好汉");
    tap("a.search2.ok_btn");
    ASSERT_TRUE(runUntil(
        [&] { return find("a.searchresult.pageTxt") && textOf("a.searchresult.pageTxt") == "1/2"; }));
    tap("a.searchresult.nextBtn");
    ASSERT_TRUE(runUntil([&] { return textOf("a.searchresult.pageTxt") == "2/2"; }));
    EXPECT_EQ(textOf("a.searchresult.item1.nc_txt"), "好汉八");
    tap("a.searchresult.item1");
    tap("a.searchresult.ok_btn");
    ASSERT_EQ(chosen->count(SearchMediator::SEARCH_RESULT), 1u);
    EXPECT_EQ(chosen->log[0].body["jsid"], 600018);
    EXPECT_EQ(server.hits().back().param("page"), "2");
}

} // namespace
