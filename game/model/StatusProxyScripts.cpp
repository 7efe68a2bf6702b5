// The guide's script table, built once with the model, and the built-in claim
// scripts. A script is a list of steps (`m` the screen the cells are expected on,
// `data` its cells); a cell names the control to point at by its display path
// (`btn`), a talk, the mask (`f`), waiting for its target (`must`), a story scene
// (`chat`) or the bag finder that computes its path (`dynamic`, `fun`, `arg`).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lang/model/StatusProxyLang.h"
#include "model/StatusProxy.h"

namespace {

// Bits to be combined: T asks for a talk text, F writes `f`, M writes `must`, so T | F | M gives a
// cell all three. The enum is unscoped so that the combination converts to the unsigned `opts`
// without a cast.
enum Opt : unsigned { NONE = 0, T = 1, F = 2, M = 4 };

// A cell as the table writes it, before makeCell turns it into JSON. A field left at its default
// adds no key. The helpers below set fields by name, which C++ accepts only in declaration order,
// so moving a field here breaks them.
struct CellSpec {
    std::string btn;
    unsigned opts = NONE;
    // Minus one stands for no scene, because 0 counts as a scene number in makeCell.
    int chat = -1;
    bool bagItem = false;
    // Not owned: the text must live until makeCell has copied it. Point it at a lasting string,
    // not at a temporary, which would be gone once table() returns.
    const std::string* talk = nullptr; // a text of its own, else the table's key for the cell
};
struct StepSpec {
    std::string m;
    std::vector<CellSpec> cells;
};

// Gives a talk only when `opts` has T; the text then comes from the cell's position in the table.
CellSpec at(std::string path, unsigned opts = NONE) {
    return {.btn = std::move(path), .opts = opts};
}
// Adds T itself, since makeCell ignores `talk` without that bit; callers pass just F or M.
CellSpec saying(std::string path, unsigned opts, const std::string& text) {
    return {.btn = std::move(path), .opts = opts | T, .talk = &text};
}
// Points at no control. Unlike saying, it does not add T, so the caller has to pass it or the cell
// ends up without a text.
CellSpec talk(unsigned opts) {
    return {.opts = opts};
}
// Carries no option bits, so scene(12) becomes {"chat": 12} and nothing else.
CellSpec scene(int chat) {
    return {.chat = chat};
}
// The bag cell that holds the stage key, found anew at each redraw.
CellSpec bagItem(unsigned opts) {
    return {.opts = opts, .bagItem = true};
}

// The one talk of the last main-goal stage lives in its script.
const std::string kScript28Talk = "大业就在眼前，出征击败下一个敌人，主公！";

// All three numbers count from 0, and silent cells count too: the third cell of the first step in
// row 8 is "talk_8_0_2". Inserting or moving a row, step or cell therefore shifts the keys of
// those after it, and the language table has to follow.
std::string talkKey(size_t script, size_t step, size_t cell) {
    return "talk_" + std::to_string(script) + "_" + std::to_string(step) + "_" + std::to_string(cell);
}

// The cell's own text wins over the table. A key the table lacks gives an empty text, so the cell
// still gets a `talk` key, only with nothing in it. The text is copied, so a script built once
// keeps the wording it had at that time.
std::string talkText(const CellSpec& spec, size_t script, size_t step, size_t cell) {
    if (spec.talk) return *spec.talk;
    const auto& table = StatusProxyLang::table();
    auto it = table.find(talkKey(script, step, cell));
    return it == table.end() ? std::string() : *it->second;
}

// Writes a key only where it applies and never a false one: at("r.mubaiMaiUI.lq_btn", F) becomes
// {"btn": "r.mubaiMaiUI.lq_btn", "f": true}. The three indices serve only to find the talk text.
Json makeCell(const CellSpec& spec, size_t script, size_t step, size_t cell) {
    Json out = Json::object();
    if (!spec.btn.empty()) out["btn"] = spec.btn;
    // Such a cell has no `btn` of its own; these keys name the finder and the item it is to look
    // for.
    if (spec.bagItem) {
        out["dynamic"] = true;
        out["fun"] = "getItemIcon";
        out["arg"] = StatusProxyLang::item_name0;
    }
    if (spec.chat >= 0) out["chat"] = spec.chat;
    if (spec.opts & T) out["talk"] = talkText(spec, script, step, cell);
    if (spec.opts & F) out["f"] = true;
    if (spec.opts & M) out["must"] = true;
    return out;
}

// The positions counted here become the last two numbers of a talk key. The claim scripts leave
// `script` at 0, so a T cell made there with at or talk would read the texts of the table's first
// row; they use saying with an explicit text instead.
GuideScript makeBody(const std::vector<StepSpec>& steps, size_t script = 0) {
    Json d = Json::array();
    for (size_t t = 0; t < steps.size(); ++t) {
        Json cells = Json::array();
        for (size_t c = 0; c < steps[t].cells.size(); ++c)
            cells.push_back(makeCell(steps[t].cells[c], script, t, c));
        d.push_back(Json{{"m", steps[t].m}, {"data", std::move(cells)}});
    }
    // Each call makes a new body. Those in the script table last as long as the model, with
    // whatever the runner writes into them, while a claim script starts fresh each time.
    return std::make_shared<Json>(Json{{"d", std::move(d)}});
}

// These are built during static initialization, as is kScript28Talk, so a StatusProxy must not be
// created by another source file's static object, which may run earlier.
const std::string HOME = "UserMapMediator";
const std::string GOALS = "MuBiaoMediator";
const std::string ROSTER = "JiangLingMediator";
const std::string DETAIL = "JiangLingInfoMediator";

// The header's goal box, pointed at by the first step of the claim scripts.
StepSpec claimStart(unsigned opts) {
    // F is added here and T by saying, so the caller decides only about `must`: M makes the cell
    // wait for the goal box, NONE does not.
    return {HOME, {saying("r.userHome.mcHead.mcMB.mc", opts | F, StatusProxyLang::talk_28_0_0)}};
}

// One row of the table. Its place there, not its `rwid`, is the script number used in talk keys,
// so a new row belongs at the end.
struct Entry {
    const char* rwid;
    int32_t lv;
    std::vector<StepSpec> steps;
};

// The talk cells here read their texts from StatusProxyLang by position.
std::vector<Entry> table() {
    // Rows with the same steps still speak different texts, because the row number is part of the
    // key: the closing talks of 5002051, 5002057 and 5002078 read talk_15_2_0, talk_17_2_0 and
    // talk_21_2_0. The last row is number 28 and would look up talk_28_0_0, the name of the text
    // claimStart uses, so it brings its own text through saying.
    return {
        {"5002030",
         0,
         {{HOME, {at("r.userHome.mcHead.mcMB.mc", T | F | M)}},
          {GOALS, {at("r.mubaiMaiUI.item0", T | F), at("r.mubaiMaiUI.help_btn", F | M)}},
          {HOME, {at("r.userHome.btnZS", T | F | M), at("r.userHome.mcHead.mcMB.mc", T | F)}},
          {GOALS, {at("r.mubaiMaiUI.lq_btn", F), at("r.mubaiMaiUI.btnClose", T | F)}},
          {HOME, {scene(12), talk(T | F)}}}},
        {"5002031",
         0,
         {{HOME, {at("r.userHome.mcHead.mcMB.mc", T | F | M)}},
          {GOALS, {at("r.mubaiMaiUI.item0", F), at("r.mubaiMaiUI.help_btn", F | M)}},
          {HOME, {at("r.userHome.btnJL", T | F), at("r.userHome.btnJLm.btnWJ", F)}},
          {ROSTER, {at("r.jianglingmc.mainListMc.row_0", T | F), at("r.jianglingmc.menu2.btn_ck", F)}},
          {DETAIL,
           {talk(T | F), talk(T | F), talk(T | F), talk(T | F), at("r.infoMc.skill1", T | F),
            at("p.usetool.slot0", T | F), at("r.infoMc.btn_fh", T | F)}},
          {ROSTER, {at("r.jianglingmc.btn_fh", F)}},
          {HOME, {at("r.userHome.mcHead.mcMB.mc", F)}},
          {GOALS, {at("r.mubaiMaiUI.lq_btn", F)}}}},
        {"5002032",
         0,
         {{GOALS, {at("r.mubaiMaiUI.item0", T | F | M), at("r.mubaiMaiUI.help_btn", F)}},
          {HOME, {at("r.userHome.btnJL", F), at("r.userHome.btnJLm.btnXL", F)}},
          {"XunLianWuJiangMediator",
           {at("r.XunLianWuJiangMediator._soldierItem1", T | F),
            at("p.XunLian_ChooseHeroMediator._soldierItem0", F),
            at("p.XunLian_ChooseTypeMediator.bar1", T | F), at("r.XunLian_getExpMediator.closeBtn", F),
            at("r.XunLianWuJiangMediator._closeBtn", T | F)}},
          {HOME, {at("r.userHome.mcHead.mcMB.mc", F)}},
          {GOALS, {at("r.mubaiMaiUI.lq_btn", F), at("r.mubaiMaiUI.btnClose", F)}}}},
        {"5001001", 0, {{HOME, {talk(T | F | M), scene(3)}}}},
        {"5002033",
         0,
         {{HOME, {at("r.userHome.mcHead.mcMB.mc", T | F | M)}},
          {GOALS, {at("r.mubaiMaiUI.item0", F), at("r.mubaiMaiUI.help_btn", F | M)}},
          {HOME, {at("r.userHome.btnBeibao", T | F)}},
          {"BackageMediator",
           {bagItem(T | F), at("r.package.use_btn", F), at("a.alert.ok_btn", T | F | M),
            at("r.package.close_btn", T | F)}},
          {HOME, {at("r.userHome.mcHead.mcMB.mc", F)}}}},
        {"5002034",
         0,
         {{HOME, {at("r.userHome.btnZhanzheng", T | F)}},
          {"ChuangGuanMediator",
           {at("r.SmallLevelUI.level1", T | F), at("a.alert.ok_btn", F),
            at("r.SmallLevelUI.npcContainer.npc1", F), at("p.ReadyBattleUI.jlBtn", F)}}}},
        {"5002041",
         4,
         {{HOME, {at("r.userHome.btnMore", T | F | M), at("r.userHome.menuMc.btnSC", F)}},
          {"StoreMediator",
           {at("r.store.type2_btn", F), at("r.store.grid.grid2", T | F), at("r.store.buy_btn", F),
            at("p.jiaoyi.ok_btn", F)}}}},
        {"5002036",
         4,
         {{HOME, {at("r.userHome.btnTJP", T | M), at("r.userHome.btnTJPm.btnQH")}},
          {"TieJiangPuMediator",
           {at("r.tjpmc.zhuangBeiListMc.tab_weapon", T | F), at("r.tjpmc.zhuangBeiListMc.grid.grid0", F),
            at("r.tjpmc.mc_ctr.btn_qh", F)}}}},
        {"5002035",
         4,
         {{HOME,
           {at("r.userHome.btnKS", T | F | M), at("r.userHome.btnKSm.btnKC", F), talk(T | F),
            at("r.userHome.mcHead.mcMB.mc", T | F)}}}},
        {"5002040",
         5,
         {{HOME, {at("r.userHome.btnZM", T | F | M), at("r.userHome.btnZMm.btnZM", F)}},
          {"JiangLingJiuGuanMediator", {talk(T | F), talk(T | F), talk(T | F)}}}},
        {"5002038",
         4,
         {{HOME,
           {at("r.userHome.btnZS", T | F | M), at("r.userHome.btnZSm.btnSJ", F),
            at("p.UpgradeMediator.funBtn", T | F), talk(T | F), at("r.userHome.mcHead.mcMB.mc", T | F)}}}},
        {"5002037",
         5,
         {{HOME, {at("r.userHome.btnTJP", T | F | M), at("r.userHome.btnTJPm.btnQH", F)}},
          {"TieJiangPuMediator", {at("r.tjpmc.tab_dz", F)}},
          {"DuanZhaoMediator", {talk(T | F), talk(T | F)}}}},
        {"5002045",
         6,
         {{HOME, {at("r.userHome.btnMore", T | F | M), at("r.userHome.menuMc.btnShejiao")}},
          {"FriendsListMediator", {talk(T | F), talk(T | F), at("r.FriendsListMediator.bar0", T | F)}},
          {"UserMapOtherMediator", {at("r.otherhome.btnJia", F)}}}},
        {"5002043",
         7,
         {{HOME, {at("r.userHome.btnLT", T | F | M)}},
          {"LeitaiMainMediator", {at("r.LeitaiMainMediator.tiaozhanBtn"), talk(T | F), talk(T | F)}}}},
        {"5002044",
         7,
         {{HOME,
           {at("r.userHome.btnZS", T | F | M), at("r.userHome.btnZSm.btnDH", F),
            at("p.MarketUI.dh0.ypBtn", F), at("p.MarketUI.backBtn", F | M),
            at("r.userHome.mcHead.mcMB.mc", F | M)}}}},
        {"5002051",
         18,
         {{HOME, {at("r.userHome.btnJL", T | F | M), at("r.userHome.btnJLm.btnWJ", F)}},
          {ROSTER, {at("r.jianglingmc.mainListMc.row_0", F), at("r.jianglingmc.menu2.btn_ck", F)}},
          {DETAIL, {talk(T | F)}}}},
        {"5002054",
         6,
         {{HOME, {at("r.userHome.btnLD", T | F | M), at("r.userHome.btnLDm.btnZL", F)}},
          {"ResListMediator", {talk(T | F), talk(T | F), talk(T | F), talk(T | F)}}}},
        {"5002057",
         10,
         {{HOME, {at("r.userHome.btnJL", T | F | M), at("r.userHome.btnJLm.btnWJ", F)}},
          {ROSTER, {at("r.jianglingmc.mainListMc.row_0", F), at("r.jianglingmc.menu2.btn_ck", F)}},
          {DETAIL, {talk(T | F)}}}},
        {"5002058",
         7,
         {{HOME, {at("r.userHome.btnLT", T | F | M)}},
          {"LeitaiMainMediator", {at("r.LeitaiMainMediator.tishengBtn", F), talk(T | F)}}}},
        {"5002059",
         18,
         {{HOME, {at("r.userHome.btnZhanzheng", T | F | M)}},
          {"ChuangGuanMediator", {at("r.SmallLevelUI.zcBtn", F | M), talk(T | F)}}}},
        {"5002065",
         18,
         {{HOME, {at("r.userHome.btnJL", T | F | M), at("r.userHome.btnJLm.btnPY", F)}},
          {"JiangLingPeiYangMediator", {talk(T | F)}}}},
        {"5002078",
         32,
         {{HOME, {at("r.userHome.btnJL", T | F | M), at("r.userHome.btnJLm.btnWJ", F)}},
          {ROSTER, {at("r.jianglingmc.mainListMc.row_0", F), at("r.jianglingmc.menu2.btn_ck")}},
          {DETAIL, {talk(T | F)}}}},
        {"5002039",
         5,
         {{HOME, {at("r.userHome.btnZM", T | F | M), at("r.userHome.btnZMm.btnZM", F)}},
          {"JiangLingJiuGuanMediator", {at("r.jiuGuanMc.btn_sx", F), at("p.refreshJL.yp_btn", F)}}}},
        {"5003015",
         6,
         {{HOME, {at("r.userHome.btnShou", T | F | M), at("a.alert.ok_btn", F)}},
          {"Occupy_ChooseWuJiangMediator",
           {at("r.Occupy_ChooseWuJiangMediator._soldierItem0", F),
            at("r.Occupy_ChooseWuJiangMediator.menuMc.btn0", F)}},
          {HOME, {talk(T | F), talk(T | F), talk(T | F), talk(T | F)}}}},
        {"5003016",
         4,
         {{HOME, {at("r.userHome.btnJL", T | F | M), at("r.userHome.btnJLm.btnWJ", F)}},
          {ROSTER, {at("r.jianglingmc.tab_zb", F), at("r.jianglingmc.zhuangbeiListMc.row_0.mc_zb1", F)}}}},
        {"5001002", 0, {{HOME, {at("r.userHome.btnZhanzheng", T | F | M)}}}},
        {"5001003", 0, {{HOME, {at("r.userHome.btnZhanzheng", T | F | M)}}}},
        {"5001004", 0, {{HOME, {at("r.userHome.btnZhanzheng", T | F | M)}}}},
        {"5001005", 0, {{HOME, {saying("r.userHome.btnZhanzheng", F | M, kScript28Talk)}}}},
    };
}

} // namespace

// Runs in the constructor's initializer list, before the model is complete; being static, it
// cannot touch members. The result keeps the table's order, and the loop index goes to makeBody as
// the script number.
std::vector<StatusProxy::Script> StatusProxy::buildScripts() {
    std::vector<Script> out;
    const auto entries = table();
    for (size_t s = 0; s < entries.size(); ++s)
        out.push_back({entries[s].rwid, entries[s].lv, makeBody(entries[s].steps, s)});
    return out;
}

// Follows the end of the table's first row: goal box, claim, close, then scene 12 and a closing
// talk. The texts are that row's and are named outright, because looking them up by position here
// would give others: the claim button sits at step 1, cell 0, yet speaks talk_0_2_1. The empty
// path in the last cell leaves out `btn`, so it is a talk alone.
GuideScript StatusProxy::firstGoalClaim() {
    return makeBody({claimStart(M),
                     {GOALS,
                      {saying("r.mubaiMaiUI.lq_btn", F, StatusProxyLang::talk_0_2_1),
                       saying("r.mubaiMaiUI.btnClose", F, StatusProxyLang::talk_0_3_1)}},
                     {HOME, {scene(12), saying("", F, StatusProxyLang::talk_0_4_1)}}});
}

// Stops at the claim button, with no cell for closing the goals screen. Only the goal box has a
// talk and `must`; the claim cell carries just `f`.
GuideScript StatusProxy::shortClaim() {
    return makeBody({claimStart(M), {GOALS, {at("r.mubaiMaiUI.lq_btn", F)}}});
}

// The close button is a second cell of the same goals step, since both controls are on that
// screen.
GuideScript StatusProxy::claimAndClose() {
    return makeBody({claimStart(M), {GOALS, {at("r.mubaiMaiUI.lq_btn", F), at("r.mubaiMaiUI.btnClose", F)}}});
}

// Not must: on a screen without the goal box the prompt gives way.
GuideScript StatusProxy::claimPrompt() {
    // Apart from `must` on the goal box, these are the cells of shortClaim.
    return makeBody({claimStart(NONE), {GOALS, {at("r.mubaiMaiUI.lq_btn", F)}}});
}
