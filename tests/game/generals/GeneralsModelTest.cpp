// The generals model: the roster rebuilt from a reply, the team lists and their
// order, colour and stars, the lookups and the patches other models make.
#include "game/core/CoreFixture.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"

using rt::Json;

// Checks the generals model without a booted game: SetUp registers the four proxies and then
// retrieves those the tests use, and the tests call the model directly with no request or reply.
// Most tests feed updateGen through roster() and read back the lists, which share their records,
// so a change made through one pointer shows in each list. The city proxy is shared state as well:
// the model writes its general count and garrison level and reads its garrison id. The player id
// is 42, so a tuid of 42 marks the player's own city.
class GeneralsModelTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        facade().registerProxy(std::make_shared<UserInfoProxy>());
        facade().registerProxy(std::make_shared<BackageProxy>());
        facade().registerProxy(std::make_shared<CityInfoProxy>());
        facade().registerProxy(std::make_shared<JiangLingProxy>());
        user = facade().retrieve<UserInfoProxy>();
        city = facade().retrieve<CityInfoProxy>();
        model = facade().retrieve<JiangLingProxy>();
        user->playerId = 42;
    }
    // px is separate from gid and may be fractional, so a test can make the sorted order differ
    // from the gids. czzt2 is Json because a number and a string are both accepted for it. Keys in
    // extra overwrite the defaults.
    static Json general(int gid, double px, Json czzt2 = 0, Json extra = Json::object()) {
        Json g{{"gid", gid}, {"px", px}, {"tf", 11}, {"llcs", 0}, {"czzt2", std::move(czzt2)}, {"czzt", 0}};
        g.update(extra);
        return g;
    }
    // A list, so that one general in braces is a list of one under every compiler.
    void roster(std::vector<Json> generals) { model->updateGen({{"generals", Json(std::move(generals))}}); }
    static std::vector<int> ids(const JiangLingProxy::Generals& list) {
        std::vector<int> out;
        for (const auto& g : list)
            out.push_back((*g)["gid"].get<int>());
        return out;
    }
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<JiangLingProxy> model;
};

TEST_F(GeneralsModelTest, UpdateGenSortsSplitsAndCounts) {
    // The entries arrive unsorted. By px they are 10, 20, 40, 30, with 2.5 falling between 2 and
    // 3, and a czzt2 of "1" counts as 1 does.
    roster({general(30, 3), general(10, 1, 1), general(20, 2, "1"), general(40, 2.5)});
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{10, 20}));
    EXPECT_EQ(ids(model->restGenerals), (std::vector<int>{40, 30}));
    EXPECT_EQ(ids(model->workingGenerals), (std::vector<int>{10, 20, 40, 30}));
    EXPECT_EQ(city->jlsl, 4);

    // No `generals`: nothing changes, the count neither.
    city->jlsl = 9;
    // The count was set to 9 by hand, so a recount of the four generals would be noticed. A null
    // list is treated like a missing one.
    model->updateGen({{"status", 0}});
    model->updateGen({{"generals", nullptr}});
    EXPECT_EQ(model->workingGenerals.size(), 4u);
    EXPECT_EQ(city->jlsl, 9);

    // An empty list is a real answer, unlike a missing one, and clears the roster and the count.
    roster({});
    EXPECT_TRUE(model->workingGenerals.empty());
    EXPECT_TRUE(model->fightGenerals.empty());
    EXPECT_TRUE(model->restGenerals.empty());
    EXPECT_EQ(city->jlsl, 0);
}

TEST_F(GeneralsModelTest, ARecordStaysTheSameObjectAndKeepsKeysTheEntryLacks) {
    roster({general(5, 1, 0, {{"jb", 3}})});
    auto held = model->getGenById(5);
    (*held)["sfll"] = 1;
    roster({general(6, 1), general(5, 2, 1, {{"jb", 4}, {"tf", 16}})});
    // Other members such as curCcGen hold pointers to records, so an update must change the
    // existing object. A fresh one would leave those pointers on stale data.
    EXPECT_EQ(model->getGenById(5), held);
    EXPECT_EQ((*held)["jb"], 4);
    EXPECT_EQ((*held)["sfll"], 1);
    // Derived anew from the new tf: 16 starts the second group of five.
    EXPECT_EQ((*held)["color"], 2);
    EXPECT_EQ(model->fightGenerals.front(), held);
    // A general the reply no longer lists leaves the roster.
    roster({general(6, 1)});
    EXPECT_FALSE(model->getGenById(5));
}

TEST_F(GeneralsModelTest, AnOwnCityMarkHoldsOnlyOnTheGarrisonGeneral) {
    city->occupyGId = 2;
    roster({general(1, 1, 0, {{"tuid", 42}}), general(2, 2, 0, {{"tuid", 42}}),
            general(3, 3, 0, {{"tuid", 77}})});
    // The mark 42 says own city, but the garrison is general 2, so general 1's mark is reset to 0.
    // General 3's 77 belongs to another player and stays.
    EXPECT_EQ((*model->getGenById(1))["tuid"], 0);
    EXPECT_EQ((*model->getGenById(2))["tuid"], 42);
    EXPECT_EQ((*model->getGenById(3))["tuid"], 77);

    // The garrison's list: another player's city always counts; an own-city mark
    // only on the garrison general, and a stale one is cleared on the way.
    (*model->getGenById(1))["tuid"] = 42;
    city->occupyGId = 9;
    // With the garrison now 9, the marks of both 1 and 2 are stale. The getter itself clears them,
    // so calling it changes records.
    EXPECT_EQ(ids(model->getOccupyGenList()), (std::vector<int>{3}));
    EXPECT_EQ((*model->getGenById(1))["tuid"], 0);
    EXPECT_EQ((*model->getGenById(2))["tuid"], 0);
}

TEST_F(GeneralsModelTest, ColourAndStarsFromTalentLessSeasonings) {
    struct Row {
        Json tf, llcs;
        bool tavern;
        int color, star;
    };
    // With n as tf less llcs, the colour is (n - 11) / 5 + 1 and the star (n - 11) % 5 + 1: 15
    // gives 1 and 5, 16 gives 2 and 1. The tavern flag ignores llcs, so 23 gives 3 and 3 there. A
    // numeric string is read as a number and null as 0. The last row makes n 4294967295, which
    // needs arithmetic wider than 32 bits.
    for (const Row& row :
         {Row{11, 0, false, 1, 1}, Row{15, 0, false, 1, 5}, Row{16, 0, false, 2, 1}, Row{23, 3, false, 2, 5},
          Row{35, 0, false, 5, 5}, Row{40, 5, false, 5, 5}, Row{23, 3, true, 3, 3},
          Row{"21", nullptr, false, 3, 1}, Row{2147483647, -2147483647 - 1, false, 858993457, 5}}) {
        Json g{{"tf", row.tf}, {"llcs", row.llcs}};
        JiangLingProxy::deriveColorAndStar(g, row.tavern);
        EXPECT_EQ(g["color"], row.color) << row.tf << " " << row.llcs;
        EXPECT_EQ(g["star"], row.star) << row.tf << " " << row.llcs;
    }
}

TEST_F(GeneralsModelTest, PutToEndSwapsAndTheRebuildKeepsRosterOrder) {
    roster({general(1, 1, 1), general(2, 2, 1), general(3, 3), general(4, 4)});
    model->putToEnd(2);
    // A swap with the last general, not a shift, which would give 1, 3, 4, 2.
    EXPECT_EQ(ids(model->workingGenerals), (std::vector<int>{1, 4, 3, 2}));
    (*model->getGenById(2))["czzt2"] = 0;
    // Clearing czzt2 alone moves nobody; this call splits the roster again in its present order,
    // without sorting by px.
    model->updateCzGenerals();
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1}));
    EXPECT_EQ(ids(model->restGenerals), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(ids(model->workingGenerals), (std::vector<int>{1, 4, 3, 2}));
    model->putToEnd(99);
    EXPECT_EQ(ids(model->workingGenerals), (std::vector<int>{1, 4, 3, 2}));

    roster({general(1, 1, 1), general(2, 2, 1), general(3, 3, 1), general(4, 4)});
    // The arguments are gids, not positions. An unknown gid, as in the next call, leaves the team
    // alone.
    model->changeIndex(1, 3);
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{3, 2, 1}));
    model->changeIndex(1, 99);
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(model->teamOrder(), "3,2,1");
}

TEST_F(GeneralsModelTest, LookupsAndListsForThePickers) {
    // The generals differ in czzt, czzt2, scg and the cultivated parts gjp and tlp, so that each
    // picker below leaves out a different set.
    roster({general(1, 1, 1, {{"czzt", 1}}), general(2, 2, 0, {{"czzt", 3}}),
            general(3, 3, 0, {{"czzt", 0}, {"scg", 1}}), general(4, 4, 0, {{"czzt", 5}, {"gjp", 2}}),
            general(5, 5, 0, {{"czzt", 0}, {"tlp", 1}})});
    EXPECT_EQ(model->getGenIndexById(3), 2);
    EXPECT_EQ(model->getGenIndexById(8), -1);
    EXPECT_FALSE(model->getGenById(8));
    EXPECT_EQ(ids(model->getSameNameGens(3)), (std::vector<int>{1, 2, 4, 5}));
    // Generals with czzt 3 and 5 drop out. The next list is narrower and also drops 1, who is in
    // the team, and 3, who has scg 1.
    EXPECT_EQ(ids(model->occupyList()), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(ids(model->occupyZydList()), (std::vector<int>{5}));
    model->curCcGen = model->getGenById(4);
    // General 4 has a part too, but is the current source and so is not offered again; 5 qualifies
    // by its tlp of 1.
    EXPECT_EQ(ids(model->getCcGens()), (std::vector<int>{5}));
    EXPECT_EQ(ids(model->getJcGens()), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(GeneralsModelTest, PatchesFromOtherModels) {
    city->occupyGId = 7;
    roster({general(7, 1, 0, {{"jb", 3}}), general(8, 2)});
    auto seven = model->getGenById(7);

    model->updateOneGen({{"gid", 7}, {"tf", 21}, {"llcs", 0}, {"jb", 4}});
    EXPECT_EQ((*seven)["jb"], 4);
    EXPECT_EQ((*seven)["color"], 3);
    EXPECT_EQ(city->glevel, "4");
    // The garrison's level follows even for a general no longer in the roster.
    roster({general(8, 1)});
    // The patch must not add the general back: the level changes while the roster keeps its one
    // record.
    model->updateOneGen({{"gid", 7}, {"tf", 21}, {"llcs", 0}, {"jb", 5}});
    EXPECT_EQ(city->glevel, "5");
    EXPECT_EQ(model->workingGenerals.size(), 1u);

    model->updateGenProperty(8, "sfll", 1);
    // Keys and values are matched by position: tuid takes 42 and smz takes 300.
    model->updateGenPropertys(8, {"tuid", "smz"}, Json::array({42, 300}));
    model->updateGenProperty(99, "sfll", 1);
    auto eight = model->getGenById(8);
    EXPECT_EQ((*eight)["sfll"], 1);
    EXPECT_EQ((*eight)["tuid"], 42);
    EXPECT_EQ((*eight)["smz"], 300);

    // The entry for 99 matches no record and is skipped without stopping the update.
    model->setGenHpJyInfo({{"ginfo", {{{"gid", 8}, {"smz", 120}}, {{"gid", 99}, {"smz", 1}}}}});
    EXPECT_EQ((*eight)["smz"], 120);
    EXPECT_EQ((*eight)["tuid"], 42) << "an entry without tuid keeps it";

    // The item's st picks the slot, so 3 lands in zb3.
    model->setZbToGen({{"wid", 5}, {"st", 3}, {"gj", 40}}, 8);
    EXPECT_EQ((*eight)["zb3"]["wid"], 5);
}
