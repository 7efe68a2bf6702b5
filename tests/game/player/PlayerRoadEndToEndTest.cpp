// The player's screens end to end: logged in against the local server, the VIP
// screen and the player search are answered by its fixtures.
#include "plus/android/ChongzhiMediator.h"
#include "support/ServerRoad.h"
#include "view/ScreenRegistry.h"
#include "view/SearchMediator.h"
#include "view/StageBodies.h"
#include "view/VipMediator.h"

namespace {

// Drives the player's screens through taps and typed text while a local server answers from its
// fixtures. Each test enters the game, opens a screen, and waits with runUntil for a text or
// object that appears only once the reply has been handled. It then checks what the screen shows
// and, through the server's recorded hits, what the client sent. The waits set the order: a tap
// made before its wait has ended would meet a screen that is not filled yet.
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
    // The latest task is still the VIP query, so showing the screen sent nothing after it.
    EXPECT_EQ(tasks().back(), "vipxx");
    tap("r.VipMediator.closeBtn");
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(PlayerRoad, PlayerSearchPagesThroughTheServersResults) {
    enterGame();
    // Listening starts before the search opens, so the count of one below covers its whole life.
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
    // Turning the page asks the server again, here for page 2, rather than paging through results
    // already held.
    EXPECT_EQ(server.hits().back().param("page"), "2");
}

TEST_F(PlayerRoad, CardRechargeAndRecordsAtTheRechargeAddress) {
    enterGame();
    // The VIP screen's recharge button: the channel does not pay, so the recharge
    // screen opens.
    stage::switchTo(VipMediator::NAME, stage::ShowLevel::Push);
    ASSERT_TRUE(runUntil([&] { return !textOf("r.VipMediator.vipLvText").empty(); }));
    tap("r.VipMediator.rechargeBtn");
    ASSERT_TRUE(runUntil([&] { return find("r.ChongzhiUI") != nullptr; }));
    EXPECT_EQ(stack().back(), ChongzhiMediator::NAME);
    EXPECT_EQ(textOf("r.ChongzhiUI.fangshiMc.fsbBtn.txt"), "神州行充值卡");
    EXPECT_EQ(textOf("r.ChongzhiUI.fangshiMc.svname"), "聚义厅");
    EXPECT_EQ(server.hits().back().path, "/chongzhi.php");

    tap("r.ChongzhiUI.nextBtn");
    tap("r.ChongzhiUI.kahaoMc.jeBtn.bg_btn");
    // The amount is taken from the picker: its third item, confirmed with ok, becomes je "50" in
    // the request below.
    tap("r.ChongzhiUI.picker.item3");
    tap("r.ChongzhiUI.picker.okBtn");
    setText("r.ChongzhiUI.kahaoMc.kahao", "12345678901234567");
    setText("r.ChongzhiUI.kahaoMc.mima", "123456789012345678");
    tap("r.ChongzhiUI.okBtn");
    ASSERT_TRUE(runUntil([&] { return find("r.ChongzhiUI.ChongzhiTS") != nullptr; }));
    // A copy, so the checks read this one request whatever hits come later.
    const auto card = server.hits().back();
    EXPECT_EQ(card.path, "/chongzhi.php");
    EXPECT_EQ(card.param("task"), "dycz");
    EXPECT_EQ(card.param("czfsid"), "SZX");
    EXPECT_EQ(card.param("je"), "50");
    tap("r.ChongzhiUI.ChongzhiTS");

    tap("r.ChongzhiUI.tabJL");
    // Compares the whole layer: the records screen must stand there alone, with the recharge
    // screen gone.
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"ChongzhijiluUI"}; }));
    EXPECT_EQ(textOf("r.ChongzhijiluUI.item1.ztTxt"), "充值成功");
    EXPECT_EQ(textOf("r.ChongzhijiluUI.item2.dxTxt"), "ID:600018  好汉八");
    tap("r.ChongzhijiluUI.page._next");
    // The first row's card type marks the change of page, as the rows themselves are there on both
    // pages.
    ASSERT_TRUE(runUntil([&] { return textOf("r.ChongzhijiluUI.item1.lxTxt") == "联通充值卡"; }));
    // The second page holds a single record, so the row that showed 好汉八 on the first page must be
    // hidden.
    EXPECT_FALSE(shown("r.ChongzhijiluUI.item2"));
}

} // namespace
