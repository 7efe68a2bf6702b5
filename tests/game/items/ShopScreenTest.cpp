// The shop: the catalogue fetched once, pages of 20 and the first entry of a page
// chosen, the remembered tab, the VIP badges, the trade dialog's bounds and prices,
// and a purchase that empties the detail.
#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StoreProxy.h"
#include "support/LoginSteps.h"
#include "view/StageBodies.h"
#include "view/StoreMediator.h"

using rt::Json;

// Drives the shop from opening to purchase on a logged-in player with level 10, 500 gold and 9000
// copper. open switches to the screen and, when the catalogue is asked for, answers with the list
// the test built; a test that needs the remembered catalogue calls it without one. Tab, page and
// chosen entry then decide the detail, and the buy button carries that entry into the trade dialog
// at p.jiaoyi. User data such as the VIP level is set before opening, because prices and badges
// are drawn from it.
class ShopScreenTest : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
        userInfo()->level = 10;
        userInfo()->yb = 500;
        userInfo()->tq = 9000;
    }
    // By default an entry costs 10 gold, with VIP prices 8 and 7, and only tab 2 gets a copper
    // price, 300. The extra fields are merged last and so replace the defaults.
    static Json entry(int wid, int tab, Json extra = Json::object()) {
        Json e{{"wid", wid},
               {"sclx", tab},
               {"mc", "货" + std::to_string(wid)},
               {"sm", "好东西"},
               {"xyd", 2},
               {"iconid", "tb_wjk"},
               {"ybjg", 10},
               {"vipjg1", 8},
               {"vipjg2", 7},
               {"tqjg", tab == 2 ? 300 : 0}};
        e.update(extra);
        return e;
    }
    // Gold entries get the wids 1, 2, 3 and so on, copper ones start at 101, so the two never
    // clash for the small counts used here. Only the copper ones carry gj and jb, which add lines
    // to the detail text.
    static Json catalogue(int gold, int copper) {
        Json list = Json::array();
        for (int i = 1; i <= gold; ++i)
            list.push_back(entry(i, 1));
        for (int i = 1; i <= copper; ++i)
            list.push_back(entry(100 + i, 2, {{"gj", 20}, {"jb", 12}}));
        return list;
    }
    // Opens the shop; the first opening fetches the catalogue.
    void open(const Json& list = nullptr) {
        stage::switchTo(StoreMediator::NAME, stage::ShowLevel::Push);
        // Answers only when the catalogue is the current request, so the same helper serves a
        // first opening and a later one.
        if (task() == "sclb") reply({{"status", 0}, {"list", list}});
        ASSERT_TRUE(find("r.store"));
    }
    // An empty log gives an empty string, so a comparison with an expected toast fails cleanly
    // instead of reading past the log.
    std::string lastToast() const {
        return toasts->log.empty() ? "" : toasts->log.back().body.get<std::string>();
    }
    std::shared_ptr<NotificationLog> toasts;
};

TEST_F(ShopScreenTest, PagesOfTwentyWithThePagesFirstEntryChosen) {
    // The counts sit on both sides of the page limit: 21 gold entries spill one onto a second
    // page, 20 copper ones fill exactly one.
    open(catalogue(21, 20));
    EXPECT_EQ(frameOf("r.store.type1_btn"), 2);
    EXPECT_EQ(textOf("r.store._txt"), "1/2");
    EXPECT_FALSE(shown("r.store.left_btn"));
    EXPECT_TRUE(shown("r.store.right_btn"));
    EXPECT_EQ(textOf("r.store.name_txt"), "货1");
    EXPECT_EQ(textOf("r.store.jg_txt"), "10");
    // The description ends in a line break even when no attributes follow, as for these gold
    // entries.
    EXPECT_EQ(textOf("r.store.info"), "好东西\n");
    EXPECT_TRUE(shown("r.store.buy_btn"));
    EXPECT_TRUE(shown("r.store.grid.grid0.s_frame"));

    tap("r.store.right_btn");
    EXPECT_EQ(textOf("r.store._txt"), "2/2");
    EXPECT_EQ(textOf("r.store.name_txt"), "货21") << "turning a page chooses its first entry";
    EXPECT_TRUE(find("r.store.grid.grid0.icon"));
    EXPECT_FALSE(find("r.store.grid.grid1.icon"));

    // The copper tab: one page, no arrows, the equipment's attribute and level.
    tap("r.store.type2_btn");
    EXPECT_EQ(StoreProxy::NAME, "StoreProxy");
    EXPECT_EQ(textOf("r.store._txt"), "1/1");
    EXPECT_FALSE(shown("r.store.left_btn"));
    EXPECT_FALSE(shown("r.store.right_btn"));
    // The balance shown follows the tab: copper here, gold on the first tab.
    EXPECT_EQ(textOf("r.store.hb_txt"), "9000");
    EXPECT_EQ(textOf("r.store.jg_txt"), "300");
    EXPECT_EQ(textOf("r.store.info"), "好东西\n攻击20\n等级需求：12");
    EXPECT_FALSE(shown("r.store.vip1_mc"));
    EXPECT_FALSE(shown("r.store.vip2_mc"));
}

TEST_F(ShopScreenTest, TheTabIsRememberedAcrossOpeners) {
    // The equipment screen asks for the copper tab first.
    ModelTable::ensure<StoreProxy>()->cType = 2;
    open(catalogue(3, 3));
    EXPECT_EQ(frameOf("r.store.type2_btn"), 2);
    tap("r.store.type1_btn");
    tap("r.store.close_btn");
    // Taken after the first opening, so a second fetch would raise the number.
    const size_t sent = http().requests().size();
    open();
    EXPECT_EQ(http().requests().size(), sent) << "the catalogue is fetched once";
    EXPECT_EQ(frameOf("r.store.type1_btn"), 2);
}

TEST_F(ShopScreenTest, VipBadgesByLevel) {
    // The first badge shows the current level's frame and the second the next one's: level 2 gives
    // frames 2 and 3. Level 4 has no second badge and level 0 no first. A frame of 0 in a row
    // marks a hidden badge and is not checked.
    struct Row {
        int vip;
        bool first, second;
        int frame1, frame2;
    };
    // Falling levels: a rise would ask for the VIP gift boxes.
    for (const Row& r : {Row{4, true, false, 4, 0}, Row{2, true, true, 2, 3}, Row{0, false, true, 0, 1}}) {
        userInfo()->setVipLevel(r.vip);
        open(catalogue(3, 0));
        EXPECT_EQ(shown("r.store.vip1_mc"), r.first) << r.vip;
        EXPECT_EQ(shown("r.store.vip2_mc"), r.second) << r.vip;
        if (r.first) {
            EXPECT_EQ(frameOf("r.store.vip1_mc"), r.frame1);
        }
        if (r.second) {
            EXPECT_EQ(frameOf("r.store.vip2_mc"), r.frame2);
        }
        if (r.vip == 0) {
            EXPECT_EQ(need("r.store.vip2_mc")->x(), need("r.store.vip1_mc")->x())
                << "in the first row's place";
            // 7 is the entry's vipjg2, the price that belongs to the second badge.
            EXPECT_EQ(textOf("r.store.vip2_mc.vip2_txt"), "7");
        }
        // Closing lets the next round open the shop anew and draw the badges for its own level.
        tap("r.store.close_btn");
    }
}

TEST_F(ShopScreenTest, BuyingACountWithoutUpperBound) {
    userInfo()->setVipLevel(2);
    open(catalogue(3, 2));
    tap("r.store.buy_btn");
    ASSERT_TRUE(find("p.jiaoyi"));
    EXPECT_EQ(textOf("p.jiaoyi.zfdw_txt"), "需支付元宝");
    EXPECT_EQ(textOf("p.jiaoyi.jg_txt"), "10");
    EXPECT_EQ(textOf("p.jiaoyi.vipjg_txt"), "8");
    EXPECT_EQ(frameOf("p.jiaoyi.vipicon"), 2);
    EXPECT_FALSE(shown("p.jiaoyi.tqicon1"));
    // The count starts at 1, so twelve taps make 13, and the VIP price applies to each piece: 13
    // times 8 is 104.
    for (int i = 0; i < 12; ++i)
        tap("p.jiaoyi.jia_btn");
    EXPECT_EQ(textOf("p.jiaoyi.num_txt"), "13");
    EXPECT_EQ(textOf("p.jiaoyi.pay_txt"), "104");
    tap("p.jiaoyi.ok_btn");
    // The request's djid is filled from the entry's wid, 1, and the count goes out as text.
    expectRequest({"tools", "gmdj", {{"djid", "1"}, {"djsl", "13"}}});
    // 500 less the 104 paid leaves 396. The test puts it into the user data itself before the
    // reply, and the shop's balance must show it afterwards.
    userInfo()->yb = 396;
    reply({{"status", 0}, {"yb", 396}});
    EXPECT_EQ(lastToast(), "购买成功");
    EXPECT_EQ(textOf("r.store.hb_txt"), "396");
    EXPECT_EQ(textOf("r.store.name_txt"), "") << "the detail waits for a new choice";
    EXPECT_FALSE(shown("r.store.buy_btn"));

    // Copper goods: the copper price, no VIP price.
    tap("r.store.type2_btn");
    tap("r.store.buy_btn");
    EXPECT_EQ(textOf("p.jiaoyi.zfdw_txt"), "需支付铜钱");
    // The dialog starts again at one piece and does not keep the 13 of the last purchase.
    EXPECT_EQ(textOf("p.jiaoyi.pay_txt"), "300");
    EXPECT_FALSE(shown("p.jiaoyi.vipicon"));
    EXPECT_FALSE(shown("p.jiaoyi.ybicon1"));
    tap("p.jiaoyi.cancel_btn");
    EXPECT_FALSE(find("p.jiaoyi"));
}

TEST_F(ShopScreenTest, AnEntryWithoutAVipPriceAsksAVipPlayerThePlainPrice) {
    userInfo()->setVipLevel(2);
    Json list = Json::array();
    list.push_back(entry(1, 1));
    // With vipjg1 gone, the dialog must fall back to ybjg, 10, rather than count the missing price
    // as nothing; two pieces then cost 20.
    list[0].erase("vipjg1");
    open(list);
    tap("r.store.buy_btn");
    EXPECT_EQ(textOf("p.jiaoyi.vipjg_txt"), "10");
    EXPECT_EQ(textOf("p.jiaoyi.pay_txt"), "10");
    tap("p.jiaoyi.jia_btn");
    EXPECT_EQ(textOf("p.jiaoyi.pay_txt"), "20");
}

TEST_F(ShopScreenTest, LeavingForTheHomeScreenSelectsTheFirstGeneral) {
    standIn("UserMapMediator");
    stage::switchTo("UserMapMediator", stage::ShowLevel::Push);
    // Any index but 0 would do; it makes the reset on leaving visible. The bag's page is set to 3
    // below for the same reason.
    facade().retrieve<JiangLingProxy>()->curIndex = 3;
    open(catalogue(2, 0));
    tap("r.store.close_btn");
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(facade().retrieve<JiangLingProxy>()->curIndex, 0);

    // The bag button replaces the shop by the bag, on its first page.
    facade().retrieve<BackageProxy>()->cp = 3;
    open();
    tap("r.store.goPackage_btn");
    EXPECT_EQ(stack().back(), "BackageMediator");
    EXPECT_EQ(facade().retrieve<BackageProxy>()->cp, 1);
}

TEST_F(ShopScreenTest, ANamesColourFollowsTheBagsRuleInTheShopTheDialogAndTheBag) {
    struct Row {
        int quality;
        uint32_t colour;
    };
    const auto& colours = BackageProxy::colorArr;
    // Quality n takes colour n - 1 of the table, so 3 reads index 2, while quality 0 has no entry
    // and is black.
    const std::vector<Row> rows{{0, 0x000000}, {1, colours[0]}, {3, colours[2]}, {5, colours[4]}};
    Json list = Json::array();
    for (const Row& r : rows)
        list.push_back(entry(static_cast<int>(list.size()) + 1, 1, {{"xyd", r.quality}}));
    open(list);
    auto colourOf = [this](const std::string& path) { return field(path)->runAt(0).color; };
    for (size_t i = 0; i < rows.size(); ++i) {
        // The list was built in the order of the rows, so row i sits in cell i here and in the
        // bag.
        tap("r.store.grid.grid" + std::to_string(i));
        EXPECT_EQ(colourOf("r.store.name_txt"), rows[i].colour) << rows[i].quality;
        tap("r.store.buy_btn");
        EXPECT_EQ(colourOf("p.jiaoyi.name_txt"), rows[i].colour) << rows[i].quality;
        // The dialog is closed each time so that the next round's buy button opens it for the
        // newly chosen entry.
        tap("p.jiaoyi.cancel_btn");
    }
    tap("r.store.close_btn");

    auto bag = facade().retrieve<BackageProxy>();
    Json items = Json::array();
    for (const Row& r : rows)
        items.push_back({{"wid", items.size() + 1},
                         {"djid", 10 + items.size()},
                         {"num", 1},
                         {"lx", 1},
                         {"st", 5},
                         {"mc", "物"},
                         {"xyd", r.quality},
                         {"jg", 5}});
    bag->setList(items);
    bag->gs = 20;
    stage::switchTo("BackageMediator", stage::ShowLevel::Push);
    for (size_t i = 0; i < rows.size(); ++i) {
        tap("r.package.grid.grid" + std::to_string(i));
        EXPECT_EQ(colourOf("r.package.name_txt"), rows[i].colour) << rows[i].quality;
        tap("r.package.sold_btn");
        EXPECT_EQ(colourOf("p.jiaoyi.name_txt"), rows[i].colour) << rows[i].quality;
        tap("p.jiaoyi.cancel_btn");
    }
}

TEST_F(ShopScreenTest, TheSilverShortageWithoutArmyFoodLeadsToTheShop) {
    // With no army food the prompt carries the tag ypbz, and its button opens the shop instead of
    // the market.
    userInfo()->setJunliang(0);
    facade().sendNotification(GameFacade::YP_BZ, Json(30));
    ASSERT_EQ(lastAlert().value("tag", ""), "ypbz");
    tap("a.alert.dh_btn");
    // The shop was not opened before in this test, so the catalogue has to arrive before the
    // screen stands on the stack.
    expectRequest({"tools", "sclb", {}});
    reply({{"status", 0}, {"list", catalogue(2, 1)}});
    EXPECT_EQ(stack().back(), StoreMediator::NAME);
    EXPECT_EQ(textOf("r.store.name_txt"), "货1");
}

TEST_F(ShopScreenTest, ARefusedCatalogueLeavesThePreviousScreen) {
    standIn("UserMapMediator");
    stage::switchTo("UserMapMediator", stage::ShowLevel::Push);
    const auto before = layer("r");
    // An empty layer would make the comparison at the end hold without proving anything.
    ASSERT_FALSE(before.empty());
    // The switch is made directly because open would answer with a catalogue and insist that the
    // shop appears.
    stage::switchTo(StoreMediator::NAME, stage::ShowLevel::Push);
    expectRequest({"tools", "sclb"});
    reply({{"status", 5}});
    EXPECT_FALSE(find("r.store"));
    EXPECT_EQ(layer("r"), before);
}
