// The blacksmith's forge tab: the guide flag it reports, the forge information's
// answers, the order of the refusals at the tap, the guarantee's price, and what
// success and failure leave behind.
#include "BlacksmithSteps.h"
#include "model/StatusProxy.h"
#include "view/DuanZhaoMediator.h"

using Screen = DuanZhaoMediator;

namespace {

std::string at(const std::string& path) {
    return "r.duanzhaomc." + path;
}
std::string ctr(const std::string& path) {
    return at("mc_ctr." + path);
}

} // namespace

// Fixture for the forge tab. drawn() leaves the screen in the state in which the forge button and
// the guarantee are tapped: a weapon chosen and its information answered. It needs openForge()
// before it, because the strip it taps belongs to the open screen.
class ForgeScreen : public BlacksmithSteps {
  protected:
    void SetUp() override {
        BlacksmithSteps::SetUp();
        // Reported before: opening sends nothing of its own.
        facade().retrieve<StatusProxy>()->setStatus(Screen::GUIDE_FLAG, true);
    }
    void openForge() {
        open(Screen::NAME);
        ASSERT_EQ(stack().back(), Screen::NAME);
    }
    std::shared_ptr<Screen> screen() const { return facade().retrieveMediatorAs<Screen>(Screen::NAME); }
    // The bag weapon chosen in the strip and its forge information answered.
    void drawn(const Json& info = dzInfo()) {
        // The tab comes first, since grid1 counts within the kind of piece the strip is showing.
        // The choice sends qqdzxx, which has to be checked before reply() answers it.
        tap(at("zhuangBeiListMc.tab_weapon"));
        tap(at("zhuangBeiListMc.grid.grid1"));
        expectRequest({"tools", "qqdzxx", {{"djid", "21"}}});
        reply(info);
    }
};

TEST_F(ForgeScreen, OpeningReportsTheGuideFlagOnce) {
    auto guide = facade().retrieve<StatusProxy>();
    // Undoes what the fixture set, so that the opening has something to report. The key sent is
    // the index plus one: flag 27 goes out as "28".
    guide->setStatus(27, false);
    openForge();
    expectRequest({"role", "sstt", {{"keys", "28"}}});
    reply({{"status", 0}});
    // The answer sets the flag in the proxy, and that keeps the second opening below quiet.
    EXPECT_EQ(guide->getStatus(27), 1);
    EXPECT_EQ(text(at("txt_info")), "请先选择要锻造的装备.");
    EXPECT_FALSE(shown(at("mc_ctr")));
    EXPECT_FALSE(shown(at("mc_ok")));
    EXPECT_FALSE(shown(at("mc_fail")));
    EXPECT_EQ(frame(at("tab_dz.tab_dz")), 2);
    EXPECT_EQ(frame(ctr("mc_sfyb")), 1);

    tap(at("btn_fh"));
    const size_t sent = requests();
    openForge();
    EXPECT_EQ(requests(), sent) << "the flag is set: nothing to report";
}

TEST_F(ForgeScreen, TheForgeInformationsAnswers) {
    openForge();
    drawn();
    EXPECT_TRUE(shown(at("mc_ctr")));
    EXPECT_EQ(text(at("txt_info")), "");
    const std::vector<std::pair<std::string, std::string>> texts{
        {ctr("txt_zbmc"), "镔铁刀"},  {ctr("txt_zblv"), "10"},         {ctr("txt_zbsx"), "攻击"},
        {ctr("txt_zbsxz"), "50"},     {ctr("txt_yb"), "50"},           {ctr("txt_clmc1"), "玄铁"},
        {ctr("txt_clsl1"), "3/3"},    {ctr("txt_clmc2"), "图纸"},      {ctr("txt_clsl2"), "1/1"},
        {ctr("txt_tq"), "5000/2000"}, {ctr("txt_zbzb"), "未被人装备"},
    };
    // The pairs with a slash read held first, needed second: 5000/2000 is the copper
    // EquipmentSteps gave the player against the price of the forge.
    for (const auto& [path, want] : texts)
        EXPECT_EQ(text(path), want) << path;
    EXPECT_EQ(rateDigits(ctr("mc_cgl")), "40%");
    EXPECT_EQ(need(ctr("mc_cl2.icon"))->className(), "tb_tuzhi");
    EXPECT_EQ(frame(ctr("mc_cl2.mc_bg")), 4) << "the second material's quality 3";
    // What is held covers what is needed in all three pairs, 3/3, 1/1 and 5000/2000, and canDZ is
    // 0 in that state.
    EXPECT_EQ(screen()->canDZ, 0);

    struct Row {
        int status;
        const char* info;
    };
    for (const Row& row : {Row{1001, "铁匠铺需要提升等级！"}, Row{1002, "装备已到锻造上限，无法再锻造！"}}) {
        // Emptied so that nothing kept from the earlier choice of the same piece stands in for the
        // server; the reply below needs a request to answer.
        bag->qhCache = Json::object();
        tap(at("zhuangBeiListMc.grid.grid1"));
        reply({{"status", row.status}});
        EXPECT_EQ(text(at("txt_info")), row.info);
        EXPECT_FALSE(shown(at("mc_ctr")));
    }
}

TEST_F(ForgeScreen, PiecesTheForgeRefusesOnChoosing) {
    openForge();
    struct Row {
        Json piece;
        const char* info;
    };
    // Each piece has one ground for refusal. The three refused by name keep the default level 10,
    // and the one refused for level 70 keeps the default name. The null row is the strip with
    // nothing chosen.
    const std::vector<Row> rows{
        {nullptr, "请先选择要锻造的装备."},
        {piece(30, 3, {{"mc", "浑铁点钢枪"}}), "专属武器无法锻造."},
        {piece(31, 4, {{"mc", "圣诞战靴"}}), "圣诞装备无法锻造."},
        {piece(32, 2, {{"mc", "金蛇战甲"}}), "活动套装无法锻造."},
        {piece(33, 3, {{"jb", 70}}), "所选装备为顶级装备，无需锻造！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.info);
        // Counted anew for each row: these refusals are decided on the client, so choosing the
        // piece must not ask for its forge information.
        const size_t sent = requests();
        choose(row.piece);
        EXPECT_EQ(text(at("txt_info")), row.info);
        EXPECT_FALSE(shown(at("mc_ctr")));
        EXPECT_EQ(requests(), sent);
    }
    EXPECT_EQ(lastAlert(), "所选装备为顶级装备，无需锻造！") << "the top level also alerts";
}

// The order shows because a row fails several tests at once. With 100 copper against 2000 and both
// materials short, the copper is named; with 5000 copper the second material is named before the
// first; only when the second suffices is the first named.
TEST_F(ForgeScreen, TheTapLooksAtTheEnhancementThenTheIngotsThenTheResources) {
    struct Row {
        const char* what;
        int first, second;
        uint32_t tq;
        const char* alert; // "" when the forge is sent
    };
    // Have 3 of the first material and 1 of the second; each row asks for more.
    for (const Row& row :
         {Row{"allShort", 4, 2, 100, "铜钱不足!"}, Row{"materialsShort", 4, 2, 5000, "图纸不足，闯关可掉落!"},
          Row{"firstShort", 4, 1, 5000, "玄铁不够！打擂台可兑换!"}, Row{"enough", 3, 1, 5000, ""}}) {
        SCOPED_TRACE(row.what);
        bag->qhCache = Json::object();
        user->tq = row.tq;
        openForge();
        drawn(dzInfo({{"clsl1", row.first}, {"clsl2", row.second}}));
        // Cleared after the choosing, so that the first entry is the press of the forge button
        // itself.
        heard->log.clear();
        tap(ctr("btn_dz"));
        EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
        EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
        if (std::string(row.alert).empty()) {
            expectRequest({"tools", "dzzb", {{"djid", "21"}}, {"hyb"}});
            // This status raises an alert with the server's message, so closeAlert() below has one
            // to close whether the forge was sent or refused.
            reply({{"status", 1003}, {"message", "稍后再试"}});
        } else {
            EXPECT_EQ(lastAlert(), row.alert);
        }
        closeAlert();
        tap(at("btn_fh"));
    }

    // Enhanced too little: the required level, before anything else.
    bag->qhCache = Json::object();
    // Copper of 100 and a need of 9 against 3 held would each be refused too, so the alert about
    // level 6 proves that the enhancement is looked at first.
    user->tq = 100;
    openForge();
    drawn(dzInfo({{"xz", 6}, {"clsl1", 9}}));
    tap(ctr("btn_dz"));
    EXPECT_EQ(lastAlert(), "所选装备未强化到6，无法锻造！！");
}

TEST_F(ForgeScreen, TheGuaranteeNeedsTheIngotsItCosts) {
    user->yb = 10;
    openForge();
    drawn();
    tap(ctr("mc_sfyb"));
    EXPECT_EQ(frame(ctr("mc_sfyb")), 2);
    EXPECT_EQ(rateDigits(ctr("mc_cgl")), "100%");
    const size_t sent = requests();
    tap(ctr("btn_dz"));
    ASSERT_EQ(bodies(GameFacade::YB_BZ).size(), 1u);
    // The notice carries the whole price of 50, not the 40 ingots the player lacks.
    EXPECT_EQ(bodies(GameFacade::YB_BZ)[0], 50);
    EXPECT_EQ(requests(), sent);
    closeAlert();

    tap(ctr("mc_sfyb"));
    EXPECT_EQ(rateDigits(ctr("mc_cgl")), "40%");
    tap(ctr("btn_dz"));
    expectRequest({"tools", "dzzb", {{"djid", "21"}}, {"hyb"}});
    reply({{"status", 1003}, {"message", "稍后再试"}});
    EXPECT_EQ(lastAlert(), "稍后再试");
    closeAlert();

    // Exactly the price is enough. The piece is chosen again to get fresh information, and a
    // single tap then turns the guarantee on, which sends hyb as "1".
    user->yb = 50;
    tap(at("zhuangBeiListMc.grid.grid1"));
    reply(dzInfo());
    tap(ctr("mc_sfyb"));
    tap(ctr("btn_dz"));
    expectRequest({"tools", "dzzb", {{"djid", "21"}, {"hyb", "1"}}});
}

TEST_F(ForgeScreen, SuccessClearsTheChoiceAndFailureKeepsTheMark) {
    openForge();
    drawn();
    tap(ctr("btn_dz"));
    // A forged piece is of another kind.
    Json forged = piece(21, 3, {{"djid", 700}, {"mc", "镔铁刀"}, {"jb", 20}, {"gj", 80}});
    // A copy of the bag with the first entry replaced, as the server would list it after the
    // forge.
    Json bagAfter = bag->list();
    bagAfter[0] = forged;
    reply({{"status", 0}, {"cdata", forged}, {"list", bagAfter}});
    ASSERT_TRUE(shown(at("mc_ok")));
    EXPECT_EQ(text(at("mc_ok.txt_name")), "镔铁刀");
    EXPECT_EQ(text(at("mc_ok.txt_lv")), "20");
    EXPECT_EQ(text(at("mc_ok.txt_sxm")), "攻击");
    EXPECT_EQ(text(at("mc_ok.txt_sxz")), "80");
    EXPECT_EQ(toasts(), std::vector<std::string>{"锻造成功！"});
    EXPECT_FALSE(selected(at("zhuangBeiListMc.grid.grid1")));
    EXPECT_EQ(text(at("txt_info")), "请先选择要锻造的装备.");
    EXPECT_FALSE(shown(at("mc_ctr")));
    tap(at("mc_ok.btn_ok"));
    EXPECT_FALSE(shown(at("mc_ok")));

    // Success dropped the choice, so the piece has to be chosen again before the forge button is
    // there to tap.
    tap(at("zhuangBeiListMc.grid.grid1"));
    reply(dzInfo());
    tap(ctr("btn_dz"));
    reply({{"status", 1001}, {"cdata", forged}, {"list", bagAfter}});
    ASSERT_TRUE(shown(at("mc_fail")));
    // The success toast is still in the list, hence the look at the last one only.
    EXPECT_EQ(toasts().back(), "锻造失败！");
    EXPECT_TRUE(selected(at("zhuangBeiListMc.grid.grid1")));
    // The mark stays in the strip, yet the terms are hidden: they were for the attempt just spent.
    EXPECT_FALSE(shown(at("mc_ctr")));
    tap(at("mc_fail.btn_ok"));
    EXPECT_FALSE(shown(at("mc_fail")));
}
