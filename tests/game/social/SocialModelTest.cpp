// The social lists' model: every command's task and fields, the friend page
// cache, the search's refusals and pages, the reset, the gift box's precedence,
// the VIP limits and what a refused request shows.
#include <functional>

#include "game/social/SocialSteps.h"
#include "model/BackageProxy.h"
#include "model/UserInfoProxy.h"

using rt::Json;
using Names = std::vector<std::string>;
using Model = FriendAndEnemyListProxy;

namespace {

// The tests call the model directly and play the server with reply(). They then look at the lists
// it keeps, the notifications it sends and the alerts it raises.
class SocialModel : public SocialSteps {
  protected:
    void SetUp() override {
        SocialSteps::SetUp();
        openModel();
    }
    // Closes alerts until none is found, so it also suits a case that raised none and one that
    // raised several.
    void clearAlerts() {
        while (find("a.alert")) closeAlert();
    }
};

TEST_F(SocialModel, EachCommandSendsItsTaskAndFieldsInOrder) {
    // The fields are written as name=value in the order sent, so a reordered field fails as well
    // as a wrong one.
    struct Case {
        std::function<void(Model&)> send;
        std::string task;
        Names fields;
    };
    // The optional fields are the point of several rows: ycfjwj goes out for 1 but not for 2, and
    // tuid only when an id is given. The id 4294967295 does not fit a signed 32-bit number and
    // must arrive whole. A space and an ampersand stay as typed, and several ids are joined by
    // commas.
    const Case cases[] = {
        {[](Model& m) { m.getFriendListS(); }, "getfriendlist", {"page=1"}},
        {[](Model& m) { m.getFriendListS(1); }, "getfriendlist", {"page=1", "ycfjwj=1"}},
        {[](Model& m) { m.getFriendListS(2); }, "getfriendlist", {"page=1"}},
        {[](Model& m) { m.getNeighborListS(); }, "getRandFriend", {"type=1", "sx=0"}},
        {[](Model& m) { m.getNeighborListS(1, 1); }, "getRandFriend", {"type=1", "sx=1"}},
        {[](Model& m) { m.getBlackListS(); }, "getBlacklist", {"page=1"}},
        {[](Model& m) { m.getZhanListS(); }, "getBlacklist", {"zl=1"}},
        {[](Model& m) { m.getZhanListS(4294967295); }, "getBlacklist", {"tuid=4294967295", "zl=1"}},
        {[](Model& m) { m.searchFriendS("好汉 一&二"); }, "sslj", {"type=0", "tun=好汉 一&二", "page=1"}},
        {[](Model& m) { m.searchFriendS("600777", 1, 3); }, "sslj", {"type=1", "tun=600777", "page=3"}},
        {[](Model& m) { m.addFriendByJsidS(600777); }, "jhysq", {"tuid=600777"}},
        {[](Model& m) { m.delFriendS(600777); }, "deleteFriends", {"toplayersid=600777", "page=1"}},
        {[](Model& m) { m.giveGift2friendS(600777, 3); },
         "setGift",
         {"clid=3", "sltype=1", "toplayersid=600777", "tradeid=0", "xxid=0", "xxlx=0", "page=0"}},
        {[](Model& m) { m.giveGift2friendS(600777, 0, 2, 9001, 4294967295, 2, 3, false); },
         "setGift",
         {"clid=0", "sltype=2", "toplayersid=600777", "tradeid=9001", "xxid=4294967295", "xxlx=2", "page=3"}},
        {[](Model& m) { m.askforGiftS(2, 600777); }, "sylw", {"clid=2", "tuid=600777"}},
        {[](Model& m) { m.askforGiftS(5, std::vector<int64_t>{600501, 600502, 600503}); },
         "sylw",
         {"clid=5", "tuid=600501,600502,600503"}},
        {[](Model& m) { m.robS(600777); }, "setRobbery", {"toplayersid=600777"}},
        {[](Model& m) { m.openBoxS(600777); }, "openBox", {"toplayersid=600777"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task + " " + testing::PrintToString(c.fields));
        // Without this a cached page would answer the list commands and no request would go out to
        // be checked.
        social->friendCache.reset();
        social->blacklistback.reset();
        c.send(*social);
        // Fatal, since the checks below read the request that is pending.
        ASSERT_TRUE(pending());
        EXPECT_EQ(param("option"), "social");
        EXPECT_EQ(task(), c.task);
        EXPECT_EQ(ownFields(), c.fields);
        // A bare refusal ends the request without bringing rows or page numbers that could alter
        // the next case's fields.
        reply({{"status", 1009}});
        clearAlerts();
    }
}

TEST_F(SocialModel, OnlyTheGiftToAFriendCanGoWithoutTheOverlay) {
    // The log is not cleared between the two gifts, so the silent one has to come first: its last
    // argument switches the overlay off, and leaving that out switches it on.
    auto loading = listen({GameFacade::SHOW_LOADING}, "LoadingLog");
    social->giveGift2friendS(600777, 1, 1, 0, 0, 0, 0, false);
    EXPECT_FALSE(loading->heard(GameFacade::SHOW_LOADING));
    reply({{"status", 0}});
    social->giveGift2friendS(600777, 1);
    EXPECT_TRUE(loading->heard(GameFacade::SHOW_LOADING));
}

TEST_F(SocialModel, AFriendPageSeenIsAnsweredAtOnceWithoutARequest) {
    social->getFriendListS();
    // The vip comes as text on purpose, to show that the model turns it into a number when it
    // takes the page.
    reply(page(rows(6, "友", 600500, {{"vip", "2"}}), 1, 2));
    EXPECT_EQ(social->friendList[0]["vip"], 2) << "vip as a number";
    social->setNowPage(2);
    social->getFriendListS();
    EXPECT_EQ(param("page"), "2");
    reply(page(rows(1, "新"), 2, 2));
    // Each page is stored under its own number, so both are now held. The return to page 1 below
    // depends on that.
    ASSERT_EQ(social->friendCache->size(), 2u);

    // Back on page 1: the handler runs inside the call.
    size_t rowsSeen = 0;
    // Reads the list at the moment the notification is heard. Page 2 with its single row is
    // current before the call, so 6 can only mean that page 1 was already in place.
    socialLog->onHear = [&](const mvc::Notification& n) {
        if (n.getName() == ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST) rowsSeen = social->friendList.size();
    };
    const size_t before = sent();
    social->setNowPage(1);
    social->getFriendListS();
    EXPECT_EQ(rowsSeen, 6u) << "answered before the call returned";
    EXPECT_EQ(sent(), before) << "no request";
    // An answer from the cache brings no page count, so the last one received has to stay.
    EXPECT_EQ(social->pageMax(), 2) << "the page count as last received";

    // A row changed on the page lives in the cache too.
    social->setFriendField(0, "is_sy", 0);
    // Going to page 2 and back replaces the current list, so the changed value can only return
    // from the cached page.
    social->setNowPage(2);
    social->getFriendListS();
    social->setNowPage(1);
    social->getFriendListS();
    EXPECT_EQ(social->friendList[0]["is_sy"], 0);
    EXPECT_EQ(sent(), before);
}

// The request is made for page 3 each time, which separates the page asked for from the page the
// reply names.
TEST_F(SocialModel, WhatEachFriendReplyLeavesAndCaches) {
    const Json kept = rows(2, "旧");
    struct Case {
        const char* what;
        Json answer;
        Json list;         // the friend list afterwards
        int page;          // the friend page afterwards
        bool cached;       // a page stored under it
        std::string alert; // "" none
    };
    // A page is stored under the number in the reply, here 2 and not 3. The number 4294967295 is
    // cut to the largest 32-bit value, 2147483647. Status 1108 counts as an answer: the list is
    // emptied and stored under the page asked for. Other refusals leave the list alone and store
    // nothing.
    const Case cases[] = {
        {"a page", page(rows(3), 2, 4), rows(3), 2, true, ""},
        {"range ends", page(rows(1), 4294967295.0, "-2147483649"), rows(1), 2147483647, true, ""},
        {"no friends", {{"status", 1108}}, Json::array(), 3, true, ""},
        {"refused", {{"status", 1005}, {"message", "忙"}}, kept, 3, false, "忙"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        social->friendList = kept;
        social->friendCache.reset();
        social->setNowPage(3);
        const size_t heard = heardSocial(ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST);
        const size_t alertsBefore = alerts->log.size();
        social->getFriendListS();
        // The cache was dropped above, so its presence here, before the reply, shows that the
        // request itself makes it.
        ASSERT_TRUE(social->friendCache) << "made by the request";
        reply(c.answer);
        EXPECT_EQ(social->friendList, c.list);
        EXPECT_EQ(social->nowPage(), c.page);
        EXPECT_EQ(social->friendCache->count(c.page), c.cached ? 1u : 0u);
        if (c.cached) {
            EXPECT_EQ(social->friendCache->at(c.page), c.list);
        }
        // The notification goes out even for a refusal, when the list is unchanged.
        EXPECT_EQ(heardSocial(ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST), heard + 1);
        if (c.alert.empty())
            EXPECT_EQ(alerts->log.size(), alertsBefore);
        else
            EXPECT_EQ(lastAlertMsg(), c.alert);
        clearAlerts();
    }
    // The empty page cached answers too.
    social->setNowPage(3);
    // A new empty cache makes the next call ask the server; the call after that must find the
    // stored empty page and not take it for a missing one.
    social->friendCache.emplace();
    social->getFriendListS();
    reply({{"status", 1108}});
    const size_t before = sent();
    social->getFriendListS();
    EXPECT_EQ(sent(), before);
    EXPECT_TRUE(social->friendList.empty());
}

TEST_F(SocialModel, TheSearchRefusesEmptyAndOwnTextsWithoutARequest) {
    struct Case {
        std::string text;
        int32_t kind;
        std::string alert; // "" sent
    };
    // Kind 0 searches by name and kind 1 by id, and one's own data is refused only in the matching
    // kind: 500123 is refused as an id but sent as a name, and 宋江 the other way round.
    const Case cases[] = {
        {"", 0, "请输入角色名或ID号！"},
        {"", 1, "请输入角色名或ID号！"},
        {"500123", 1, "不能搜索自己的ID和角色名！"},
        {"宋江", 0, "不能搜索自己的ID和角色名！"},
        {"500123", 0, ""},
        {"宋江", 1, ""},
        {"500124", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.kind));
        const size_t before = sent();
        const size_t alertsBefore = alerts->log.size();
        // A known text from before, so that a refused search can be seen to leave it as it was.
        social->ssStr = "前";
        social->searchFriendS(c.text, c.kind);
        if (c.alert.empty()) {
            EXPECT_EQ(sent(), before + 1);
            EXPECT_EQ(param("tun"), c.text);
            EXPECT_EQ(social->ssStr, c.text);
            EXPECT_EQ(social->ssType, c.kind);
            // Answers the request so that none is pending when the next case starts.
            reply(found(rows(1)));
        } else {
            EXPECT_EQ(sent(), before);
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(alerts->log.size(), alertsBefore + 1);
            EXPECT_EQ(social->ssStr, "前") << "nothing remembered";
        }
        clearAlerts();
    }
}

TEST_F(SocialModel, WhatEachSearchReplyLeaves) {
    const Json kept = rows(2, "旧");
    struct Case {
        const char* what;
        int32_t kind;
        Json answer;
        Json list;
        int page, pages;
        std::string alert; // "" none
        bool heard;
    };
    // The reply counts pages from 1 and the model stores them from 0, so 2 becomes 1. At the
    // lowest 32-bit value the step down must not wrap round, and 1e300 is cut to the highest. An
    // empty list with status 0 replaces the rows and notifies; status 1001 shows the same alert
    // but keeps rows and pages and stays silent.
    const Case cases[] = {
        {"first page", 0, found(rows(6), 1, 2), rows(6), 0, 2, "", true},
        {"second page", 0, found(rows(2), "2", 2), rows(2), 1, 2, "", true},
        {"range end", 0, found(rows(1), -2147483648.0, 1e300), rows(1), -2147483647 - 1, 2147483647, "", true},
        {"empty by name", 0, found(Json::array()), Json::array(), 0, 1, "此角色昵称不存在！", true},
        {"empty by id", 1, found(Json::array()), Json::array(), 0, 1, "此角色ID不存在！", true},
        {"nobody by name", 0, {{"status", 1001}}, kept, 7, 8, "此角色昵称不存在！", false},
        {"nobody by id", 1, {{"status", 1001}}, kept, 7, 8, "此角色ID不存在！", false},
        {"refused", 0, {{"status", 1005}, {"message", "忙"}}, kept, 7, 8, "忙", false},
    };
    // The page and page count read below are those of the current tab, so the search list has to
    // be the current one.
    social->xIndex = Model::kResultList;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        social->resultList = kept;
        // The results of an earlier search: page 8 of 8, stored as 7.
        social->searchFriendS(c.kind == 1 ? "600777" : "林冲", c.kind);
        reply(found(kept, 8, 8));
        // Counted after the earlier search was answered, so its own notification is not included.
        const size_t heard = heardSocial(ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST);
        const size_t alertsBefore = alerts->log.size();
        // Page 2 is asked for, yet the refused cases still expect 7: the page changes with an
        // accepted reply, not with the request.
        social->searchFriendS(c.kind == 1 ? "600777" : "林冲", c.kind, 2);
        reply(c.answer);
        EXPECT_EQ(social->resultList, c.list);
        EXPECT_EQ(social->nowPage(), c.page);
        EXPECT_EQ(social->pageMax(), c.pages);
        EXPECT_EQ(heardSocial(ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST), heard + (c.heard ? 1 : 0));
        if (c.alert.empty())
            EXPECT_EQ(alerts->log.size(), alertsBefore);
        else
            EXPECT_EQ(lastAlertMsg(), c.alert);
        clearAlerts();
    }
}

TEST_F(SocialModel, TheResetKeepsEveryPageButTheFriendsOne) {
    // Each list gets its own page, row or page count first, so that a value reset by mistake or
    // mixed up between tabs shows.
    social->getFriendListS();
    reply(page(rows(6), 2, 3));
    social->xIndex = Model::kBlackList;
    social->setNowPage(3);
    social->getBlackListS();
    reply(page(rows(2, "敌"), 3, 3));
    social->setYIndex(2);
    social->xIndex = Model::kNeighborList;
    social->getNeighborListS();
    reply(page(rows(3, "邻"), 1, 1));
    social->setYIndex(3);
    // The search is sent while the neighbour tab is current; its page and count still go to the
    // search list, as the checks by index show.
    social->searchFriendS("林冲");
    reply(found(rows(6), 2, 4));
    // The search above used the default kind 0, so a 1 that survives the reset is seen to be kept.
    social->ssType = 1;
    social->xIndex = Model::kFriendList;
    social->setYIndex(4);

    social->resetLists();
    EXPECT_EQ(social->xIndex, Model::kFriendList);
    // The friend list goes from page 2 and row 4 back to 1 and 1, while its page count stays.
    EXPECT_EQ(social->nowPage(), 1);
    EXPECT_EQ(social->yIndex(), 1);
    EXPECT_EQ(social->pageMax(), 3) << "the friend page count stays";
    for (const Json* list : {&social->friendList, &social->neighborList, &social->blackList, &social->resultList})
        EXPECT_EQ(*list, Json::array());
    // The lists are emptied but the stored pages are not, so a page seen before can still be
    // answered without a request.
    EXPECT_EQ(social->friendCache->size(), 1u);
    EXPECT_EQ(social->blacklistback->size(), 1u);
    EXPECT_EQ(social->ssStr, "林冲");
    EXPECT_EQ(social->ssType, 1);
    // The reply's page 2 is stored as 1, so this is the kept value and not a reset one.
    EXPECT_EQ(social->pageOf(Model::kResultList), 1);
    EXPECT_EQ(social->pageMaxOf(Model::kResultList), 4);
    social->xIndex = Model::kNeighborList;
    EXPECT_EQ(social->yIndex(), 3);
    social->xIndex = Model::kBlackList;
    EXPECT_EQ(social->nowPage(), 3);
    EXPECT_EQ(social->yIndex(), 2);

    // Dropped, the enemy cache asks for the page kept.
    social->blacklistback.reset();
    // The enemy tab is still current, and with no stored page the request shows which page number
    // the reset left in place.
    social->getBlackListS();
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "3"}}});
}

TEST_F(SocialModel, TheSearchListAndTheReservedIndexKeepNoRow) {
    social->resultList = rows(3);
    social->xIndex = Model::kResultList;
    // The search list ignores the row set and stays at 1. Rows count from 1, so the current role
    // is the element at 0.
    social->setYIndex(3);
    EXPECT_EQ(social->yIndex(), 1);
    EXPECT_EQ(social->nowRole(), rows(3)[0]);
    // Setting a page or row on this index does nothing: both read 1 afterwards and its list is
    // empty.
    social->xIndex = 4;
    social->setNowPage(5);
    social->setYIndex(2);
    EXPECT_EQ(social->nowPage(), 1);
    EXPECT_EQ(social->yIndex(), 1);
    EXPECT_EQ(social->nowTabList(), Json::array());
}

TEST_F(SocialModel, TheBoxGivesCopperBeforeFoodBeforeAnItem) {
    struct Case {
        const char* what;
        Json answer;
        std::string alert; // "" none
        bool bag;          // the bag takes the reply's list
    };
    const Json bagList = Json::array({{{"id", 31}, {"iid", "CL001"}, {"sl", 2}}});
    // The first gain found decides the alert: copper, then food, then the item. The alert names
    // the amount gained, hqtq 300 or hqjl 5, and not tq 9000 or jl 77. A tq of "0" sent as text
    // counts as none. With an empty item name there is no alert at all.
    const Case cases[] = {
        {"copper",
         {{"status", 0}, {"tq", 9000}, {"hqtq", 300}, {"jl", 77}, {"hqjl", 5}, {"mc", "铁矿"}, {"sl", 2}, {"list", bagList}},
         "恭喜您获得300铜钱\n手气不错，明天再来吧！", false},
        {"food",
         {{"status", 0}, {"tq", "0"}, {"jl", 77}, {"hqjl", 5}, {"mc", "铁矿"}, {"sl", 2}, {"list", bagList}},
         "恭喜您获得5军粮\n手气不错，明天再来吧！", false},
        {"item", {{"status", 0}, {"tq", 0}, {"jl", 0}, {"mc", "铁矿"}, {"sl", 2}, {"list", bagList}},
         "恭喜您获得铁矿2个\n手气不错，明天再来吧！", true},
        {"nothing named", {{"status", 0}, {"mc", ""}, {"list", bagList}}, "", false},
    };
    auto bag = facade().retrieve<BackageProxy>();
    ASSERT_TRUE(bag);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same bag list comes in each reply, so starting from an empty bag shows whether the
        // model took it; it does so for the item alone.
        bag->setList(Json::array());
        const size_t opened = heardSocial(ReceiveServerEvent::RECEIVE_OPEN_BOX);
        const size_t alertsBefore = alerts->log.size();
        social->openBoxS(600777);
        reply(c.answer);
        // The notification goes out for each of these replies, with or without an alert.
        EXPECT_EQ(heardSocial(ReceiveServerEvent::RECEIVE_OPEN_BOX), opened + 1);
        EXPECT_EQ(!bag->list().empty(), c.bag);
        if (c.alert.empty())
            EXPECT_EQ(alerts->log.size(), alertsBefore) << "no stale alert";
        else
            EXPECT_EQ(lastAlertMsg(), c.alert);
        clearAlerts();
    }
}

TEST_F(SocialModel, NoEnemiesKeepTheEnemyRowsButNotATerritorysSlots) {
    social->xIndex = Model::kBlackList;
    social->getBlackListS();
    reply(page(rows(2, "敌"), 1, 1));
    // Without this the stored page would answer and there would be no request to reply 1109 to.
    social->blacklistback.reset();
    social->getBlackListS();
    reply({{"status", 1109}});
    EXPECT_EQ(social->blackList.size(), 2u) << "the enemy rows stay";
    // The territory's slots go into the same list as the enemies, so what status 1109 does depends
    // on what filled it last: enemy rows stay, slots are cleared.
    social->getZhanListS();
    reply({{"status", 0}, {"list", Json::array({{{"zt", 1}}, {{"zt", 2}}, {{"zt", 2}}})}});
    social->getBlackListS();
    reply({{"status", 1109}});
    EXPECT_TRUE(social->blackList.empty()) << "slots are no enemies";
}

TEST_F(SocialModel, TheLimitsOfferTheNextVipLevelBelowTheTop) {
    struct Case {
        int32_t vip;
        std::function<void(Model&)> send;
        Json answer;
        std::string alert, tag;
    };
    const auto befriend = [](Model& m) { m.addFriendByJsidS(600777); };
    const auto box = [](Model& m) { m.openBoxS(600777); };
    const Json boxFull{{"status", 1025}, {"xjsx", 3}, {"xjcz", 500}};
    // Below level 4 the alert offers the level after the current one, so 3 gives VIP4 and 0 gives
    // VIP1, and its tag is sjvip. At 4 the offer and the tag are gone. The box takes its 3
    // openings and 500 from the reply. Status 1021 means a full friend list for one command and a
    // full bag for the other.
    const Case cases[] = {
        {3, befriend, {{"status", 1021}}, "您的好友数量已经达到上限，请充值VIP4增加好友上限！", "sjvip"},
        {0, befriend, {{"status", 1021}}, "您的好友数量已经达到上限，请充值VIP1增加好友上限！", "sjvip"},
        {4, befriend, {{"status", 1021}}, "您的好友数量已经达到上限", ""},
        {3, box, boxFull, "您今天开宝箱次数已用完，成为VIP4可再开启3次，您再充值500元宝可成为VIP4", "sjvip"},
        {4, box, boxFull, "您今天开宝箱次数已用完，请明天再来！", ""},
        {3, box, {{"status", 1021}}, "不能开启，背包已满，请先整理或扩容！", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        userInfo()->setVipLevel(c.vip);
        c.send(*social);
        reply(c.answer);
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(lastTag(), c.tag);
        // Nothing clears the log between the cases, so a count of 0 covers the earlier ones too.
        EXPECT_EQ(heardSocial(ReceiveServerEvent::RECEIVE_BE_MY_FRIEND), 0u);
        EXPECT_EQ(heardSocial(ReceiveServerEvent::RECEIVE_OPEN_BOX), 0u);
        clearAlerts();
    }
}

TEST_F(SocialModel, OnlyAcceptedRequestsToastAndNotify) {
    struct Case {
        const char* what;
        std::function<void(Model&)> send;
        Json answer;
        std::string toast, alert, notification; // "" none
    };
    const auto befriend = [](Model& m) { m.addFriendByJsidS(600777); };
    const auto ask = [](Model& m) { m.askforGiftS(1, 600777); };
    const auto rob = [](Model& m) { m.robS(600777); };
    const auto unfriend = [](Model& m) { m.delFriendS(600777); };
    const std::string friendOk = ReceiveServerEvent::RECEIVE_BE_MY_FRIEND;
    const std::string askOk = ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK;
    const std::string robbed = ReceiveServerEvent::RECEIVE_ROB;
    const std::string deleted = ReceiveServerEvent::RECEIVE_DELETE_FRIEND;
    // A robbery reports its gain in an alert, not a toast, and notifies even when it came too
    // late, but not when the bag is full. A refusal without a message shows nothing. Removing a
    // friend sends its own notification only, although the reply carries a list, and status 1108
    // is an ordinary refusal there, not an empty list.
    const Case cases[] = {
        {"friend request", befriend, {{"status", 0}}, "邀请已发出，请等待好友的回应", "", friendOk},
        {"friend request refused", befriend, {{"status", 1005}, {"message", "对方拒绝"}}, "", "对方拒绝", ""},
        {"friend request refused silently", befriend, {{"status", 1006}}, "", "", ""},
        {"gift request", ask, {{"status", 0}}, "已发送索要邀请", "", askOk},
        {"gift request refused", ask, {{"status", 1003}, {"message", "今日已索要"}}, "", "今日已索要", ""},
        {"rob", rob, {{"status", 0}, {"sl", 2}, {"mc", "铁矿"}}, "", "恭喜您打劫到2个铁矿", robbed},
        {"rob too late", rob, {{"status", 1001}}, "", "你下手太慢，已被人捷足先登了", robbed},
        {"rob, bag full", rob, {{"status", 1002}}, "", "不能打劫！背包已满，请先整理或扩容！", ""},
        {"rob refused", rob, {{"status", 1007}, {"message", "保护期"}}, "", "保护期", ""},
        {"rob refused silently", rob, {{"status", 1008}}, "", "", ""},
        {"unfriend", unfriend, {{"status", 0}, {"list", rows(1)}, {"curPage", 1}, {"totalPage", 1}}, "", "", deleted},
        {"unfriend refused", unfriend, {{"status", 1108}, {"message", "不是好友"}}, "", "不是好友", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The logs run on through the table, so each case compares with the counts taken just
        // before its request.
        const size_t toasts = pressed->count(GameFacade::CAOZUO_OK);
        const size_t alertsBefore = alerts->log.size();
        const size_t heard = socialLog->log.size();
        c.send(*social);
        reply(c.answer);
        if (c.toast.empty()) {
            EXPECT_EQ(pressed->count(GameFacade::CAOZUO_OK), toasts);
        } else {
            EXPECT_EQ(lastToast(), c.toast);
        }
        if (c.alert.empty())
            EXPECT_EQ(alerts->log.size(), alertsBefore);
        else
            EXPECT_EQ(lastAlertMsg(), c.alert);
        if (c.notification.empty()) {
            EXPECT_EQ(socialLog->log.size(), heard);
        } else {
            // Exactly one more entry is allowed, which also catches a second notification sent
            // beside the expected one. It is fatal because the next line reads the last entry.
            ASSERT_EQ(socialLog->log.size(), heard + 1);
            EXPECT_EQ(socialLog->log.back().name, c.notification);
        }
        clearAlerts();
    }
    EXPECT_EQ(guide->getStatus(21), 1) << "the friend request's guide flag, whatever the status";
}

TEST_F(SocialModel, EveryGiftReplyGoesToTheScreens) {
    // One accepted and one refused gift. The refusal brings a message, which the model must pass
    // on with the reply and not show itself.
    for (const Json& answer : {Json{{"status", 0}, {"clid", 1}}, Json{{"status", 1004}, {"message", "已送"}}}) {
        social->giveGift2friendS(600777, 1);
        reply(answer);
        // A missing status would read as -1 and fail against both answers.
        EXPECT_EQ(socialLog->last(ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND).value("status", -1),
                  answer["status"]);
    }
    EXPECT_EQ(socialLog->count(ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND), 2u);
    EXPECT_TRUE(alerts->log.empty()) << "the screens judge them";
}

} // namespace
