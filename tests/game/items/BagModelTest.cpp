// The bag model: the merge with the kind cache, the queries the screens count
// with, and the local insert and removal of equipment.
#include "game/core/CoreFixture.h"
#include "model/BackageProxy.h"

using rt::Json;

// Tests the model without a server: lists go straight to setList and are read back. The kind cache
// fills up from call to call, so within a test the order of the setList calls matters.
class BagModelTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        facade().registerProxy(std::make_shared<BackageProxy>());
        bag = facade().retrieve<BackageProxy>();
    }
    static Json item(int wid, int djid, Json extra = Json::object()) {
        Json r{{"wid", wid}, {"djid", djid}, {"num", 1}};
        r.update(extra);
        return r;
    }
    std::vector<int> wids() const {
        std::vector<int> out;
        for (const Json& r : bag->list())
            out.push_back(r["wid"].get<int>());
        return out;
    }
    std::shared_ptr<BackageProxy> bag;
};

TEST_F(BagModelTest, MergeTakesTheFirstSeenKindAndTheReplysOwnValues) {
    // The first record of kind 7 defines the kind: its name and icon, attack as the
    // attribute the kind carries, defence 0.
    bag->setList(
        Json::array({item(1, 7, {{"mc", "铁盔"}, {"iconid", "i7"}, {"gj", 120}, {"fy", 0}, {"qhcs", 0}})}));
    // Kind 7 was cached with gj blanked and fy kept as 0. Blanked fields come from the reply, so
    // gj is 150; kept ones come from the cache, so fy stays 0 in spite of the 35 sent here.
    bag->setList(Json::array(
        {item(2, 7, {{"mc", "新名"}, {"iconid", "i8"}, {"gj", 150}, {"fy", 35}, {"qhcs", 2}, {"num", 3}})}));
    const Json& got = bag->list()[0];
    struct Row {
        const char* key;
        Json want;
    };
    for (const Row& row : {Row{"mc", "铁盔"}, Row{"iconid", "i7"}, Row{"gj", 150}, Row{"fy", 0},
                           Row{"wid", 2}, Row{"num", 3}, Row{"qhcs", 2}, Row{"djid", 7}})
        EXPECT_EQ(got[row.key], row.want) << row.key;
    EXPECT_EQ(bag->yygs(), 1);
    // The cache keeps what is common and blanks what is the entry's own.
    const Json& kind = bag->baseData["7"];
    EXPECT_TRUE(kind["wid"].is_null());
    EXPECT_TRUE(kind["gj"].is_null());
    EXPECT_EQ(kind["fy"], 0);
}

TEST_F(BagModelTest, QueriesCountByTypeKindAndEntry) {
    bag->setList(Json::array({
        item(1, 30, {{"lx", 1}, {"st", 15}, {"num", 2}}),
        item(2, 30, {{"lx", 1}, {"st", 15}, {"num", 5}}),
        item(3, 40, {{"lx", 2}, {"st", 87}}),
        item(4, 50, {{"lx", 4}, {"st", 3}, {"gj", 40}}),
        item(5, 60, {{"lx", 1}, {"st", 119}}),
        item(6, 61, {{"lx", 1}, {"st", 16}}),
    }));
    // The num fields are added up, 2 + 5 over the two entries of kind 30, rather than counting
    // entries.
    EXPECT_EQ(bag->getNumByType(1, 15), 7);
    EXPECT_EQ(bag->getNumByType(2, 88), 0);
    EXPECT_EQ(bag->getNumByDJID(30), 7);
    EXPECT_EQ(bag->getToolsByType(2, 87).size(), 1u);
    EXPECT_EQ(bag->getEquipmentByType(3)[0]["wid"], 4);
    // Entries 5 and 6, with st 119 and 16, belong to this list, while those with st 15 and the
    // same lx do not.
    ASSERT_EQ(bag->getWJKList().size(), 2u);
    EXPECT_EQ(bag->getWJKList()[0]["wid"], 5);
    EXPECT_EQ(bag->getDataByGridId(3)["djid"], 40);
    EXPECT_TRUE(bag->getDataByGridId(99).is_null());
}

TEST_F(BagModelTest, EquipmentPropertyIsTheFirstNonZeroAttribute) {
    // gj is skipped for being 0, and fy wins over tl because the search stops at the first value
    // that is not 0.
    EXPECT_EQ(BackageProxy::getEquipmentProperty({{"gj", 0}, {"fy", 35}, {"tl", 9}}), "防御35");
    EXPECT_EQ(BackageProxy::getEquipmentProperty({{"gj", 120}}), "攻击120");
    EXPECT_EQ(BackageProxy::getEquipmentProperty({{"mj", 7}}), "敏捷7");
    EXPECT_EQ(BackageProxy::getEquipmentProperty({{"gj", 0}, {"fy", 0}}), "");
    EXPECT_EQ(BackageProxy::nameColour(0), 0x000000u);
    EXPECT_EQ(BackageProxy::nameColour(2), 0x65FF00u);
    EXPECT_EQ(BackageProxy::nameColour(5), 0xFF6600u);
    // An index past the known colours falls back to black, the same as 0.
    EXPECT_EQ(BackageProxy::nameColour(9), 0x000000u);
}

TEST_F(BagModelTest, CombineStatusIsTheLeastCountOverTheSetPositions) {
    struct Row {
        std::vector<int> counts; // by position 1..3; 0 leaves the position out
        int sets;
    };
    // Counts 4, 1 and 2 allow one set, as the scarcest position decides. With 4, 0 and 2 there is
    // none: the nine pieces of st 8 added below sit at position 2 of another set and must not fill
    // the gap.
    for (const Row& row : {Row{{4, 0, 2}, 0}, Row{{4, 1, 2}, 1}, Row{{3, 3, 3}, 3}}) {
        Json list = Json::array();
        int wid = 1;
        for (int pos = 1; pos <= 3; ++pos)
            if (int n = row.counts[static_cast<size_t>(pos - 1)])
                list.push_back(
                    item(wid++, 100 + pos, {{"lx", 1}, {"st", 9}, {"spbw", pos}, {"num", n}, {"spsl", 3}}));
        list.push_back(item(wid++, 200, {{"lx", 1}, {"st", 8}, {"spbw", 2}, {"num", 9}})); // another set
        bag->setList(list);
        EXPECT_EQ(bag->getCombineStatus({{"lx", 1}, {"st", 9}, {"spsl", 3}}), row.sets) << row.counts[1];
    }
    // The list still holds three full sets from the last row, so both zeros come from spsl: no
    // positions make no set, and a count far above three leaves positions without a piece.
    EXPECT_EQ(bag->getCombineStatus({{"lx", 1}, {"st", 9}, {"spsl", 0}}), 0);
    EXPECT_EQ(bag->getCombineStatus({{"lx", 1}, {"st", 9}, {"spsl", 2000000000}}), 0);
}

TEST_F(BagModelTest, EquipmentMovesInByKindAndOutFromTheEnd) {
    // Three entries and three inserts fill the six cells, so the fourth insert must fail.
    bag->gs = 6;
    bag->setList(Json::array({item(1, 10), item(2, 20), item(3, 30)}));
    // A new entry is placed by djid: 25 lands in front of 30, and 40 below goes to the end.
    EXPECT_TRUE(bag->modifyAmountById(4, 1, item(4, 25)));
    EXPECT_EQ(wids(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_TRUE(bag->modifyAmountById(5, 1, item(5, 40)));
    EXPECT_EQ(wids(), (std::vector<int>{1, 2, 4, 3, 5}));
    EXPECT_TRUE(bag->modifyAmountById(6, 1, item(6, 20)));
    EXPECT_EQ(wids(), (std::vector<int>{1, 6, 2, 4, 3, 5})) << "in front of the first of its kind";
    // Full: the list holds as many entries as the bag has cells.
    EXPECT_FALSE(bag->modifyAmountById(7, 1, item(7, 50)));
    EXPECT_EQ(bag->yygs(), 6);

    // Out: the later of two entries with one id goes.
    bag->setList(Json::array({item(1, 10), item(2, 20, {{"mc", "a"}}), item(2, 20, {{"mc", "b"}})}));
    // A removal needs no record, just the id and a negative amount. The mc values tell the twins
    // apart: a is left, so the later one went.
    EXPECT_TRUE(bag->modifyAmountById(2, -1));
    ASSERT_EQ(bag->yygs(), 2);
    EXPECT_EQ(bag->list()[1]["mc"], "a");
    EXPECT_FALSE(bag->modifyAmountById(9, -1));

    bag->setList(Json::array());
    EXPECT_TRUE(bag->modifyAmountById(8, 1, item(8, 5)));
    EXPECT_EQ(wids(), (std::vector<int>{8}));
}
