// The blacksmith's enhance tab: which pieces it takes, the caps at the tap, the
// shortages, the guarantee, and the reply shown with the piece as it now is.
#include "BlacksmithSteps.h"
#include "view/DuanZhaoMediator.h"
#include "view/TieJiangPuMediator.h"

using Screen = TieJiangPuMediator;

namespace {

// Every path in these tests starts under the screens layer, at this tab's own clip, so the tests
// name just the part below it.
std::string at(const std::string& path) {
    return "r.tjpmc." + path;
}
// Ends in a dot, so a child's name is appended directly: kInfo + "txt_dj" reads
// r.tjpmc.mc_ctr.mc_info.txt_dj.
const std::string kInfo = at("mc_ctr.mc_info.");

} // namespace

// Starts each test with the enhance tab open and nothing chosen, over the roster and bag of
// BlacksmithSteps: piece 93 worn, piece 21 in the bag, three of the subtype 6 material.
class EnhanceScreen : public BlacksmithSteps {
  protected:
    // The roster and bag must be in place before the screen opens, because the strip lists them as
    // it is built. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        BlacksmithSteps::SetUp();
        open(Screen::NAME);
        ASSERT_EQ(stack().back(), Screen::NAME);
    }
    std::shared_ptr<Screen> screen() const { return facade().retrieveMediatorAs<Screen>(Screen::NAME); }
    // A piece chosen and its information answered: the panel is drawn.
    void drawn(const Json& piece, const Json& info = qhInfo()) {
        choose(piece);
        // Makes sure the choice was accepted before the reply is given. An ASSERT in a helper
        // returns from the helper alone, so the test goes on even when this fails.
        ASSERT_EQ(task(), "qqqhxx");
        reply(info);
    }
};

TEST_F(EnhanceScreen, OpensWithABodyStripAndNothingChosen) {
    ASSERT_TRUE(strip());
    EXPECT_TRUE(strip()->body);
    EXPECT_EQ(strip()->thisMc->parent(), need("r.tjpmc"));
    EXPECT_EQ(text(at("txt_info")), "请先选择要强化的装备.");
    EXPECT_FALSE(shown(at("mc_ctr")));
    EXPECT_EQ(frame(at("tab_qh.tab_qh")), 2);
    EXPECT_EQ(frame(kInfo + "mc_sfyb"), 1);
    // The worn weapon comes first, with its wearer.
    tap(at("zhuangBeiListMc.tab_weapon"));
    // Piece 93 comes from the general's slot and 21 from the bag. The bag's two materials are not
    // weapons, so this tab leaves them out.
    EXPECT_EQ(wids(strip()->backageArray()), (std::vector<std::string>{"93", "21"}));
    tap(at("zhuangBeiListMc.grid.grid0"));
    expectRequest({"tools", "qqqhxx", {{"djid", "93"}}});
}

// A refused choice writes its reason in txt_info, sends nothing and keeps the panel hidden. An
// accepted one leaves the text empty and asks for the information.
TEST_F(EnhanceScreen, ChoosingRefusesWhatTheBlacksmithWillNotTake) {
    struct Row {
        Json piece;
        const char* info; // "" when the information is asked for
    };
    // The row at 24 would also meet the blacksmith's cap of 12, so it fixes the order: the top
    // level's message wins. The row at item level 9 has met its own cap, 3 + 3 x 0 = 3, yet its
    // information is still asked for, since that cap waits for the tap on the enhance button.
    const std::vector<Row> rows{
        {nullptr, "请先选择要强化的装备."},
        {piece(30, 3, {{"mc", "丈八蛇矛"}}), "专属武器无法强化."},
        {piece(31, 3, {{"mc", "圣诞战剑"}}), "圣诞装备无法强化."},
        {piece(32, 1, {{"mc", "金蛇战盔"}}), "活动套装无法强化."},
        {piece(33, 3, {{"qhcs", 24}, {"jb", 70}}), "该装备已强化到顶级，无法再强化!"},
        // The blacksmith at level 6 caps at 12, at or above.
        {piece(34, 3, {{"qhcs", 12}, {"jb", 50}}),
         "该装备已强化到当前最大级别，提升铁匠铺等级可提升装备强化等级！"},
        // The item level's cap is not looked at here.
        {piece(35, 3, {{"qhcs", 3}, {"jb", 9}}), ""},
        {piece(36, 3, {{"qhcs", 11}, {"jb", 50}}), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.piece.dump());
        // Counted afresh for each row, because the accepted rows add requests of their own.
        const size_t sent = requests();
        choose(row.piece);
        EXPECT_EQ(text(at("txt_info")), row.info);
        if (std::string(row.info).empty()) {
            expectRequest({"tools", "qqqhxx", {{"djid", rt::toText(row.piece["wid"])}}});
        } else {
            EXPECT_EQ(requests(), sent);
            EXPECT_FALSE(shown(at("mc_ctr")));
        }
    }
    // At level 5 the blacksmith caps at 10.
    blacksmith(5);
    // At level 6 this piece would pass, as 10 is below 12. Lowering the level by one makes it meet
    // 2 x 5 = 10, which shows the cap is read at the moment of the choice.
    choose(piece(37, 3, {{"qhcs", 10}, {"jb", 50}}));
    EXPECT_EQ(text(at("txt_info")), "该装备已强化到当前最大级别，提升铁匠铺等级可提升装备强化等级！");
}

TEST_F(EnhanceScreen, ThePanelShowsThePieceItsCostsAndTheRate) {
    drawn(piece(21, 3, {{"mc", "镔铁刀"}, {"gj", 50}, {"qhcs", 4}}));
    EXPECT_TRUE(shown(at("mc_ctr.btn_qh")));
    // The next level is the piece's own plus one, 4 + 1 = 5, while the next value 36 is taken from
    // the reply as it stands, even though it is below the present 50. Copper and material read as
    // owned/needed: 3/2 is the bag's three of subtype 6 against clsl1.
    const std::vector<std::pair<std::string, std::string>> texts{
        {kInfo + "txt_mc", "镔铁刀"},       {kInfo + "txt_dj", "4"},
        {kInfo + "txt_xjdj", "5"},          {kInfo + "txt_sx", "攻击"},
        {kInfo + "txt_sxz", "50"},          {kInfo + "txt_xjsxz", "36"},
        {kInfo + "txt_zbz", "未被人装备"},  {kInfo + "txt_yb", "20"},
        {at("mc_ctr.txt_tq"), "5000/1000"}, {at("mc_ctr.txt_clmc1"), "金刚石"},
        {at("mc_ctr.txt_clsl1"), "3/2"},    {at("txt_info"), ""},
    };
    for (const auto& [path, want] : texts)
        EXPECT_EQ(text(path), want) << path;
    // The rate of 80 is drawn twice, as digits and as a bar scaled to 80 / 100 = 0.8, so both have
    // to follow any change.
    EXPECT_EQ(rateDigits(kInfo + "mc_cgl"), "80%");
    EXPECT_DOUBLE_EQ(fill(kInfo + "mc_cgl"), 0.8);
    EXPECT_EQ(need(at("mc_ctr.mc_cl1.icon"))->className(), "tb_jingangshi");
    // RENDER_OK has to come last, once the panel's parts are in place.
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
}

TEST_F(EnhanceScreen, TheCapsAtTheTap) {
    const char* kLevelCap = "该装备已强化到当前最大级别，锻造装备提升品级后可以继续强化！";
    const char* kSmithCap = "该装备已强化到当前最大级别，提升铁匠铺等级可提升装备强化等级！";
    // Each row draws the panel under a high blacksmith and then taps under its own level, so the
    // tap's checks are seen apart from those of the choice.
    struct Row {
        int jb, qhcs;
        int smith;         // the blacksmith's level at the tap (12 when shown)
        const char* alert; // "" when the enhance is sent
    };
    // The item level's cap is 3 + 3 x (level / 10), met exactly; the blacksmith's,
    // twice its level, met or passed (it may have fallen since the piece was shown).
    for (const Row& row :
         {Row{9, 3, 12, kLevelCap}, Row{10, 3, 12, ""}, Row{19, 6, 12, kLevelCap}, Row{20, 6, 12, ""},
          Row{9, 4, 12, ""}, Row{20, 4, 2, kSmithCap}, Row{20, 5, 2, kSmithCap}}) {
        // Levels are printed as item level/enhancement/blacksmith level, so a failing row can be
        // told from its neighbours.
        SCOPED_TRACE(testing::Message() << row.jb << "/" << row.qhcs << "/" << row.smith);
        // Level 12 caps at 24, so no row is refused when chosen. It also undoes the fall to level
        // 2 left by a row before.
        blacksmith(12);
        drawn(piece(21, 3, {{"jb", row.jb}, {"qhcs", row.qhcs}}));
        // Lowered after the panel is drawn. At level 2 the cap is 4, so pieces at 4 and 5 are both
        // stopped, while their item cap of 3 + 3 x 2 = 9 is still out of reach.
        blacksmith(row.smith);
        const size_t sent = requests();
        tap(at("mc_ctr.btn_qh"));
        if (std::string(row.alert).empty()) {
            // Item level 9 with enhancement 4 also arrives here: it is past its item cap of 3, and
            // that cap stops a piece only when the two are equal.
            expectRequest({"tools", "qhzb", {{"djid", "21"}, {"hyb", "0"}}});
        } else {
            EXPECT_EQ(lastAlert(), row.alert);
            EXPECT_EQ(requests(), sent);
            closeAlert();
        }
    }
}

TEST_F(EnhanceScreen, AMaterialShortageComesBeforeTheCopper) {
    // Set before drawing, because the shortage is worked out with the panel. Now 500 is below the
    // 1000 copper asked, and three of the material are below the four asked, so both are short.
    user->tq = 500;
    drawn(piece(21, 3), qhInfo({{"clsl1", 4}}));
    // With both short, canQh keeps the material's 2 rather than the copper's 1, and the tap picks
    // its alert by it.
    EXPECT_EQ(screen()->canQh, 2);
    EXPECT_EQ(field(at("mc_ctr.txt_tq"))->runAt(0).color, 0xFF0000u) << "short shows red";
    tap(at("mc_ctr.btn_qh"));
    EXPECT_EQ(lastAlert(), "金刚石不够，可通过探宝获得或商店购买！");
    closeAlert();

    // The default reply asks for two of the material and the bag has three, so the copper alone is
    // short.
    drawn(piece(21, 3), qhInfo());
    EXPECT_EQ(screen()->canQh, 1);
    const size_t sent = requests();
    tap(at("mc_ctr.btn_qh"));
    EXPECT_EQ(lastAlert(), "铜钱不足!");
    EXPECT_EQ(requests(), sent) << "no enhance sent";
}

TEST_F(EnhanceScreen, TheGuaranteeShowsASureRateUntilThePanelIsDrawnAgain) {
    drawn(piece(21, 3));
    // Cleared so that the comparison below sees the notifications of this one tap, in order.
    heard->log.clear();
    tap(kInfo + "mc_sfyb");
    EXPECT_EQ(heard->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
    EXPECT_TRUE(screen()->yb);
    EXPECT_EQ(frame(kInfo + "mc_sfyb"), 2);
    EXPECT_EQ(rateDigits(kInfo + "mc_cgl"), "100%");
    EXPECT_DOUBLE_EQ(fill(kInfo + "mc_cgl"), 1);
    // A second tap turns the guarantee off and brings back the 80 of the reply, so the real rate
    // must be kept while 100% is displayed. The third tap turns it on again for the request.
    tap(kInfo + "mc_sfyb");
    EXPECT_EQ(rateDigits(kInfo + "mc_cgl"), "80%");
    tap(kInfo + "mc_sfyb");
    tap(at("mc_ctr.btn_qh"));
    expectRequest({"tools", "qhzb", {{"djid", "21"}, {"hyb", "1"}}});

    // The reply draws the panel again: the guarantee is off.
    reply(qhInfo({{"cdata", piece(21, 3, {{"qhcs", 1}})}, {"list", bag->list()}}));
    // Were it left on, the next tap would send hyb as 1 without the player having asked for it
    // again.
    EXPECT_FALSE(screen()->yb);
    EXPECT_EQ(frame(kInfo + "mc_sfyb"), 1);
    EXPECT_EQ(rateDigits(kInfo + "mc_cgl"), "80%");
}

TEST_F(EnhanceScreen, AWornPieceGoesBackToItsWearerAndStaysMarked) {
    tap(at("zhuangBeiListMc.tab_weapon"));
    tap(at("zhuangBeiListMc.grid.grid0"));
    reply(qhInfo());
    EXPECT_EQ(text(kInfo + "txt_zbz"), "林冲装备");
    tap(at("mc_ctr.btn_qh"));
    expectRequest({"tools", "qhzb", {{"djid", "93"}}});
    Json after = piece(93, 3, {{"mc", "朴刀"}, {"gj", 33}, {"qhcs", 3}});
    // The bag list does not hold piece 93, so gid is what tells whose slot the piece returns to.
    reply(qhInfo({{"cdata", after}, {"gid", 1}, {"xjsx", 39}, {"list", bag->list()}}));

    // The success panel: the level before and after.
    ASSERT_TRUE(shown(at("qhcg")));
    EXPECT_EQ(text(at("qhcg.mc")), "朴刀");
    // The reply carries the new level alone; the 2 comes from the piece as it was before the
    // reply.
    EXPECT_EQ(text(at("qhcg.qhqdj")), "2");
    EXPECT_EQ(text(at("qhcg.qhdj")), "3");
    // The strip reads worn pieces from the generals' records, so without this its cell would still
    // show 2.
    EXPECT_EQ((*generals->getGenById(1))["zb3"]["qhcs"], 3) << "put back into the wearer's slot";
    EXPECT_TRUE(selected(at("zhuangBeiListMc.grid.grid0")));
    EXPECT_EQ(text(at("zhuangBeiListMc.grid.grid0.qhdj_txt")), "3");
    // What the panel shows is the piece as it now is, with its wearer.
    EXPECT_EQ(text(kInfo + "txt_dj"), "3");
    EXPECT_EQ(text(kInfo + "txt_xjdj"), "4");
    EXPECT_EQ(text(kInfo + "txt_sxz"), "33");
    EXPECT_EQ(text(kInfo + "txt_xjsxz"), "39");
    EXPECT_EQ(text(kInfo + "txt_zbz"), "林冲装备");
    heard->log.clear();
    tap(at("qhcg.ok_btn"));
    // The result panel is taken off the display list, not just hidden, so even find gives null.
    EXPECT_FALSE(find(at("qhcg")));
    EXPECT_EQ(heard->count(GameFacade::ON_PRESS), 0u) << "the guide follows no result panel";

    // A failure keeps the level; its panel names the piece.
    tap(at("mc_ctr.btn_qh"));
    // The status alone marks the failure: cdata and gid still arrive, with the piece unchanged at
    // 3.
    reply(qhInfo({{"status", 1001}, {"cdata", after}, {"gid", 1}, {"list", bag->list()}}));
    ASSERT_TRUE(shown(at("qhsb")));
    EXPECT_EQ(text(at("qhsb.mc")), "朴刀");
    EXPECT_TRUE(selected(at("zhuangBeiListMc.grid.grid0")));
}

TEST_F(EnhanceScreen, ReachingACapClearsThePanelWithItsReason) {
    blacksmith(2); // caps at 4
    // At 3 the piece is below the blacksmith's cap of 4 and can be chosen. Item level 20 puts its
    // other cap at 9, so that one cannot be the reason given later.
    drawn(piece(21, 3, {{"qhcs", 3}, {"jb", 20}}));
    tap(at("mc_ctr.btn_qh"));
    // The reply lifts the piece to 4, which meets the cap. The redrawn choice is refused like a
    // fresh one, but the success panel stays up beside the reason.
    reply(qhInfo({{"cdata", piece(21, 3, {{"qhcs", 4}, {"jb", 20}})}, {"list", bag->list()}}));
    EXPECT_EQ(text(at("txt_info")), "该装备已强化到当前最大级别，提升铁匠铺等级可提升装备强化等级！");
    EXPECT_FALSE(shown(at("mc_ctr")));
    EXPECT_TRUE(shown(at("qhcg")));
}

TEST_F(EnhanceScreen, TheChosenPieceCarriesOverBetweenTheTabs) {
    tap(at("zhuangBeiListMc.tab_weapon"));
    // Cell 1 is the bag sword 21, after the worn weapon in cell 0.
    tap(at("zhuangBeiListMc.grid.grid1"));
    reply(qhInfo());
    tap(at("tab_dz"));
    ASSERT_EQ(stack().back(), DuanZhaoMediator::NAME);
    // The strip is moved to the other tab's clip with its choice, which is why the forge can ask
    // for piece 21 without another tap.
    EXPECT_EQ(strip()->thisMc->parent(), need("r.duanzhaomc")) << "handed on";
    EXPECT_EQ(layer("r"), std::vector<std::string>{"duanzhaomc"});
    // The forge asks for the piece's forge information at once.
    expectRequest({"tools", "qqdzxx", {{"djid", "21"}}});
    reply(dzInfo());
    EXPECT_EQ(text("r.duanzhaomc.mc_ctr.txt_zbmc"), "镔铁刀");

    const size_t sent = requests();
    tap("r.duanzhaomc.tab_qh");
    ASSERT_EQ(stack().back(), Screen::NAME);
    // Going back sends nothing, since the piece is the same and its enhance information was
    // already received.
    EXPECT_EQ(requests(), sent) << "the enhance information was kept";
    EXPECT_EQ(text(kInfo + "txt_mc"), "镔铁刀");
    EXPECT_TRUE(selected(at("zhuangBeiListMc.grid.grid1")));

    tap(at("btn_fh"));
    // Switching tabs keeps the strip alive for the next screen; leaving the blacksmith removes it.
    EXPECT_FALSE(strip()) << "the back button takes the strip away";
    EXPECT_NE(stack().back(), Screen::NAME);
}
