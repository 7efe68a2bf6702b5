// The friends asked for a missing material: the page drawn with its ask flags,
// which rows may be asked, a single ask and the ask of the whole page with what
// they clear (in the cached page too), refusals, paging and closing.
#include "game/gifts/GiftSteps.h"

using rt::Json;

namespace {

// Each test goes through openAsk, which taps the ask button of building 4's upgrade and answers
// the first getfriendlist request. From there a tap either leaves a request that the test answers
// with reply, or must send nothing. rows() turns the six slots into strings, so one comparison
// covers names, levels, badges and ask flags of the whole page.
class AskforGiftList : public GiftSteps {};

TEST_F(AskforGiftList, OpensOnTheFirstFriendPageWithItsAskFlags) {
    Json list = friends({1, 2, 0, 1});
    // The badge frame is vip plus one, held within 1 to 11: the default 1 gives V2, the text "3"
    // is read as a number and gives V4, the largest int stays at V11 and the smallest at V1.
    list[1]["vip"] = "3";
    list[2]["vip"] = 2147483647;
    list[3]["vip"] = -2147483648.0;
    openAsk(page(list, 1, 2));
    EXPECT_EQ(askList()->clid(), 2) << "the tavern's stone";
    EXPECT_FALSE(find("p.UpgradeMediator"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"友1 20 V2 +", "友2 20 V4 new", "友3 20 V11", "友4 20 V1 +", "-", "-"}));
    // rowText gives only "-" for an empty slot, so its badge frame has to be read separately.
    EXPECT_EQ(frameOf(ask("vipTxt4")), 1);
    EXPECT_TRUE(shown(ask("funBtn")));
    EXPECT_EQ(textOf(ask("pageTxt")), "1/2");
    EXPECT_FALSE(shown(ask("prevBtn")));
    EXPECT_TRUE(shown(ask("nextBtn")));
    EXPECT_TRUE(tappable(ask("bar0"))) << "the row takes the tap over its ask button";
}

TEST_F(AskforGiftList, APageWithoutAnAskableFriendHasNoWholePageAsk) {
    // Only a flag of 1 brings up the whole-page button. Friends flagged 2 are not enough, although
    // a whole-page ask does include them.
    openAsk(page(friends({0, 2, 2, 0}), 1, 1));
    EXPECT_FALSE(shown(ask("funBtn")));
    EXPECT_EQ(textOf(ask("pageTxt")), "1/1");
    EXPECT_FALSE(shown(ask("nextBtn")));
}

TEST_F(AskforGiftList, OnlyAnAskableRowAsksAndOthersDoNothing) {
    openAsk(page(friends({0, 2, 1}), 1, 1));
    const size_t sent = http().requests().size();
    // Row 0 has flag 0, row 1 has flag 2, and rows 3 and 5 are empty. The press is still reported
    // for each, but the request count must not move.
    for (int k : {0, 1, 3, 5}) {
        SCOPED_TRACE(k);
        tap(ask("bar" + std::to_string(k)));
        EXPECT_EQ(presses.back(), "bar" + std::to_string(k));
        EXPECT_EQ(http().requests().size(), sent);
    }
    tap(ask("bar2"));
    expectRequest({.option = "social", .task = "sylw", .fields = {{"clid", "2"}, {"tuid", "600203"}}});
    // yIndex counts rows from 1, so bar2 leaves 3.
    EXPECT_EQ(social->yIndex(), 3);
}

TEST_F(AskforGiftList, ASingleAskClearsOnlyItsRowAndTheCachedPageKeepsIt) {
    openAsk(page(friends({1, 1, 1, 2}), 1, 2));
    tap(ask("bar2"));
    ASSERT_EQ(param("tuid"), "600203");
    EXPECT_FALSE(tappable(ask("bar1"))) << "the loading overlay holds the rows until the reply";
    reply({{"status", 0}});
    EXPECT_EQ(rows(), (std::vector<std::string>{"友1 20 V2 +", "友2 20 V2 +", "友3 20 V2", "友4 20 V2 new", "-", "-"}));
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("已发送索要邀请"));
    EXPECT_TRUE(askList()) << "the list stays";

    tap(ask("nextBtn"));
    expectRequest({.option = "social", .task = "getfriendlist", .fields = {{"page", "2"}, {"ycfjwj", "1"}}});
    // The names follow the ids: 600207 less 600200 gives 友7.
    reply(page(friends({1}, 600207), 2, 2));
    EXPECT_EQ(rows(), (std::vector<std::string>{"友7 20 V2 +", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(shown(ask("prevBtn")));
    // Counted after page 2 has been fetched, so going back must add nothing to it.
    const size_t asked = requestsOf("getfriendlist");
    tap(ask("prevBtn"));
    EXPECT_EQ(requestsOf("getfriendlist"), asked) << "a page seen before comes from the cache";
    // 友3 still lacks its "+", which shows that the ask was cleared in the cached page and not just
    // on the drawn row.
    EXPECT_EQ(rows(), (std::vector<std::string>{"友1 20 V2 +", "友2 20 V2 +", "友3 20 V2", "友4 20 V2 new", "-", "-"}));
    EXPECT_EQ(textOf(ask("pageTxt")), "1/2");
}

TEST_F(AskforGiftList, TheWholePageAskNamesTheAskableAndNewFriendsAndClearsEveryRow) {
    Json list = friends({1, 0, 2, 1});
    // An entry that is no object must be passed over: it fills no row and adds no id to the
    // request below.
    list.push_back(7);
    openAsk(page(list, 1, 1));
    tap(ask("funBtn"));
    EXPECT_EQ(presses.back(), "funBtn");
    // Flags 1, 0, 2, 1 give the first, third and fourth ids; the friend flagged 0 is left out.
    expectRequest({.option = "social", .task = "sylw", .fields = {{"clid", "2"}, {"tuid", "600201,600203,600204"}}});
    EXPECT_EQ(requestsOf("sylw"), 1u);
    reply({{"status", 0}});
    EXPECT_EQ(rows(), (std::vector<std::string>{"友1 20 V2", "友2 20 V2", "友3 20 V2", "友4 20 V2", "-", "-"}));
    EXPECT_FALSE(shown(ask("funBtn")));
}

TEST_F(AskforGiftList, ARefusedAskLeavesTheRows) {
    openAsk(page(friends({1, 2}), 1, 1));
    // A refusal changes nothing, so both controls can be tried in turn on the same opened page.
    for (const char* control : {"bar0", "funBtn"}) {
        SCOPED_TRACE(control);
        tap(ask(control));
        ASSERT_EQ(task(), "sylw");
        reply({{"status", 1004}, {"message", "对方今日已被索要"}});
        EXPECT_EQ(lastAlertMsg(), "对方今日已被索要");
        EXPECT_EQ(rows(), (std::vector<std::string>{"友1 20 V2 +", "友2 20 V2 new", "-", "-", "-", "-"}));
        EXPECT_TRUE(shown(ask("funBtn")));
        // The alert has to go before the loop taps the next control.
        closeAlert();
    }
}

TEST_F(AskforGiftList, ClosingEmptiesTheFriendsAndTheCacheAndResetsTheModel) {
    openAsk(page(friends({1}), 1, 3));
    tap(ask("nextBtn"));
    reply(page(friends({1, 1}, 600207), 2, 3));
    // The page is already 2; moving the row index off 1 as well lets the checks below see both
    // being reset.
    social->setYIndex(2);
    tap(ask("closeBtn"));
    EXPECT_EQ(presses.back(), "closeBtn");
    EXPECT_FALSE(askList());
    EXPECT_FALSE(find(ask("bar0")));
    EXPECT_TRUE(social->friendList.empty());
    EXPECT_EQ(social->nowPage(), 1);
    EXPECT_EQ(social->yIndex(), 1);
    // The cache object itself stays and is only emptied.
    ASSERT_TRUE(social->friendCache);
    EXPECT_TRUE(social->friendCache->empty());
}

} // namespace
