// The bag screen: pages by capacity, the item buttons an item allows and how they
// are packed, the descriptions, the details cleared after every action, the sale
// through the trade dialog, the expansion pop-up and the equip button's level.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "support/LoginSteps.h"
#include "view/BackageMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"

using rt::Json;

// Drives the bag screen through its buttons: a test taps, checks the request that goes out,
// answers it and reads the texts and visible parts back.
class BagScreenTest : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        if (!ScreenRegistry::hasScreen(Occupy_ChooseWuJiangMediator::NAME))
            standIn(Occupy_ChooseWuJiangMediator::NAME);
        bootToLogin();
        bag = facade().retrieve<BackageProxy>();
        userInfo()->level = 10;
        bag->gs = 40;
    }
    static Json item(int wid, int djid, Json extra = Json::object()) {
        Json r{{"wid", wid},
               {"djid", djid},
               {"num", 1},
               {"lx", 1},
               {"st", 5},
               {"mc", "物" + std::to_string(wid)},
               {"iconid", "tb_huandan"},
               {"xyd", 1},
               {"sm", "一件东西"}};
        r.update(extra);
        return r;
    }
    void open(Json list) {
        bag->setList(list);
        // The page number lives in the model and outlasts the screen, so a reopened bag would not
        // be sure to start on page 1 without this.
        bag->cp = 1;
        stage::switchTo(BackageMediator::NAME, stage::ShowLevel::Push);
        ASSERT_TRUE(find("r.package"));
    }
    // The names come in the order of ITEM_BUTTONS, so expected lists must follow that order and
    // not the places on the screen.
    std::vector<std::string> buttonsShown() const {
        std::vector<std::string> out;
        for (const auto& b : BackageMediator::ITEM_BUTTONS)
            if (shown("r.package." + b)) out.push_back(b);
        return out;
    }
    double xOf(const std::string& b) const { return need("r.package." + b)->x(); }

    std::shared_ptr<BackageProxy> bag;
};

TEST_F(BagScreenTest, PageButtonsFollowTheCapacity) {
    bag->gs = 20;
    open(Json::array({item(1, 10)}));
    EXPECT_EQ(textOf("r.package._txt"), "1/1");
    EXPECT_FALSE(shown("r.package.left_btn"));
    EXPECT_FALSE(shown("r.package.right_btn"));
    EXPECT_TRUE(buttonsShown().empty());
    tap("r.package.close_btn");

    // A page has 20 cells and pages follow the capacity, not the one item held: 20 gives one page,
    // 21 gives two.
    bag->gs = 21;
    open(Json::array({item(1, 10)}));
    EXPECT_EQ(textOf("r.package._txt"), "1/2");
    EXPECT_FALSE(shown("r.package.left_btn"));
    EXPECT_TRUE(shown("r.package.right_btn"));
    tap("r.package.right_btn");
    EXPECT_EQ(textOf("r.package._txt"), "2/2");
    EXPECT_TRUE(shown("r.package.left_btn"));
    EXPECT_FALSE(shown("r.package.right_btn"));
    EXPECT_EQ(bag->cp, 2);
    // With 21 cells the second page has one open cell, grid0; grid1 lies past the capacity and
    // shows a lock.
    EXPECT_EQ(need("r.package.grid.grid1.icon")->className(), "lock");
}

TEST_F(BagScreenTest, WithoutABagModelTheListComesFirst) {
    // The fixture's bag still points at the removed model, so the checks below read the screen
    // instead. Opening waits for the reply, whose 25 cells make two pages.
    facade().removeProxy(BackageProxy::NAME);
    stage::switchTo(BackageMediator::NAME, stage::ShowLevel::Push);
    EXPECT_FALSE(find("r.package"));
    expectRequest({"tools", "bglb"});
    reply({{"status", 0}, {"gs", 25}, {"list", {item(1, 10)}}});
    ASSERT_TRUE(find("r.package"));
    EXPECT_EQ(textOf("r.package._txt"), "1/2");
    EXPECT_TRUE(find("r.package.grid.grid0.icon"));
}

TEST_F(BagScreenTest, TheButtonsAnItemAllows) {
    open(Json::array({
        item(1, 20114, {{"kysy", 1}}),
        item(2, 20114, {{"kysy", 1}}),
        item(3, 30, {{"kysy", 1}, {"hclx", 1}, {"spsl", 5}, {"num", 6}}),
        item(4, 30, {{"num", 6}}),
        item(5, 40, {{"lx", 4}, {"st", 3}, {"gj", 50}, {"jb", 20}, {"zy", 3}, {"jg", 0}}),
        item(6, 50, {{"jg", 30}}),
        item(7, 60, {{"hclx", 2}, {"spsl", 2}, {"spbw", 1}, {"num", 2}, {"st", 9}}),
        item(8, 61, {{"hclx", 2}, {"spsl", 2}, {"spbw", 2}, {"num", 3}, {"st", 9}}),
    }));
    struct Row {
        int cell;
        std::vector<std::string> buttons;
    };
    // Cell 2 holds six of an item that takes five: one combination, so no allhc_btn, but several
    // to use, so useall_btn. In cell 6, two of position 1 and three of position 2 make two sets,
    // which brings allhc_btn. Cell 0 has num 1 and gets no useall_btn, although another entry of
    // its kind lies beside it. A price of 30 brings sold_btn, a price of 0 does not.
    for (const Row& r : {Row{0, {"use_btn"}}, Row{2, {"heCheng_btn", "use_btn", "useall_btn"}},
                         Row{4, {"zb_btn"}}, Row{5, {"sold_btn"}}, Row{6, {"heCheng_btn", "allhc_btn"}}}) {
        tap("r.package.grid.grid" + std::to_string(r.cell));
        EXPECT_EQ(buttonsShown(), r.buttons) << r.cell;
    }
    // Packed from x 232 to the left, each by its own width and 3.
    tap("r.package.grid.grid4");
    EXPECT_EQ(xOf("zb_btn"), 232);
    tap("r.package.grid.grid2");
    const double w = need("r.package.heCheng_btn")->width();
    EXPECT_EQ(xOf("heCheng_btn"), 232);
    EXPECT_EQ(xOf("use_btn"), 232 - w - 3);
    // Doubling the step holds here because use_btn is as wide as heCheng_btn.
    EXPECT_EQ(xOf("useall_btn"), 232 - 2 * (w + 3));
    EXPECT_EQ(need("r.package.useall_btn")->y(), 166);
    tap("r.package.grid.grid5");
    EXPECT_EQ(textOf("r.package.jg_txt"), "30");
    EXPECT_TRUE(shown("r.package.tqicon"));
    EXPECT_TRUE(shown("r.package.mcjlabel"));
    // cid is the item's wid, 6, not the cell index 5.
    EXPECT_EQ(bag->cid, 6);
}

TEST_F(BagScreenTest, DescriptionsByKind) {
    open(Json::array({item(1, 10, {{"sm", "回复生命||0"}}), item(2, 11, {{"sm", "回复生命||战斗外使用"}}),
                      item(3, 12, {{"lx", 4}, {"st", 2}, {"fy", 35}, {"jb", 20}, {"zy", 1}, {"qhcs", 2}}),
                      item(4, 13, {{"lx", 4}, {"st", 2}, {"fy", 10}, {"jb", 5}})}));
    // What follows || in sm is a second line, and a 0 there means that there is none.
    tap("r.package.grid.grid0");
    EXPECT_EQ(textOf("r.package.info"), "回复生命");
    tap("r.package.grid.grid1");
    EXPECT_EQ(textOf("r.package.info"), "回复生命\n战斗外使用");
    // For lx 4 the text is built from the attributes and sm is not shown; qhcs 2 adds +2 to the
    // name. Without zy, as in the next item, the job reads 通用.
    tap("r.package.grid.grid2");
    EXPECT_EQ(textOf("r.package.info"), "基本属性：防御35\n等级需求：LV20\n职业：重甲");
    EXPECT_EQ(textOf("r.package.name_txt"), "物3 +2");
    tap("r.package.grid.grid3");
    EXPECT_EQ(textOf("r.package.info"), "基本属性：防御10\n等级需求：LV5\n职业：通用");
}

TEST_F(BagScreenTest, ASaleThroughTheDialogClearsTheDetails) {
    open(Json::array({item(1, 10, {{"jg", 30}, {"num", 3}}), item(2, 11)}));
    tap("r.package.grid.grid0");
    tap("r.package.sold_btn");
    ASSERT_TRUE(find("p.jiaoyi"));
    // Five taps ask for more than the three held: the number stops at 3 and the price at 3 times
    // 30. One step back gives the 2 that the request carries.
    for (int i = 0; i < 5; ++i)
        tap("p.jiaoyi.jia_btn");
    EXPECT_EQ(textOf("p.jiaoyi.num_txt"), "3") << "no more than the bag holds";
    EXPECT_EQ(textOf("p.jiaoyi.jg_txt"), "90");
    tap("p.jiaoyi.jian_btn");
    tap("p.jiaoyi.ok_btn");
    expectRequest({"tools", "csdj", {{"djid", "1"}, {"djsl", "2"}}});
    EXPECT_FALSE(find("p.jiaoyi"));
    // One of item 1 stays in the list, so the details are cleared because of the sale and not
    // because the item is gone.
    reply({{"status", 0},
           {"mcdjsl", 2},
           {"mc", "物1"},
           {"mdtq", 60},
           {"list", {item(1, 10, {{"jg", 30}}), item(2, 11)}}});
    EXPECT_EQ(lastAlertMsg(), "您卖出2个物1，获得60铜钱");
    EXPECT_TRUE(buttonsShown().empty());
    EXPECT_EQ(textOf("r.package.name_txt"), "");
    closeAlert();

    // A use and a combination alike, from their buttons.
    const Json usable = item(3, 30, {{"kysy", 1}, {"hclx", 1}, {"spsl", 2}, {"num", 2}});
    struct Row {
        std::string button, task, message;
    };
    for (const Row& r : {Row{"use_btn", "sydj", "使用成功"}, Row{"heCheng_btn", "djhc", "合成成功"}}) {
        tap("r.package.close_btn");
        open(Json::array({usable}));
        tap("r.package.grid.grid0");
        tap("r.package." + r.button);
        expectRequest({"tools", r.task, {{"djid", "3"}}, {"all"}});
        reply({{"status", 0}, {"message", r.message}, {"list", {usable}}});
        EXPECT_EQ(lastAlertMsg(), r.message) << r.button;
        EXPECT_TRUE(buttonsShown().empty()) << r.button;
        EXPECT_EQ(textOf("r.package.info"), "") << r.button;
        closeAlert();
    }
}

TEST_F(BagScreenTest, TheExpansionPopUp) {
    open(Json::array({item(1, 10)}));
    tap("r.package.kr_btn");
    ASSERT_TRUE(find("p.kuorong"));
    EXPECT_FALSE(need("p.kuorong.mc1")->mouseEnabled());
    tap("p.kuorong.item1");
    expectRequest({"tools", "bgkr", {{"type", "1"}}});
    // The pop-up closes on sending, before the reply arrives.
    EXPECT_FALSE(find("p.kuorong"));
    // 41 cells are one more than two full pages, so a third page appears while the bag stays open.
    reply({{"status", 0}, {"gs", 41}, {"type", 1}});
    EXPECT_EQ(lastAlertMsg(), "您花费了3个元宝扩充了一个背包格");
    EXPECT_EQ(textOf("r.package._txt"), "1/3");
    closeAlert();
    tap("r.package.kr_btn");
    tap("p.kuorong.item2");
    reply({{"status", 1002}});
    EXPECT_EQ(lastAlertMsg(), "您没有扩包道具，先去商店购买吧！");
    closeAlert();
    tap("r.package.kr_btn");
    tap("p.kuorong.cancel_btn");
    EXPECT_FALSE(find("p.kuorong"));
}

TEST_F(BagScreenTest, EquippingNeedsLevelFour) {
    userInfo()->level = 3;
    open(Json::array({item(5, 40, {{"lx", 4}, {"st", 3}, {"gj", 50}})}));
    tap("r.package.grid.grid0");
    tap("r.package.zb_btn");
    // The refusal keeps the screen and the selected item, so the second tap below works without
    // choosing the item again.
    EXPECT_EQ(lastAlertMsg(), "该功能4级开放");
    EXPECT_EQ(stack().back(), BackageMediator::NAME);
    closeAlert();
    userInfo()->level = 4;
    tap("r.package.zb_btn");
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::type, 1);
    EXPECT_EQ(stack().back(), Occupy_ChooseWuJiangMediator::NAME);
    EXPECT_EQ(bag->cid, 5);
}
