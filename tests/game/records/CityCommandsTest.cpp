// What the city record's carried commands keep: the letters' page cache and how
// actions on letters change it, the bulk actions, a letter's battle replay, the
// treasure hunt and the VIP gift boxes.
#include "CarriedFixture.h"

namespace {

// A successful letters page with a single letter, whose id marks the reply it came from: `page(2,
// 3, "a")` is page 2 of 3 holding letter `a`. It carries no tab, so the record has to know the tab
// from its own request.
Json page(int number, int pages, const char* first) {
    return {{"status", 0}, {"page", number}, {"zys", pages}, {"xxlist", {{{"id", first}}}}};
}

} // namespace

// Adds a filled cache and direct looks into `RZList`, which is static and keyed by tab, then by
// page number.
class LetterCache : public CarriedCommands {
  protected:
    // Pages 1 to 3 of tab 1 fetched, page 2 shown.
    void fetchThreePages() {
        // Each page is answered before the next is asked for, leaving letters `p1`, `p2` and `p3`
        // under tab 1.
        for (int n = 1; n <= 3; ++n) {
            city->getDailyList(1, n);
            reply(page(n, 3, ("p" + std::to_string(n)).c_str()));
        }
        // Already cached, so it sends nothing and needs no reply. It makes 2 the page shown, with
        // one page before it and one after.
        city->getDailyList(1, 2);
    }
    // `at` throws for a tab or page that isn't there, where `[]` would add an empty one and spoil
    // later checks.
    const Json& cached(uint32_t tab, uint32_t number) { return CityInfoProxy::RZList.at(tab).at(number); }
    // False for an unknown tab as well as an unknown page, and asking adds neither.
    bool isCached(uint32_t tab, uint32_t number) {
        auto t = CityInfoProxy::RZList.find(tab);
        return t != CityInfoProxy::RZList.end() && t->second.count(number) != 0;
    }
};

// The second call tells the screens again without a request, so a screen needs no special case for
// cached pages.
TEST_F(LetterCache, APageFetchedOnceIsAnsweredFromTheCache) {
    hear({ReceiveServerEvent::RECEIVE_DAILY_LIST});
    city->getDailyList(1, 2);
    reply(page(2, 3, "a"));
    const size_t sent = http().requests().size();
    city->getDailyList(1, 2);
    EXPECT_EQ(http().requests().size(), sent);
    const auto told = bodies(ReceiveServerEvent::RECEIVE_DAILY_LIST);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1]["xxlist"][0]["id"], "a");

    // A refused page is told but not kept.
    city->getDailyList(2, 1);
    reply({{"status", 1001}});
    EXPECT_FALSE(isCached(2, 1));
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_DAILY_LIST).size(), 3u);
}

// The return to tab 0 is answered from the cache, so the reply that follows still belongs to tab
// 1, page 2. Filing it under the tab now shown would overwrite `tab0`.
TEST_F(LetterCache, ALateReplyIsFiledUnderItsOwnTabAndPage) {
    city->getDailyList(0, 1);
    reply(page(1, 1, "tab0"));
    city->getDailyList(1, 2);
    // Before the reply the player goes back to a cached page of another tab.
    city->getDailyList(0, 1);
    reply(page(2, 2, "tab1"));
    EXPECT_EQ(cached(1, 2)["xxlist"][0]["id"], "tab1");
    EXPECT_EQ(cached(0, 1)["xxlist"][0]["id"], "tab0");
}

// One running sequence: each step starts from the cache the step before left, so the order
// matters.
TEST_F(LetterCache, ActionsOnALetterKeepThePagesBefore) {
    hear({ReceiveServerEvent::DEL_LETTERS, ReceiveServerEvent::AGREE_GIF});
    fetchThreePages();

    // Letter 31 is in none of the cached pages: the change comes from the reply, which replaces
    // page 2 and lowers the page count from 3 to 2.
    city->deleteLetters(31, 1, 2);
    reply(page(2, 2, "new2"));
    EXPECT_EQ(cached(1, 1)["zys"], 2) << "the page before takes the new page count";
    EXPECT_EQ(cached(1, 1)["xxlist"][0]["id"], "p1");
    EXPECT_EQ(cached(1, 2)["xxlist"][0]["id"], "new2");
    EXPECT_FALSE(isCached(1, 3)) << "the pages after are dropped";
    EXPECT_EQ(bodies(ReceiveServerEvent::DEL_LETTERS).size(), 1u);

    // A reply without letters keeps the page shown.
    city->agreeGift(32, 1, 2);
    reply({{"status", 0}, {"zys", 2}});
    EXPECT_EQ(cached(1, 2)["xxlist"][0]["id"], "new2");
    EXPECT_EQ(bodies(ReceiveServerEvent::AGREE_GIF).size(), 1u);

    // A refused deletion changes nothing and tells nothing.
    city->deleteLetters(33, 1, 2);
    // The empty list would blank page 2 if it were read before the status.
    reply({{"status", 1002}, {"xxlist", Json::array()}});
    EXPECT_EQ(cached(1, 2)["xxlist"][0]["id"], "new2");
    EXPECT_EQ(bodies(ReceiveServerEvent::DEL_LETTERS).size(), 1u);

    // After the letters screen emptied the cache, a reply keeps nothing.
    city->agreeGift(34, 1, 2);
    // Emptied between request and reply; not even an empty entry for the tab may come back.
    CityInfoProxy::RZList.clear();
    reply(page(2, 2, "late"));
    EXPECT_TRUE(CityInfoProxy::RZList.empty());
}

// `takeGift` and `lqxtriwp` tell the same `TAKE_GIF` but treat `vip` differently: the first leaves
// the level at 1, the second raises it to 2.
TEST_F(LetterCache, ClaimsFillTheRecords) {
    hear({ReceiveServerEvent::TAKE_GIF});
    user->setVipLevel(1);
    fetchThreePages();
    city->takeGift(31, 1, 2, 1);
    reply({{"status", 0}, {"jl", 60}, {"list", {{{"djid", 31}}}}, {"vip", 2}, {"czyb", 10}});
    EXPECT_EQ(user->junliang(), 60u);
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(user->vipLevel(), 1) << "a gift's VIP points are the screen's to show";
    EXPECT_FALSE(isCached(1, 3));

    city->lqxtriwp(32, 1, 2);
    // The refusal's message becomes a notice, and the `TAKE_GIF` count stays at 1.
    reply({{"status", 1001}, {"message", "物品已过期"}});
    EXPECT_EQ(notices(), std::vector<std::string>{"物品已过期"});
    EXPECT_EQ(bodies(ReceiveServerEvent::TAKE_GIF).size(), 1u);

    city->lqxtriwp(33, 1, 2);
    reply({{"status", 0}, {"vip", 2}});
    EXPECT_EQ(user->vipLevel(), 2);
    EXPECT_EQ(bodies(ReceiveServerEvent::TAKE_GIF).size(), 2u);
    EXPECT_EQ(task(), "hqmrjllb") << "the rise asks for the gift boxes";
}

// Which statuses empty the tab depends on the command: 1001 does for claiming, 1002 does not, and
// 1003 does for refusing.
TEST_F(LetterCache, BulkActionsEmptyTheTabShown) {
    hear({ReceiveServerEvent::ALL_LQLW, ReceiveServerEvent::ALL_JJ});
    fetchThreePages();
    city->takeAllLQLW();
    reply({{"status", 1001}, {"list", {{{"djid", 31}}}}});
    // The tab's own entry stays, with its pages gone; `at` would throw if it had been removed.
    EXPECT_TRUE(CityInfoProxy::RZList.at(1).empty());
    EXPECT_EQ(bag->list().size(), 1u);
    ASSERT_EQ(bodies(ReceiveServerEvent::ALL_LQLW).size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::ALL_LQLW)[0].value("status", 0), 1001) << "the whole reply goes on";

    // The emptied tab sends these requests again, giving the next refusal something to keep.
    fetchThreePages();
    city->takeAllLQLW();
    reply({{"status", 1002}});
    EXPECT_TRUE(isCached(1, 2)) << "other refusals keep the cache";

    city->refuseAll(3);
    reply({{"status", 1003}, {"message", "没有可拒绝的请求"}});
    EXPECT_TRUE(CityInfoProxy::RZList.at(1).empty());
    ASSERT_EQ(bodies(ReceiveServerEvent::ALL_JJ).size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::ALL_JJ)[0].value("message", ""), "没有可拒绝的请求");
    EXPECT_EQ(bodies(ReceiveServerEvent::ALL_JJ)[0].value("status", 0), 1003);
}

// Three outcomes of one command: 68 shows nothing, 1001 gives its own notice, 0 starts the replay.
TEST_F(CarriedCommands, LetterBattleReplayByStatus) {
    hear({ReceiveServerEvent::GUAN_ZHAN, GameFacade::YP_BZ});
    struct Row {
        int status;
        std::vector<std::string> notices;
        size_t replays;
    };
    // The connection's prompts are off: a shared status shows nothing at all.
    for (const Row& row : {Row{68, {}, 0}, Row{1001, {"战斗数据已过期!"}, 0}, Row{0, {}, 1}}) {
        SCOPED_TRACE(row.status);
        heard->log.clear();
        city->guanzhanFight(31);
        // The battle data comes with each status, so the status alone must decide whether a replay
        // starts.
        reply({{"status", row.status}, {"request", {{"zdsj", 1}}}});
        EXPECT_EQ(notices(), row.notices);
        EXPECT_EQ(bodies(ReceiveServerEvent::GUAN_ZHAN).size(), row.replays);
        EXPECT_TRUE(bodies(GameFacade::YP_BZ).empty());
        // The braces make a list of one body, 2, so a second overlay would fail.
        EXPECT_EQ(bodies(GameFacade::SHOW_LOADING), std::vector<Json>{2});
    }
}

TEST_F(CarriedCommands, TreasureHunt) {
    hear({ReceiveServerEvent::RECEIVE_TANBAO_XINXI, ReceiveServerEvent::RECEIVE_JIANHAOJS,
          ReceiveServerEvent::RECEIVE_TANBAO});
    city->tbxx();
    // The 9 must not reach `kgcs`, though the reply is still told.
    reply({{"status", 1001}, {"gczs", 9}});
    EXPECT_FALSE(city->inTanbao);
    EXPECT_EQ(user->kgcs, 0);
    city->tbxx();
    reply({{"status", 0}, {"gczs", 3}, {"gk", 2}});
    EXPECT_TRUE(city->inTanbao);
    EXPECT_EQ(user->kgcs, 3);
    EXPECT_EQ(user->gk, 2);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_TANBAO_XINXI).size(), 2u);

    city->tb();
    reply({{"status", 0}, {"jg", 2}, {"cs", 4}, {"kgcs", 2}, {"list", {{{"djid", 31}}}}});
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_TANBAO)[0]["jg"], 2);
    city->jhjs();
    reply({{"status", 1002}, {"list", Json::array()}});
    EXPECT_EQ(bag->list().size(), 1u) << "a refusal leaves the bag";
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_JIANHAOJS)[0]["status"], 1002);
    // Pins the length, order and values of the static table.
    EXPECT_EQ(CityInfoProxy::tbjgsArr, (std::vector<int32_t>{1, 2, 5, 10, 15, 25}));
}

// Here refusals reach the screens under the same names as successes.
TEST_F(CarriedCommands, BoardAndDeclarationPassEveryStatusOn) {
    hear({ReceiveServerEvent::RECEIVE_MESSAGE_LIST, ReceiveServerEvent::RECEIVE_PINGBI_QUXIAO,
          ReceiveServerEvent::RECEIVE_SET_XY});
    city->getMsgList(88, 1);
    reply({{"status", 1001}, {"ly", Json::array()}});
    city->cancelPBWJ(1);
    reply({{"status", 0}});
    city->setXY(Json{{"mid", 1}, {"jsid", 88}});
    reply({{"status", 1003}});
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_MESSAGE_LIST)[0]["status"], 1001);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_PINGBI_QUXIAO).size(), 1u);
    ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_SET_XY).size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_SET_XY)[0]["status"], 1003)
        << "the reply goes with it: the declaration shows a refusal's message";
}

// The request follows a change of level: 2 to 3 and 3 to 4 each send one, while setting 3 again
// sends none, even though the request before was refused.
TEST_F(CarriedCommands, VipRiseAsksForTheGiftBoxesOnce) {
    user->setVipLevel(2); // the login's
    const size_t before = http().requests().size();
    user->setVipLevel(3);
    ASSERT_EQ(http().requests().size(), before + 1);
    EXPECT_EQ(task(), "hqmrjllb");
    reply({{"status", 1001}, {"bxlist", {{{"bh", 9}}}}});
    EXPECT_TRUE(user->bxlist.empty()) << "a refusal keeps the boxes";
    user->setVipLevel(3);
    EXPECT_EQ(http().requests().size(), before + 1);
    user->setVipLevel(4);
    reply({{"status", 0}, {"bxlist", {{{"bh", 1}}, {{"bh", 4}}}}});
    EXPECT_EQ(user->bxlist.size(), 2u);
}
