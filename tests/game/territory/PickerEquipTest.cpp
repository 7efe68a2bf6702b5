// Equipping through the general picker: the checks in their order, the swap into a
// filled slot, and the equipment screen that takes the picker's place with the
// change still to save.
#include "game/territory/PickerSteps.h"
#include "view/JiangLingZhuangBeiMediator.h"

namespace {

using ZhuangBei = JiangLingZhuangBeiMediator;

class PickerEquip : public PickerSteps {
  protected:
    void SetUp() override {
        PickerSteps::SetUp();
        standInsForTargets();
        ZhuangBei::needSave = false;
        ZhuangBei::needSelect = 0;
    }
    static Json piece(int wid, Json extra) {
        Json item{{"wid", wid},
                  {"djid", 600 + wid},
                  {"num", 1},
                  {"lx", 4},
                  {"st", 3},
                  {"mc", "铁刀"},
                  {"jb", 10},
                  {"zy", 2},
                  {"xyd", 2},
                  {"gj", 45},
                  {"iconid", "tb_bintiedao"}};
        item.update(extra);
        return item;
    }
    // The bag holds the piece, chosen for equipping; the picker opens from the bag.
    void pickFor(const Json& item) {
        bag->setList(Json::array({item}));
        bag->cid = item["wid"];
        openPlain(1);
    }
};

struct CheckRow {
    std::string what;
    Json item;           // over the plain piece
    Json general;        // over the plain general (林冲, troop type 2, level 30)
    std::string refusal; // "" when it is worn
};

TEST_F(PickerEquip, TheChecksGoInOrder) {
    const std::vector<CheckRow> rows{
        {"exclusive, another general",
         {{"mc", "丈八蛇矛"}, {"zy", 7}},
         {{"xm", "鲁智深"}},
         "该装备只能林冲使用"},
        {"exclusive, its owner", {{"mc", "丈八蛇矛"}, {"zy", 7}}, {}, ""},
        {"exclusive before troop and level",
         {{"mc", "水磨禅杖"}, {"zy", 1}, {"jb", 90}},
         {},
         "该装备只能鲁智深使用"},
        {"any troop type", {{"zy", 6}}, {{"zy", 4}}, ""},
        {"exclusive troop type", {{"zy", 7}}, {{"zy", 5}}, ""},
        {"another troop type", {{"zy", 1}}, {}, "您的武将职业不符"},
        {"another troop type before the level", {{"zy", 3}, {"jb", 90}}, {}, "您的武将职业不符"},
        {"above the general's level", {{"jb", 31}}, {}, "您的武将等级不够"},
        {"at the general's level", {{"jb", 30}}, {}, ""},
        {"levels as texts", {{"jb", "31"}}, {{"jb", "30"}}, "您的武将等级不够"},
    };
    // Each piece a kind of its own: the bag completes a piece from its kind's first record.
    int wid = 9100;
    for (const auto& row : rows) {
        ++wid;
        Json g = general(71, "林冲");
        if (row.general.is_object()) g.update(row.general);
        roster(Json::array({g}));
        Json item = piece(wid, row.item);
        alerts->log.clear();
        ZhuangBei::needSave = false;
        const size_t sent = http().requests().size();
        pickFor(item);
        tap(cell(0));
        EXPECT_EQ(http().requests().size(), sent) << row.what << ": nothing is sent";
        if (!row.refusal.empty()) {
            EXPECT_EQ(lastAlertMsg(), row.refusal) << row.what;
            EXPECT_EQ(stack().back(), Picker::NAME) << row.what;
            EXPECT_FALSE(ZhuangBei::needSave) << row.what;
            EXPECT_EQ(bag->list().size(), 1u) << row.what;
            EXPECT_EQ((*generals->getGenById(71))["zb3"], 0) << row.what;
            closeAlert();
            tap(at("closeBtn"));
            continue;
        }
        EXPECT_TRUE(alerts->log.empty()) << row.what;
        EXPECT_EQ(stack().back(), ZhuangBei::NAME) << row.what;
        EXPECT_EQ((*generals->getGenById(71))["zb3"]["wid"], wid) << row.what;
    }
}

TEST_F(PickerEquip, ASwapPutsTheWornPieceBackAndMovesTheAttributeByTheDifference) {
    const Json worn = piece(50, {{"gj", 30}, {"mc", "旧刀"}, {"gname", "鲁智深"}});
    roster(Json::array({general(71, "林冲", {{"px", 1}}),
                        general(64, "鲁智深", {{"px", 2}, {"gj", "100"}, {"zb3", worn}})}));
    const Json item = piece(9021, {{"gj", 45}});
    bag->setList(Json::array({piece(7, {{"st", 1}, {"tl", 5}, {"mc", "盔"}}), item}));
    bag->cid = 9021;
    openPlain(1);
    tap(cell(1));

    const Json& g = *generals->getGenById(64);
    EXPECT_EQ(g["zb3"]["wid"], 9021);
    EXPECT_EQ(g["gj"], 115);
    EXPECT_EQ(g["tl"], 100) << "the other attributes stay";
    std::vector<int> wids;
    for (const auto& entry : bag->list())
        wids.push_back(entry.value("wid", 0));
    EXPECT_EQ(wids, (std::vector<int>{7, 50}));
    EXPECT_FALSE(bag->getDataByGridId(50).contains("gname")) << "a piece in the bag has no wearer";
    EXPECT_EQ(generals->curIndex, 1);
    EXPECT_TRUE(ZhuangBei::needSave);
    EXPECT_EQ(ZhuangBei::needSelect, 3);
    // The equipment screen takes the picker's place above the bag.
    EXPECT_EQ(stack().back(), ZhuangBei::NAME);
    EXPECT_EQ(stack()[stack().size() - 2], "Opener");
    EXPECT_EQ(Picker::type, 0);
}

TEST_F(PickerEquip, AnEmptySlotGainsTheWholeValue) {
    roster(Json::array({general(71, "林冲", {{"tl", 150}})}));
    pickFor(piece(9002, {{"st", 1}, {"tl", 40}, {"gj", 0}}));
    tap(cell(0));
    const Json& g = *generals->getGenById(71);
    EXPECT_EQ(g["tl"], 190);
    EXPECT_EQ(g["zb1"]["wid"], 9002);
    EXPECT_TRUE(bag->list().empty());
    EXPECT_EQ(ZhuangBei::needSelect, 1);
}

// The real equipment screen opens on the slot, its change waiting to be saved.
TEST_F(PickerEquip, TheEquipmentScreenOpensOnTheSlotWorn) {
    ScreenRegistry::addScreen<ZhuangBei>();
    roster(Json::array({general(71, "林冲", {{"gj", 180}})}));
    pickFor(piece(9021, Json::object()));
    tap(cell(0));
    ASSERT_EQ(stack().back(), ZhuangBei::NAME);
    EXPECT_TRUE(find("r.zhuangBeiMc"));
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gj"), "180");
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gja"), "+45");
    EXPECT_TRUE(shown("r.zhuangBeiMc.mc_info"));
    tap("r.zhuangBeiMc.btn_fh");
    expectRequest({.option = "city", .task = "wjzb", .fields = {{"gid", "71"}}});
}

// A swap never loses a piece: with no room in the bag for the worn one (the bag may
// hold more than the capacity the server gave it) nothing changes.
TEST_F(PickerEquip, ASwapWithNoRoomForTheWornPieceIsRefused) {
    const Json worn = piece(50, {{"gj", 30}});
    roster(Json::array({general(71, "林冲", {{"gj", 130}, {"zb3", worn}})}));
    bag->setList(Json::array({piece(7, {{"st", 1}}), piece(9021, {{"gj", 45}})}));
    bag->gs = 1;
    const Json before = *generals->getGenById(71);
    const Json bagBefore = bag->list();
    bag->cid = 9021;
    openPlain(1);
    tap(cell(0));
    EXPECT_EQ(lastAlertMsg(), "不能卸下装备！背包已满，请先整理或扩容！");
    EXPECT_EQ(*generals->getGenById(71), before);
    EXPECT_EQ(bag->list(), bagBefore);
    EXPECT_FALSE(ZhuangBei::needSave);
    EXPECT_EQ(stack().back(), Picker::NAME);
}

// The picker's change is the first one: a refused save puts back what was before it.
TEST_F(PickerEquip, ARefusedSavePutsBackWhatThePickerChanged) {
    ScreenRegistry::addScreen<ZhuangBei>();
    const Json worn = piece(50, {{"gj", 30}});
    roster(Json::array({general(71, "林冲", {{"gj", 130}, {"zb3", worn}})}));
    bag->gs = 40;
    bag->setList(Json::array({piece(9021, {{"gj", 45}})}));
    const Json before = *generals->getGenById(71);
    const Json bagBefore = bag->list();
    bag->cid = 9021;
    openPlain(1);
    tap(cell(0));
    ASSERT_EQ(stack().back(), ZhuangBei::NAME);
    ASSERT_EQ((*generals->getGenById(71))["zb3"]["wid"], 9021);
    tap("r.zhuangBeiMc.btn_fh");
    expectRequest({.option = "city", .task = "wjzb", .fields = {{"gid", "71"}, {"zb3", "9021"}}});
    reply({{"status", 1003}, {"message", "此武将出征中，无法更换装备"}});
    EXPECT_EQ(lastAlertMsg(), "此武将出征中，无法更换装备");
    EXPECT_EQ(*generals->getGenById(71), before);
    EXPECT_EQ(bag->list(), bagBefore);
    EXPECT_FALSE(ZhuangBei::needSave);
}

} // namespace
