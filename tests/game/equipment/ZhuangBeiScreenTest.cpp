// A general's equipment screen: the body and its attributes, putting on under the
// wearing rules, swapping and taking off, and the one save on leaving (a refused save
// puts everything back and lets the player go).
#include "EquipmentSteps.h"
#include "ModelTable.h"
#include "model/StoreProxy.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/instance/EquipListMediator.h"

using Screen = JiangLingZhuangBeiMediator;

namespace {

const std::string kAt = "r.zhuangBeiMc.";

std::string at(const std::string& path) {
    return kAt + path;
}
// Cells count from 0 within the page the strip shows.
std::string cell(int n) {
    return at("zhuangBeiListMc.grid.grid" + std::to_string(n));
}

} // namespace

// Fixture with two generals: 林冲 at index 0 wears weapon 93, 武松 at index 1 wears nothing. The bag
// holds weapon 21 and helmet 1, and the capacity tests rely on it having exactly these two
// entries.
class ZhuangBeiScreen : public EquipmentSteps {
  protected:
    void SetUp() override {
        EquipmentSteps::SetUp();
        standIn("StoreMediator");
        // Both are static members of the screen, so a value left by one test would reach the next
        // one's opening. They are reset before any test opens the screen.
        Screen::needSelect = 0;
        Screen::needSave = false;
        // Lin Chong wears a weapon of attack 30: his attack of 120 includes it.
        roster(Json::array({general(1, "林冲", {{"zb3", piece(93, 3, {{"mc", "朴刀"}, {"gj", 30}})}}),
                            general(2, "武松", {{"zy", 2}})}));
        bag->setList(Json::array({piece(21, 3, {{"mc", "镔铁刀"}, {"gj", 50}, {"xyd", 3}}), piece(1, 1)}));
        generals->curIndex = 0;
    }
    // A reference to the model's own record, so tests can write through it and later reads show
    // what the screen did. A test that wants the state of a moment has to copy it into a Json.
    Json& record() const { return *generals->getGenById(1); }
    std::shared_ptr<Screen> screen() const { return facade().retrieveMediatorAs<Screen>(Screen::NAME); }
    // The weapon tab's first piece chosen in the strip.
    void chooseBagWeapon() {
        // The tab has to come first: cell 0 is the first piece of the kind shown, and the bag
        // holds a helmet as well.
        tap(at("zhuangBeiListMc.tab_weapon"));
        tap(cell(0));
    }
    bool slotMarked(int slot) const { return shown(at("mc_zb" + std::to_string(slot) + ".mc_frame")); }
};

TEST_F(ZhuangBeiScreen, OpensOnThePreselectedSlotWithTheBodyDrawn) {
    // Set before the opening, since the screen reads it while it opens and then clears it. A later
    // opening would otherwise select the slot again.
    Screen::needSelect = 3;
    open(Screen::NAME);
    EXPECT_EQ(stack().back(), Screen::NAME);
    EXPECT_EQ(Screen::needSelect, 0) << "cleared once used";
    EXPECT_TRUE(slotMarked(3));
    EXPECT_EQ(frame(at("zhuangBeiListMc.tab_weapon")), 2) << "the strip shows the slot's kind";
    ASSERT_TRUE(shown(at("mc_info")));
    EXPECT_TRUE(shown(at("mc_info.btn_xx")));
    EXPECT_FALSE(shown(at("mc_info.btn_zb")));
    EXPECT_EQ(text(at("mc_info.txt_djmc")), "朴刀");
    EXPECT_EQ(field(at("mc_info.txt_djmc"))->runAt(0).color, 0x65FF00u) << "quality 2 in green";
    // piece() gives zy 6, the value that the wearing rules below accept for any troop type.
    EXPECT_EQ(text(at("mc_info.txt_djlx")), "通用");
    EXPECT_EQ(text(at("mc_info.txt_djxq")), "LV10");
    EXPECT_EQ(text(at("mc_info.txt_sxm")), "攻击");
    EXPECT_EQ(text(at("mc_info.txt_sxz")), "30");

    // The base texts leave out the worn piece's share.
    const std::vector<std::pair<const char*, const char*>> texts{
        {"txt_tl", "100"},  {"txt_tla", ""},  {"txt_fy", "80"}, {"txt_fya", ""},      {"txt_gj", "90"},
        {"txt_gja", "+30"}, {"txt_mj", "60"}, {"txt_mja", ""},  {"txt_wjmc", "林冲"}, {"txt_lv", "20"},
    };
    // The attack of 120 is split into 90 of the general's own and 30 of the worn weapon. The other
    // three attributes have no worn share, so their second texts are empty.
    for (const auto& [child, want] : texts)
        EXPECT_EQ(text(at(child)), want) << child;
    EXPECT_EQ(frame(at("mc_zy")), 1);
    EXPECT_EQ(frame(at("mc_body")), 2) << "frame 2 minus the general's sex";
    auto* stars = dynamic_cast<rt::DisplayObjectContainer*>(need(at("stars")));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->numChildren(), 3);
    EXPECT_EQ(stars->getChildAt(0)->className(), "GenStar2");
    EXPECT_EQ(stars->getChildAt(1)->x(), 8);
    EXPECT_EQ(shown(at("mc_zb1.icon")), false) << "an empty slot";
    EXPECT_TRUE(shown(at("btn_shop")));
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
}

TEST_F(ZhuangBeiScreen, AnEmptyPreselectedSlotShowsNoPanelAndLevelOneHasNoShop) {
    user->level = 1;
    // 武松 has no weapon, so the slot is marked without a panel and his attack of 120 is shown
    // whole. Level 1 replaces the fixture's level 30, at which the shop button shows.
    generals->curIndex = 1;
    Screen::needSelect = 3;
    open(Screen::NAME);
    EXPECT_TRUE(slotMarked(3));
    EXPECT_FALSE(shown(at("mc_info")));
    EXPECT_EQ(text(at("txt_wjmc")), "武松");
    EXPECT_EQ(text(at("txt_gj")), "120");
    EXPECT_FALSE(shown(at("btn_shop")));
}

// The first failing test wins: the exclusive name, then the troop type, then the level.
struct PutOnCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only,
    // as GoogleTest requires.
    const char* what;
    // Laid over piece(41, 3), so a field left out keeps its default: a row without jb is a level
    // 10 piece, well within the general's level 20.
    Json item;
    const char* alert; // "" when it goes on
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PutOnCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PutOnCase& c, std::ostream* os) {
    *os << c.what;
}

class PutOnRules : public ZhuangBeiScreen, public ::testing::WithParamInterface<PutOnCase> {};

TEST_P(PutOnRules, FirstFailingTestWins) {
    const PutOnCase& c = GetParam();
    generals->curIndex = 1; // 武松: troop type 2, level 20, no weapon
    // The piece under test is the whole bag, so the first weapon cell is sure to hold it and a
    // refusal can be checked by the size staying 1.
    bag->setList(Json::array({piece(41, 3, c.item)}));
    open(Screen::NAME);
    chooseBagWeapon();
    EXPECT_TRUE(shown(at("mc_info.btn_zb")));
    // The opening and the choosing announce things too; cleared here, the log starts with the
    // press of the button.
    heard->log.clear();
    tap(at("mc_info.btn_zb"));
    ASSERT_FALSE(heard->log.empty());
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    Json& wusong = *generals->getGenById(2);
    // A piece that goes on is in the record at once and marks the screen for saving, with no
    // request yet. A refusal leaves the slot, the mark and the bag untouched.
    if (std::string(c.alert).empty()) {
        EXPECT_EQ(wusong["zb3"]["wid"], 41);
        EXPECT_TRUE(Screen::needSave);
        EXPECT_TRUE(bodies(ReceiveServerEvent::RECEIVE_ERROR_TIP).empty());
    } else {
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(wusong["zb3"], 0);
        EXPECT_FALSE(Screen::needSave);
        EXPECT_EQ(bag->list().size(), 1u);
    }
}

// Rows that fail several tests fix the order: exclusiveBeforeTroop fails all three and names the
// owner, troopBeforeLevel fails two and names the troop. The level's edge lies between sameLevel,
// 20 for a general of level 20, and tooHigh with 21. The types 6 and 7 pass for a general of type
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutOnRules,
    ::testing::Values(
        PutOnCase{"exclusive", {{"mc", "丈八蛇矛"}, {"zy", 2}}, "该装备只能林冲使用"},
        PutOnCase{"exclusiveBeforeTroop", {{"mc", "丈八蛇矛"}, {"zy", 3}, {"jb", 99}}, "该装备只能林冲使用"},
        PutOnCase{"ownerItem", {{"mc", "雪花镔铁刀"}, {"zy", 2}}, ""},
        PutOnCase{"otherTroop", {{"zy", 1}}, "您的武将职业不符"},
        PutOnCase{"troopBeforeLevel", {{"zy", 3}, {"jb", 21}}, "您的武将职业不符"},
        PutOnCase{"anyTroop", {{"zy", 6}}, ""}, PutOnCase{"exclusiveTroop", {{"zy", 7}}, ""},
        PutOnCase{"tooHigh", {{"zy", 2}, {"jb", 21}}, "您的武将等级不够"},
        PutOnCase{"sameLevel", {{"zy", 2}, {"jb", 20}}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ZhuangBeiScreen, PuttingOnOverAWornPieceSwapsByTheDifference) {
    open(Screen::NAME);
    chooseBagWeapon();
    EXPECT_EQ(lastChoice()["wid"], 21);
    EXPECT_EQ(text(at("mc_info.txt_djmc")), "镔铁刀");
    tap(at("mc_info.btn_zb"));

    EXPECT_EQ(record()["gj"], 140) << "120 - 30 + 50";
    EXPECT_EQ(record()["zb3"]["wid"], 21);
    // Piece 21 has left the bag and the piece taken off stands at the end, after the helmet.
    EXPECT_EQ(wids(bag->list()), (std::vector<std::string>{"1", "93"}));
    EXPECT_FALSE(bag->getDataByGridId(93).contains("gname"));
    EXPECT_EQ(text(at("txt_gj")), "90") << "the base text stays";
    EXPECT_EQ(text(at("txt_gja")), "+50");
    EXPECT_TRUE(Screen::needSave);
    // The slot is selected and the panel shows the piece now worn.
    EXPECT_TRUE(slotMarked(3));
    EXPECT_TRUE(shown(at("mc_info.btn_xx")));
    EXPECT_FALSE(shown(at("mc_info.btn_zb")));
    EXPECT_EQ(text(at("mc_info.txt_djmc")), "镔铁刀");
    // The weapon tab held only piece 21, so its first cell is now filled by piece 93.
    EXPECT_EQ(cellIcon(cell(0)), "tb_tiekui") << "the strip lists the piece taken off";
}

TEST_F(ZhuangBeiScreen, TakingOffNeedsRoomInTheBag) {
    // Two entries at a capacity of 2 make a full bag. Nothing leaves the bag when a piece is only
    // taken off, so piece 93 would need a third place.
    bag->gs = 2;
    Screen::needSelect = 3;
    open(Screen::NAME);
    tap(at("mc_info.btn_xx"));
    EXPECT_EQ(lastAlert(), "不能卸下装备！背包已满，请先整理或扩容！");
    EXPECT_EQ(record()["zb3"]["wid"], 93);
    EXPECT_EQ(record()["gj"], 120);
    EXPECT_EQ(bag->list().size(), 2u);
    EXPECT_FALSE(Screen::needSave);
    EXPECT_EQ(text(at("txt_gja")), "+30");
    closeAlert();

    bag->gs = 40;
    (*generals->getGenById(1))["zb3"]["gname"] = "林冲";
    // The same tap with room in the bag: 120 - 30 leaves 90, and the slot goes back to the number
    // 0 that stands for empty.
    tap(at("mc_info.btn_xx"));
    EXPECT_EQ(record()["zb3"], 0);
    EXPECT_EQ(record()["gj"], 90);
    EXPECT_EQ(text(at("txt_gja")), "");
    EXPECT_FALSE(shown(at("mc_zb3.icon")));
    EXPECT_TRUE(Screen::needSave);
    // Looked up first as an object, so that the missing name below cannot come from a missing
    // piece.
    ASSERT_TRUE(bag->getDataByGridId(93).is_object());
    EXPECT_FALSE(bag->getDataByGridId(93).contains("gname")) << "a bag piece has no wearer";
    // The strip shows the weapons' last page and chooses the piece there, so the
    // panel offers to put it on again.
    EXPECT_EQ(lastChoice()["wid"], 93);
    EXPECT_TRUE(shown(at("mc_info.btn_zb")));
    EXPECT_FALSE(shown(at("mc_info.btn_xx")));
    EXPECT_FALSE(slotMarked(3));
}

TEST_F(ZhuangBeiScreen, LeavingSavesOnlyWhatChanged) {
    open(Screen::NAME);
    tap(at("btn_fh"));
    EXPECT_EQ(requests(), 0u) << "nothing to save";
    EXPECT_NE(stack().back(), Screen::NAME);

    open(Screen::NAME);
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    tap(at("btn_fh"));
    // One request carries all four slots by wid, as text, with "0" for an empty one. The
    // puttings-on before it were made only in the model.
    expectRequest({"city", "wjzb", {{"gid", "1"}, {"zb1", "0"}, {"zb2", "0"}, {"zb3", "21"}, {"zb4", "0"}}});
    EXPECT_EQ(stack().back(), Screen::NAME) << "waits for the answer";
    reply({{"status", 0}, {"hp", 300}, {"hpmax", 300}});
    EXPECT_FALSE(Screen::needSave);
    EXPECT_NE(stack().back(), Screen::NAME);
}

TEST_F(ZhuangBeiScreen, TheShopOpensOnTheCopperTabAfterTheSave) {
    open(Screen::NAME);
    ASSERT_TRUE(facade().hasProxy(StoreProxy::NAME)) << "registered by the screen";
    tap(at("btn_shop"));
    // With nothing changed there is no save to wait for, so the shop opens within the tap.
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(stack().back(), "StoreMediator");
    EXPECT_EQ(facade().retrieve<StoreProxy>()->cType, 2);

    // Moved off the copper tab, so that the 2 expected at the end can only come from the second
    // press.
    facade().retrieve<StoreProxy>()->cType = 1;
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    ASSERT_EQ(stack().back(), Screen::NAME) << "rebuilt for the same general";
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    tap(at("btn_shop"));
    EXPECT_EQ(task(), "wjzb");
    EXPECT_EQ(stack().back(), Screen::NAME);
    // The shop opens on the answer, not on the tap: until then the equipment screen is still on
    // top.
    reply({{"status", 0}});
    EXPECT_EQ(stack().back(), "StoreMediator");
    EXPECT_EQ(facade().retrieve<StoreProxy>()->cType, 2);
}

TEST_F(ZhuangBeiScreen, AScreenThePickerOpenedSavesEvenUntouched) {
    // The picker has put the bag weapon on already.
    record()["zb3"] = piece(21, 3);
    // needSave outlives the opening, unlike needSelect. The screen therefore sends a change it did
    // not make itself, taking the slots from the record as it finds them.
    Screen::needSave = true;
    Screen::needSelect = 3;
    stage::switchTo(Screen::NAME, stage::ShowLevel::Replace);
    settle();
    tap(at("btn_fh"));
    expectRequest({"city", "wjzb", {{"gid", "1"}, {"zb3", "21"}}});
}

TEST_F(ZhuangBeiScreen, ARefusedSavePutsEverythingBackAndLetsThePlayerGo) {
    // Copies, not references, taken before the opening; the swap changes the record and the bag in
    // place, and the refusal must bring back exactly these.
    const Json before = record();
    const Json bagBefore = bag->list();
    open(Screen::NAME);
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    ASSERT_EQ(record()["zb3"]["wid"], 21);
    tap(at("btn_fh"));
    reply({{"status", 1003}, {"message", "此武将出征中，无法更换装备"}});
    EXPECT_EQ(lastAlert(), "此武将出征中，无法更换装备");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(bag->list(), bagBefore);
    EXPECT_FALSE(Screen::needSave);
    EXPECT_NE(stack().back(), Screen::NAME) << "the screen is left";
    // The way out after the refusal must not send the same save again, which the cleared needSave
    // prevents.
    EXPECT_EQ(requests(), 1u) << "sent once";

    // A bag list the server sends with its refusal stands.
    closeAlert();
    open(Screen::NAME);
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    tap(at("btn_shop"));
    // With a list in the refusal the bag is the server's, here piece 5 alone, and the local copy
    // is not put back over it. The general's record is still restored, and the shop still opens.
    reply({{"status", 1003}, {"message", "不行"}, {"list", Json::array({piece(5, 2)})}});
    EXPECT_EQ(wids(bag->list()), std::vector<std::string>{"5"});
    EXPECT_EQ(record(), before);
    EXPECT_EQ(stack().back(), "StoreMediator");
}

TEST_F(ZhuangBeiScreen, ASwapNeverLosesTheWornPiece) {
    // The bag holds two entries, more than the capacity the server gave it.
    bag->gs = 1;
    const Json before = record();
    const Json bagBefore = bag->list();
    open(Screen::NAME);
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    EXPECT_EQ(lastAlert(), "不能卸下装备！背包已满，请先整理或扩容！");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(bag->list(), bagBefore);
    EXPECT_FALSE(Screen::needSave);
    EXPECT_EQ(text(at("txt_gja")), "+30");
    closeAlert();

    // Full to the capacity: the piece taken out makes the room.
    bag->gs = 2;
    // Now one entry is left against a capacity of 2, and piece 93 takes the free place: the bag is
    // full before and after the swap.
    tap(at("mc_info.btn_zb"));
    EXPECT_EQ(record()["zb3"]["wid"], 21);
    EXPECT_EQ(wids(bag->list()), (std::vector<std::string>{"1", "93"}));
    EXPECT_TRUE(Screen::needSave);
}

TEST_F(ZhuangBeiScreen, ASaveReplyWithoutTheLifeLeavesItAsItWas) {
    // Values of their own for the life and its limit. The reply below has neither hp nor hpmax,
    // and the save must not overwrite these with a default.
    record()["smz"] = 250;
    record()["smsx"] = 300;
    open(Screen::NAME);
    chooseBagWeapon();
    tap(at("mc_info.btn_zb"));
    tap(at("btn_fh"));
    expectRequest({"city", "wjzb", {{"gid", "1"}, {"zb3", "21"}}});
    reply({{"status", 0}});
    EXPECT_EQ(record()["smz"], 250);
    EXPECT_EQ(record()["smsx"], 300);
    EXPECT_NE(stack().back(), Screen::NAME);
}
