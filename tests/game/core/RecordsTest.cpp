// The core records that start-up registers: the player record's two properties,
// the guide flags, the bag's merge with its kind cache and the generals' roster.
#include "CoreFixture.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"

using rt::Json;

// Checks the records by feeding them the JSON or text that a server reply would carry and reading
// their fields back. make() registers a fresh record and returns the one held by the facade. Order
// matters where records use each other: the roster compares its marks with the player's id, so the
// player record is made and filled first. Two static hooks of UserInfoProxy stand in for actions
// outside the record, and the tests that set them also clear them.
class CoreRecordsTest : public CoreTest {
  protected:
    template <class T> std::shared_ptr<T> make() {
        facade().registerProxy(std::make_shared<T>());
        return facade().retrieve<T>(T::NAME);
    }
};

TEST_F(CoreRecordsTest, PlayerRecordDefaults) {
    auto user = make<UserInfoProxy>();
    EXPECT_EQ(user->zc, 109);
    EXPECT_EQ(user->gk, 1);
    EXPECT_FALSE(user->userid);
    EXPECT_EQ(user->loginKey, "");
    EXPECT_TRUE(user->bxlist.is_array());
    // The field starts as NaN, which is unequal even to itself, so a plain comparison could not
    // check it.
    EXPECT_TRUE(std::isnan(user->tqzzl));
    EXPECT_FALSE(user->vip());
    auto quests = make<RenwuProxy>();
    EXPECT_EQ(quests->mbtx, "YX009");
    EXPECT_EQ(quests->dlqMbId, 0u);
}

TEST_F(CoreRecordsTest, VipRiseAfterTheFirstSettingAsksForGiftBoxes) {
    auto user = make<UserInfoProxy>();
    user->setVipLevel(2); // nothing to ask for yet: no city record
    int asked = 0;
    UserInfoProxy::askVipGiftBoxes = [&] { ++asked; };
    struct Row {
        int32_t level;
        int asked;
    };
    // The first write (the login's) never asks; later only a rise does.
    auto fresh = std::make_shared<UserInfoProxy>();
    // After the first write each level is compared with the stored one: 0 to 2 asks, 2 to 2 and 2
    // to 1 do not, and 1 to 4 asks again, which makes two.
    for (const Row& row : {Row{0, 0}, Row{2, 1}, Row{2, 1}, Row{1, 1}, Row{4, 2}}) {
        fresh->setVipLevel(row.level);
        EXPECT_EQ(asked, row.asked) << row.level;
        EXPECT_EQ(fresh->vipLevel(), row.level);
        EXPECT_EQ(fresh->vip(), row.level != 0);
    }
    // The hook is static and refers to a local of this test, so it has to go before the test
    // returns.
    UserInfoProxy::askVipGiftBoxes = nullptr;
}

TEST_F(CoreRecordsTest, EverySettingOfArmyFoodRestartsTheCount) {
    auto user = make<UserInfoProxy>();
    user->setJunliang(5); // no stage yet
    int cleared = 0;
    UserInfoProxy::clearFoodCount = [&] {
        EXPECT_EQ(user->junliang(), 5u); // cleared before the new value is stored
        ++cleared;
    };
    // The stored value is 5 already, and the hook still runs: the setter must not skip equal
    // values.
    user->setJunliang(5);
    EXPECT_EQ(cleared, 1);
    user->junliang_ = 9; // the direct write leaves the count running
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(user->junliang(), 9u);
    UserInfoProxy::clearFoodCount = nullptr;
}

TEST_F(CoreRecordsTest, GuideFlagsFromTheLoginText) {
    auto status = make<StatusProxy>();
    status->setStatus(5, true);
    status->init(nullptr);
    status->init("");
    // Neither null nor an empty text touches flags that were set before.
    EXPECT_EQ(status->getStatus(5), 1);

    status->init("101");
    EXPECT_EQ(status->getStatus(0), 1);
    EXPECT_EQ(status->getStatus(1), 0);
    EXPECT_EQ(status->getStatus(2), 1);
    // Only positions present in the text are written: 101 covers 0 to 2, so flag 5 keeps its
    // earlier value.
    EXPECT_EQ(status->getStatus(5), 1);

    // A digit is stored as its number, not as a yes or no, and a character that is no digit counts
    // as 0.
    status->init("2x");
    EXPECT_EQ(status->getStatus(0), 2);
    EXPECT_EQ(status->getStatus(1), 0);

    // Forty characters: the zeros fill positions 0 to 34, and the ones from 35 on are not taken
    // over.
    status->init(std::string(35, '0') + "11111");
    for (int i = 0; i < StatusProxy::FLAG_COUNT; ++i)
        EXPECT_EQ(status->getStatus(i), 0) << i;
    EXPECT_EQ(status->getStatus(35), 0);

    // The limit on the login text does not bind setStatus, which accepts an index as high as 1000.
    status->setStatus(1000, true);
    EXPECT_EQ(status->getStatus(1000), 1);
    status->setStatus(1000, false);
    EXPECT_EQ(status->getStatus(1000), 0);
}

TEST_F(CoreRecordsTest, BagMergesWithTheFirstSeenKind) {
    auto bag = make<BackageProxy>();
    EXPECT_EQ(bag->cp, 1);
    bag->setList(Json::parse(R"([
        {"wid": 1, "djid": 7, "num": 2, "mc": "头盔", "iconid": "i7", "lx": 4, "st": 1, "gj": 120, "fy": 0},
        {"wid": 2, "djid": 9, "num": 5, "mc": "卡", "lx": 1, "st": 15}])"));
    // Replaces the whole list but reuses what was learned about each djid from the first one. Item
    // 7 therefore keeps its first name and icon, and item 9 gets the name that is absent here.
    bag->setList(Json::parse(R"([
        {"wid": 3, "djid": 7, "num": 1, "mc": "新名", "iconid": "i8", "lx": 4, "st": 1, "gj": 150, "fy": 35, "qhcs": 2},
        {"wid": 4, "djid": 9, "num": 3, "lx": 1, "st": 15},
        {"wid": 5, "djid": 9, "num": 4, "lx": 1, "st": 15}])"));

    const Json& items = bag->list();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["mc"], "头盔");
    EXPECT_EQ(items[0]["iconid"], "i7");
    EXPECT_EQ(items[0]["gj"], 150);
    // gj was 120 when the kind was first seen, so the new 150 is taken. fy was 0 then and stays 0,
    // although 35 was sent.
    EXPECT_EQ(items[0]["fy"], 0);
    EXPECT_EQ(items[0]["wid"], 3);
    EXPECT_EQ(items[0]["num"], 1);
    EXPECT_EQ(items[0]["qhcs"], 2);
    EXPECT_EQ(items[1]["mc"], "卡");
    // Sums num over the entries with that lx and st: 3 and 4 make 7, and the 5 of the replaced
    // list no longer counts.
    EXPECT_EQ(bag->getNumByType(1, 15), 7);
    EXPECT_EQ(bag->getNumByType(2, 87), 0);

    // Null means no news and keeps the bag, while an empty array really empties it.
    bag->setList(nullptr);
    EXPECT_EQ(bag->list().size(), 3u);
    bag->setList(Json::array());
    EXPECT_TRUE(bag->list().empty());
}

TEST_F(CoreRecordsTest, RosterSortsSplitsAndKeepsRecordObjects) {
    auto user = make<UserInfoProxy>();
    user->playerId = 42;
    auto generals = make<JiangLingProxy>();
    generals->updateGen(Json::parse(R"({"generals": [
        {"gid": 3, "px": 3, "tf": 11, "llcs": 0, "czzt2": 0, "tuid": 0},
        {"gid": 1, "px": 1, "tf": 35, "llcs": 0, "czzt2": 1, "tuid": 42},
        {"gid": 2, "px": 2, "tf": 23, "llcs": 3, "czzt2": "1", "tuid": 9}]})"));

    auto ids = [](const std::vector<JiangLingProxy::General>& list) {
        std::vector<int> out;
        for (const auto& g : list)
            out.push_back((*g)["gid"].get<int>());
        return out;
    };
    // The lists are sorted by px, not by order of arrival, and split by czzt2, which may come as
    // the number 1 or as the text "1".
    EXPECT_EQ(ids(generals->fightGenerals), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(generals->restGenerals), (std::vector<int>{3}));
    EXPECT_EQ(ids(generals->workingGenerals), (std::vector<int>{1, 2, 3}));
    // A mark on the own city without being its garrison general is stale.
    EXPECT_EQ((*generals->getGenById(1))["tuid"], 0);
    EXPECT_EQ((*generals->getGenById(2))["tuid"], 9);

    auto held = generals->getGenById(3);
    (*held)["sfll"] = 1;
    generals->updateGen(
        Json::parse(R"({"generals": [{"gid": 3, "px": 1, "tf": 16, "llcs": 0, "czzt2": 1}]})"));
    // An update writes into the existing object, so holders of the pointer see the new values.
    // Fields that the reply leaves out, such as sfll, survive.
    EXPECT_EQ(generals->getGenById(3), held);
    EXPECT_EQ((*held)["sfll"], 1);
    EXPECT_EQ((*held)["color"], 2);
    EXPECT_EQ(ids(generals->workingGenerals), (std::vector<int>{3}));
    EXPECT_FALSE(generals->getGenById(1));

    // A reply without a generals key changes nothing; one with an empty array clears the roster.
    generals->updateGen(Json::parse(R"({"other": 1})"));
    EXPECT_EQ(generals->workingGenerals.size(), 1u);
    generals->updateGen(Json::parse(R"({"generals": []})"));
    EXPECT_TRUE(generals->workingGenerals.empty());
    EXPECT_TRUE(generals->fightGenerals.empty());
}

TEST_F(CoreRecordsTest, ColourAndStarsFromTalent) {
    struct Row {
        int tf, llcs, color, star;
    };
    // llcs is taken off tf first, then every five points above 11 raise the colour and the
    // remainder gives the star. For 23 with 3: 20 is 9 above 11, which is one full five and 4
    // over, so colour 2 and star 5.
    for (const Row& row : {Row{11, 0, 1, 1}, Row{15, 0, 1, 5}, Row{16, 0, 2, 1}, Row{23, 3, 2, 5},
                           Row{35, 0, 5, 5}, Row{40, 5, 5, 5}}) {
        Json g{{"tf", row.tf}, {"llcs", row.llcs}};
        JiangLingProxy::deriveColorAndStar(g);
        EXPECT_EQ(g["color"], row.color) << row.tf;
        EXPECT_EQ(g["star"], row.star) << row.tf;
    }
}

TEST_F(CoreRecordsTest, OneGeneralMergesIntoItsRecord) {
    make<UserInfoProxy>();
    auto generals = make<JiangLingProxy>();
    generals->updateGen(
        Json::parse(R"({"generals": [{"gid": 5, "px": 1, "tf": 11, "llcs": 0, "czzt2": 0, "jb": 3}]})"));
    auto held = generals->getGenById(5);
    generals->updateOneGen(Json::parse(R"({"gid": 5, "tf": 21, "llcs": 0, "jb": 4})"));
    EXPECT_EQ((*held)["jb"], 4);
    EXPECT_EQ((*held)["color"], 3);
    // An unknown gid is dropped rather than added, so the roster still has one general.
    generals->updateOneGen(Json::parse(R"({"gid": 6, "tf": 21, "llcs": 0})"));
    EXPECT_EQ(generals->workingGenerals.size(), 1u);
}
