// The guide's script table as the game builds it: the 29 scripts with their goals,
// levels, steps and cells, the talk texts by their keys, and the claim scripts the
// triggers build anew.
#include <set>

#include "game/guide/GuideSteps.h"
#include "lang/model/StatusProxyLang.h"

using rt::Json;

namespace {

// A cell as the tables below write it: its target (a path, "talk" for none, "scene
// N", "bag" for the computed bag cell), then "/" and its options t (talk), f (mask)
// and m (must).
std::string cellText(const Json& cell) {
    // The order of the tests sets what is written when a cell holds several keys: chat wins over
    // dynamic, dynamic over btn. A key lower in that order leaves no trace in the text, so a check
    // on it has to read the cell itself.
    std::string out;
    if (cell.contains("chat")) {
        out = "scene " + std::to_string(cell["chat"].get<int>());
    } else if (cell.value("dynamic", false)) {
        out = "bag";
    } else if (cell.contains("btn")) {
        out = cell["btn"].get<std::string>();
    } else {
        // No target at all. The word stands for the missing target and not for the text; the text
        // shows as the t option, so a cell with just a talk and a mask reads "talk/tf".
        out = "talk";
    }
    // The letters are added in the fixed order t, f, m, so equal cells give equal strings. A cell
    // on r.userHome.btnMore with a talk, f and must gives "r.userHome.btnMore/tfm"; with none of
    // them the slash is dropped too. An absent flag and one set to false read the same.
    std::string opts;
    if (cell.contains("talk")) opts += "t";
    if (cell.value("f", false)) opts += "f";
    if (cell.value("must", false)) opts += "m";
    return opts.empty() ? out : out + "/" + opts;
}

// A step: "Screen: cell; cell".
std::string stepText(const Json& step) {
    // Both m and data are read without a check, so a step has to hold them.
    std::string out = step["m"].get<std::string>() + ": ";
    const Json& cells = step["data"];
    // The separator goes before each cell but the first, so two cells give "a; b" with nothing
    // trailing.
    for (size_t c = 0; c < cells.size(); ++c)
        out += (c ? "; " : "") + cellText(cells[c]);
    return out;
}

// Keeps the steps in script order. The tests compare the result as a whole vector, so a swapped,
// missing or extra step fails just as a changed cell does.
std::vector<std::string> stepsOf(const Json& body) {
    std::vector<std::string> out;
    for (const auto& step : body["d"])
        out.push_back(stepText(step));
    return out;
}

// Sums the cells over the steps: script 0 has 1 + 2 + 2 + 2 + 2 = 9. It counts from the Json and
// not from the step texts, which makes it a second check on the row.
size_t cellCount(const Json& body) {
    size_t n = 0;
    for (const auto& step : body["d"])
        n += step["data"].size();
    return n;
}

// One expected script. A row has no index of its own: its position in kTable is the script's
// index, and the talk keys are built from that index, so rows must stay in the order of the game's
// table.
struct ScriptRow {
    std::string rwid;
    int32_t lv;
    // Written out apart from body, so a change to a script's steps or cells must be made here as
    // well as in the texts.
    size_t steps, cells;
    // One string per step. A long step is split into adjacent literals with no comma between them,
    // which the compiler joins; a comma there would turn one step into two.
    std::vector<std::string> body;
};

// The table, script by script.
const std::vector<ScriptRow> kTable{
    {"5002030",
     0,
     5,
     9,
     {
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/tfm",
         "MuBiaoMediator: r.mubaiMaiUI.item0/tf; r.mubaiMaiUI.help_btn/fm",
         "UserMapMediator: r.userHome.btnZS/tfm; r.userHome.mcHead.mcMB.mc/tf",
         "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f; r.mubaiMaiUI.btnClose/tf",
         "UserMapMediator: scene 12; talk/tf",
     }},
    {"5002031",
     0,
     8,
     17,
     {
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/tfm",
         "MuBiaoMediator: r.mubaiMaiUI.item0/f; r.mubaiMaiUI.help_btn/fm",
         "UserMapMediator: r.userHome.btnJL/tf; r.userHome.btnJLm.btnWJ/f",
         "JiangLingMediator: r.jianglingmc.mainListMc.row_0/tf; r.jianglingmc.menu2.btn_ck/f",
         "JiangLingInfoMediator: talk/tf; talk/tf; talk/tf; talk/tf; r.infoMc.skill1/tf; p.usetool.slot0/tf; "
         "r.infoMc.btn_fh/tf",
         "JiangLingMediator: r.jianglingmc.btn_fh/f",
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/f",
         "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f",
     }},
    {"5002032",
     0,
     5,
     12,
     {
         "MuBiaoMediator: r.mubaiMaiUI.item0/tfm; r.mubaiMaiUI.help_btn/f",
         "UserMapMediator: r.userHome.btnJL/f; r.userHome.btnJLm.btnXL/f",
         "XunLianWuJiangMediator: r.XunLianWuJiangMediator._soldierItem1/tf; "
         "p.XunLian_ChooseHeroMediator._soldierItem0/f; p.XunLian_ChooseTypeMediator.bar1/tf; "
         "r.XunLian_getExpMediator.closeBtn/f; r.XunLianWuJiangMediator._closeBtn/tf",
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/f",
         "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f; r.mubaiMaiUI.btnClose/f",
     }},
    {"5001001",
     0,
     1,
     2,
     {
         "UserMapMediator: talk/tfm; scene 3",
     }},
    {"5002033",
     0,
     5,
     9,
     {
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/tfm",
         "MuBiaoMediator: r.mubaiMaiUI.item0/f; r.mubaiMaiUI.help_btn/fm",
         "UserMapMediator: r.userHome.btnBeibao/tf",
         "BackageMediator: bag/tf; r.package.use_btn/f; a.alert.ok_btn/tfm; r.package.close_btn/tf",
         "UserMapMediator: r.userHome.mcHead.mcMB.mc/f",
     }},
    {"5002034",
     0,
     2,
     5,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tf",
         "ChuangGuanMediator: r.SmallLevelUI.level1/tf; a.alert.ok_btn/f; "
         "r.SmallLevelUI.npcContainer.npc1/f; p.ReadyBattleUI.jlBtn/f",
     }},
    {"5002041",
     4,
     2,
     6,
     {
         "UserMapMediator: r.userHome.btnMore/tfm; r.userHome.menuMc.btnSC/f",
         "StoreMediator: r.store.type2_btn/f; r.store.grid.grid2/tf; r.store.buy_btn/f; p.jiaoyi.ok_btn/f",
     }},
    {"5002036",
     4,
     2,
     5,
     {
         "UserMapMediator: r.userHome.btnTJP/tm; r.userHome.btnTJPm.btnQH",
         "TieJiangPuMediator: r.tjpmc.zhuangBeiListMc.tab_weapon/tf; r.tjpmc.zhuangBeiListMc.grid.grid0/f; "
         "r.tjpmc.mc_ctr.btn_qh/f",
     }},
    {"5002035",
     4,
     1,
     4,
     {
         "UserMapMediator: r.userHome.btnKS/tfm; r.userHome.btnKSm.btnKC/f; talk/tf; "
         "r.userHome.mcHead.mcMB.mc/tf",
     }},
    {"5002040",
     5,
     2,
     5,
     {
         "UserMapMediator: r.userHome.btnZM/tfm; r.userHome.btnZMm.btnZM/f",
         "JiangLingJiuGuanMediator: talk/tf; talk/tf; talk/tf",
     }},
    {"5002038",
     4,
     1,
     5,
     {
         "UserMapMediator: r.userHome.btnZS/tfm; r.userHome.btnZSm.btnSJ/f; p.UpgradeMediator.funBtn/tf; "
         "talk/tf; r.userHome.mcHead.mcMB.mc/tf",
     }},
    {"5002037",
     5,
     3,
     5,
     {
         "UserMapMediator: r.userHome.btnTJP/tfm; r.userHome.btnTJPm.btnQH/f",
         "TieJiangPuMediator: r.tjpmc.tab_dz/f",
         "DuanZhaoMediator: talk/tf; talk/tf",
     }},
    {"5002045",
     6,
     3,
     6,
     {
         "UserMapMediator: r.userHome.btnMore/tfm; r.userHome.menuMc.btnShejiao",
         "FriendsListMediator: talk/tf; talk/tf; r.FriendsListMediator.bar0/tf",
         "UserMapOtherMediator: r.otherhome.btnJia/f",
     }},
    {"5002043",
     7,
     2,
     4,
     {
         "UserMapMediator: r.userHome.btnLT/tfm",
         "LeitaiMainMediator: r.LeitaiMainMediator.tiaozhanBtn; talk/tf; talk/tf",
     }},
    {"5002044",
     7,
     1,
     5,
     {
         "UserMapMediator: r.userHome.btnZS/tfm; r.userHome.btnZSm.btnDH/f; p.MarketUI.dh0.ypBtn/f; "
         "p.MarketUI.backBtn/fm; r.userHome.mcHead.mcMB.mc/fm",
     }},
    {"5002051",
     18,
     3,
     5,
     {
         "UserMapMediator: r.userHome.btnJL/tfm; r.userHome.btnJLm.btnWJ/f",
         "JiangLingMediator: r.jianglingmc.mainListMc.row_0/f; r.jianglingmc.menu2.btn_ck/f",
         "JiangLingInfoMediator: talk/tf",
     }},
    {"5002054",
     6,
     2,
     6,
     {
         "UserMapMediator: r.userHome.btnLD/tfm; r.userHome.btnLDm.btnZL/f",
         "ResListMediator: talk/tf; talk/tf; talk/tf; talk/tf",
     }},
    {"5002057",
     10,
     3,
     5,
     {
         "UserMapMediator: r.userHome.btnJL/tfm; r.userHome.btnJLm.btnWJ/f",
         "JiangLingMediator: r.jianglingmc.mainListMc.row_0/f; r.jianglingmc.menu2.btn_ck/f",
         "JiangLingInfoMediator: talk/tf",
     }},
    {"5002058",
     7,
     2,
     3,
     {
         "UserMapMediator: r.userHome.btnLT/tfm",
         "LeitaiMainMediator: r.LeitaiMainMediator.tishengBtn/f; talk/tf",
     }},
    {"5002059",
     18,
     2,
     3,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tfm",
         "ChuangGuanMediator: r.SmallLevelUI.zcBtn/fm; talk/tf",
     }},
    {"5002065",
     18,
     2,
     3,
     {
         "UserMapMediator: r.userHome.btnJL/tfm; r.userHome.btnJLm.btnPY/f",
         "JiangLingPeiYangMediator: talk/tf",
     }},
    {"5002078",
     32,
     3,
     5,
     {
         "UserMapMediator: r.userHome.btnJL/tfm; r.userHome.btnJLm.btnWJ/f",
         "JiangLingMediator: r.jianglingmc.mainListMc.row_0/f; r.jianglingmc.menu2.btn_ck",
         "JiangLingInfoMediator: talk/tf",
     }},
    {"5002039",
     5,
     2,
     4,
     {
         "UserMapMediator: r.userHome.btnZM/tfm; r.userHome.btnZMm.btnZM/f",
         "JiangLingJiuGuanMediator: r.jiuGuanMc.btn_sx/f; p.refreshJL.yp_btn/f",
     }},
    {"5003015",
     6,
     3,
     8,
     {
         "UserMapMediator: r.userHome.btnShou/tfm; a.alert.ok_btn/f",
         "Occupy_ChooseWuJiangMediator: r.Occupy_ChooseWuJiangMediator._soldierItem0/f; "
         "r.Occupy_ChooseWuJiangMediator.menuMc.btn0/f",
         "UserMapMediator: talk/tf; talk/tf; talk/tf; talk/tf",
     }},
    {"5003016",
     4,
     2,
     4,
     {
         "UserMapMediator: r.userHome.btnJL/tfm; r.userHome.btnJLm.btnWJ/f",
         "JiangLingMediator: r.jianglingmc.tab_zb/f; r.jianglingmc.zhuangbeiListMc.row_0.mc_zb1/f",
     }},
    {"5001002",
     0,
     1,
     1,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tfm",
     }},
    {"5001003",
     0,
     1,
     1,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tfm",
     }},
    {"5001004",
     0,
     1,
     1,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tfm",
     }},
    {"5001005",
     0,
     1,
     1,
     {
         "UserMapMediator: r.userHome.btnZhanzheng/tfm",
     }},
};

// Sentences end with one of these.
size_t sentenceEnds(const std::string& text) {
    size_t n = 0;
    // Each mark is searched for on its own and the hits are added up, so the order of the marks in
    // the text doesn't matter. In UTF-8 a mark takes several bytes; going on from at + 1 lands
    // inside the one just found, where no whole mark can start, so none is counted twice. Two
    // marks in a row count as two.
    for (const char* mark : {"。", "！", "？"})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++n;
    return n;
}
bool endsASentence(const std::string& text) {
    // Held as std::string because the byte length of the mark is needed, which is more than one
    // per character. The size test comes first: on a shorter text the unsigned subtraction would
    // wrap and compare would throw. An empty text therefore falls through to false.
    for (const std::string mark : {"。", "！", "？"})
        if (text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
            return true;
    return false;
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own, and they reach the
// scripts through the inherited guide.
class GuideScripts : public GuideSteps {};

TEST_F(GuideScripts, TheTableHoldsTheTwentyNineScriptsInOrder) {
    const auto& scripts = guide->scripts();
    // Must stop the test on a mismatch, since the loop indexes kTable with the position in
    // scripts.
    ASSERT_EQ(scripts.size(), kTable.size());
    // Pins the number itself, so dropping the same script from both tables still fails.
    ASSERT_EQ(scripts.size(), 29u);
    for (size_t s = 0; s < scripts.size(); ++s) {
        SCOPED_TRACE("script " + std::to_string(s));
        const ScriptRow& want = kTable[s];
        // Checked before the dereference on the next line.
        ASSERT_TRUE(scripts[s].data);
        const Json& body = *scripts[s].data;
        EXPECT_EQ(scripts[s].rwid, want.rwid);
        EXPECT_EQ(scripts[s].lv, want.lv);
        // The two counts come before the full text so that a failure tells at once whether a step
        // or a cell was added or lost, or just reworded.
        EXPECT_EQ(body["d"].size(), want.steps);
        EXPECT_EQ(cellCount(body), want.cells);
        EXPECT_EQ(stepsOf(body), want.body);
    }
    // The bag guide looks for the stage key by name.
    const Json& bagCell = (*scripts[4].data)["d"][3]["data"][0];
    // This is the cell the table writes as "bag/tf" in the 5002033 row. That short form shows
    // neither the function nor its argument, so both are checked here.
    EXPECT_EQ(bagCell["fun"], "getItemIcon");
    EXPECT_EQ(bagCell["arg"], "旧铜钥匙");
    // The same literal as for the argument: the cell and the language table must agree on the
    // item's name.
    EXPECT_EQ(StatusProxyLang::item_name0, "旧铜钥匙");
    // cellText looks at dynamic before btn, so a fixed path left on this cell would not show in
    // the table.
    EXPECT_FALSE(bagCell.contains("btn"));
}

// Checks both directions: each talk cell is looked up under the key its position gives, and the
// keys met are then compared with the whole language table. Inserting or moving a script, step or
// cell shifts the positions behind it, so their keys must be renamed along with it.
TEST_F(GuideScripts, EveryTalkCellReadsItsKeyAndNoKeyIsLeftOver) {
    const auto& table = StatusProxyLang::table();
    std::set<std::string> used;
    const auto& scripts = guide->scripts();
    for (size_t s = 0; s < scripts.size(); ++s) {
        const Json& steps = (*scripts[s].data)["d"];
        for (size_t t = 0; t < steps.size(); ++t)
            for (size_t c = 0; c < steps[t]["data"].size(); ++c) {
                const Json& cell = steps[t]["data"][c];
                if (!cell.contains("talk")) continue;
                // Script, step and cell index, counted from 0: the cell on r.store.grid.grid2 is
                // the second cell in the second step of script 6, so its key is talk_6_1_1.
                const std::string key =
                    "talk_" + std::to_string(s) + "_" + std::to_string(t) + "_" + std::to_string(c);
                const std::string text = cell["talk"].get<std::string>();
                SCOPED_TRACE(key);
                EXPECT_FALSE(text.empty());
                // The last script is the exception: its text must differ from the one stored under
                // its key. Skipping the rest keeps talk_28_0_0 out of used, which is why the key
                // is also left out of the comparison below.
                if (s == 28) {
                    EXPECT_NE(text, StatusProxyLang::talk_28_0_0) << "script 28 holds its own text";
                    continue;
                }
                used.insert(key);
                auto it = table.find(key);
                // Stops here on an unknown key, as the next line reads through the iterator. The
                // table holds pointers to the texts, hence the double dereference.
                ASSERT_NE(it, table.end());
                EXPECT_EQ(text, *it->second);
            }
    }
    EXPECT_EQ(used.size(), 81u);
    std::set<std::string> keys;
    // Leaves out the two entries that no cell claims by position: the text for script 28 and the
    // item name.
    for (const auto& [key, text] : table)
        if (key != "talk_28_0_0" && key != "item_name0") keys.insert(key);
    // A text whose cell is gone shows up here as a key missing from used.
    EXPECT_EQ(keys, used);
    // The 81 keys used by position plus the two left out above.
    EXPECT_EQ(table.size(), 83u);
}

TEST_F(GuideScripts, TheTalksAreOneToThreeSentencesWithoutPlaceholders) {
    for (const auto& [key, text] : StatusProxyLang::table()) {
        // A bare item name, not a sentence, so the checks on end marks would fail on it.
        if (key == "item_name0") continue;
        SCOPED_TRACE(key + " " + *text);
        EXPECT_EQ(text->find("$<"), std::string::npos);
        EXPECT_GE(sentenceEnds(*text), 1u);
        EXPECT_LE(sentenceEnds(*text), 3u);
        // Not covered by the count: a text with a mark in the middle and a loose tail has one
        // sentence end but fails here.
        EXPECT_TRUE(endsASentence(*text));
    }
}

TEST_F(GuideScripts, TheClaimScriptsAreBuiltAnewAtEachStart) {
    // Ends in "/tf" so that a row can append "m" for a box cell with must set. claimPrompt uses it
    // as it stands: its box cell carries no must.
    const std::string box = "UserMapMediator: r.userHome.mcHead.mcMB.mc/tf";
    // Holds the functions and not their results, because each one is called twice in the loop.
    const std::vector<std::pair<GuideScript (*)(), std::vector<std::string>>> rows{
        {&StatusProxy::firstGoalClaim,
         {box + "m", "MuBiaoMediator: r.mubaiMaiUI.lq_btn/tf; r.mubaiMaiUI.btnClose/tf",
          "UserMapMediator: scene 12; talk/tf"}},
        {&StatusProxy::shortClaim, {box + "m", "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f"}},
        {&StatusProxy::claimAndClose,
         {box + "m", "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f; r.mubaiMaiUI.btnClose/f"}},
        {&StatusProxy::claimPrompt, {box, "MuBiaoMediator: r.mubaiMaiUI.lq_btn/f"}},
    };
    for (const auto& [make, steps] : rows) {
        const GuideScript one = make();
        SCOPED_TRACE(one->dump());
        EXPECT_EQ(stepsOf(*one), steps);
        // The step texts show just that a talk is there, so its wording is checked here. The four
        // scripts share the text that script 28 does not use.
        EXPECT_EQ((*one)["d"][0]["data"][0]["talk"], StatusProxyLang::talk_28_0_0);
        const GuideScript again = make();
        // The first compares the handles, the second the contents: two calls must give equal
        // scripts in separate objects. A builder that handed out one stored script would fail the
        // first check. The first script is still held while the second is built.
        EXPECT_NE(one, again);
        EXPECT_EQ(*one, *again);
    }
    const GuideScript claim = StatusProxy::firstGoalClaim();
    const Json& first = *claim;
    // Here the key does not follow the cell's position: these texts are borrowed from script 0.
    // Step 1, cell 0 takes talk_0_2_1, which script 0 shows on the goal box, while the closing
    // button and the last talk keep the texts they have there.
    EXPECT_EQ(first["d"][1]["data"][0]["talk"], StatusProxyLang::talk_0_2_1);
    EXPECT_EQ(first["d"][1]["data"][1]["talk"], StatusProxyLang::talk_0_3_1);
    EXPECT_EQ(first["d"][2]["data"][1]["talk"], StatusProxyLang::talk_0_4_1);
}
