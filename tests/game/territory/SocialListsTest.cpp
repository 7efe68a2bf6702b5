// The social lists' neighbour, enemy and territory requests: their fields in
// order, what each status leaves in the model, the notification that always
// follows, and the enemy pages answered from the cache.
#include <functional>

#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "game/territory/TerritorySteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Calls the model's list requests directly, with only the home city opened, and checks what goes
// out and what each answer leaves behind. A test sends a request, answers it with reply and reads
// the result through nowTabList, which picks the neighbours at xIndex 2 and the enemies at 3. The
// territory and the enemies share blackList, so whichever was stored last is what it holds. The
// log in heard shows whether the listeners were told.
class SocialLists : public TerritorySteps {
  protected:
    void SetUp() override {
        TerritorySteps::SetUp();
        openHome();
        social = ModelTable::ensure<FriendAndEnemyListProxy>();
        heard = listen({ReceiveServerEvent::RECEIVE_GET_BLACK_LIST, ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST},
                       "ListLog");
    }
    // The pending request's own fields, in order.
    std::vector<std::string> fields() const {
        // Reads pending() unchecked, so a request has to be waiting; the caller asserts that
        // first. Other query entries are dropped and the kept ones stay in sending order, so one
        // comparison covers both order and values.
        std::vector<std::string> out;
        for (const auto& [key, value] : pending()->query)
            if (key == "tuid" || key == "zl" || key == "page" || key == "type" || key == "sx")
                out.push_back(key + "=" + value);
        return out;
    }
    // Grows through a whole test, so checks compare its counts before and after a call.
    std::shared_ptr<NotificationLog> heard;
};

TEST_F(SocialLists, EachRequestSendsItsFieldsInOrder) {
    struct Case {
        std::function<void(FriendAndEnemyListProxy&)> send;
        std::string task;
        Names fields;
    };
    // Without an owner only zl goes out. 4294967295 is the largest uint32 and has to be sent in
    // full, not as -1. A neighbour request without arguments means type 1 and sx 0.
    const Case cases[] = {
        {[](auto& m) { m.getZhanListS(); }, "getBlacklist", {"zl=1"}},
        {[](auto& m) { m.getZhanListS(600123); }, "getBlacklist", {"tuid=600123", "zl=1"}},
        {[](auto& m) { m.getZhanListS(4294967295); }, "getBlacklist", {"tuid=4294967295", "zl=1"}},
        {[](auto& m) { m.getBlackListS(); }, "getBlacklist", {"page=1"}},
        {[](auto& m) { m.getNeighborListS(); }, "getRandFriend", {"type=1", "sx=0"}},
        {[](auto& m) { m.getNeighborListS(2, 1); }, "getRandFriend", {"type=2", "sx=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task + " " + testing::PrintToString(c.fields));
        c.send(*social);
        ASSERT_TRUE(pending());
        EXPECT_EQ(param("option"), "social");
        EXPECT_EQ(task(), c.task);
        EXPECT_EQ(fields(), c.fields);
        // Finishes the request, so that the next case finds its own one pending.
        reply({{"status", 1109}});
    }
}

TEST_F(SocialLists, WhatEachStatusLeavesInTheModel) {
    // Put into the model before each request; finding it afterwards shows that the reply did not
    // replace the list.
    const Json kept = Json::array({{{"jsid", 1}}});
    // No case expects 6 pages, which leaves the number free as a marker.
    constexpr int kUntouched = 6;
    const Json rows = Json::array({{{"jsid", 600301}, {"mc", "方腊"}, {"vip", "3"}},
                                   {{"jsid", 600302}, {"mc", "王庆"}, {"vip", 1e300}}});
    struct Case {
        const char* what;
        std::function<void(FriendAndEnemyListProxy&)> send;
        Json answer;
        Json list;        // the list the model holds afterwards
        int page, pages;  // the list's, afterwards (a count of kUntouched: not checked)
        std::string alert; // "" none
        std::string notification;
    };
    const std::string black = ReceiveServerEvent::RECEIVE_GET_BLACK_LIST;
    const std::string neighbours = ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST;
    const auto zhan = [](auto& m) { m.getZhanListS(600123); };
    const auto enemies = [](auto& m) { m.getBlackListS(); };
    const auto near = [](auto& m) { m.getNeighborListS(2); };
    // The enemies' rows are rewritten when stored: vip "3" becomes the number 3, 1e300 stays as it
    // is, and ID counts up from 0. Territory and neighbour rows are kept just as they came.
    const Json numbered = Json::array({{{"jsid", 600301}, {"mc", "方腊"}, {"vip", 3}, {"ID", 0}},
                                       {{"jsid", 600302}, {"mc", "王庆"}, {"vip", 1e300}, {"ID", 1}}});
    // Page 5 afterwards means the reply left the number alone, as the territory's does despite its
    // curPage 4. Status 1109 empties the territory list but keeps the enemies', and 1001 empties
    // the neighbours and sets page 1 of 1. A total of 4294967295 is held at the int32 maximum. A
    // refused territory list raises no alert, unlike refused enemies.
    const Case cases[] = {
        {"territory", zhan, {{"status", 0}, {"list", rows}, {"curPage", 4}, {"totalPage", 9}}, rows, 5, kUntouched, "", black},
        {"no territory", zhan, {{"status", 1109}}, Json::array(), 5, kUntouched, "", black},
        {"territory refused", zhan, {{"status", 1005}, {"message", "忙"}}, kept, 5, kUntouched, "", black},
        {"enemies", enemies, {{"status", 0}, {"list", rows}, {"curPage", 2}, {"totalPage", "3"}}, numbered, 2, 3, "",
         black},
        {"no enemies", enemies, {{"status", 1109}, {"message", "无"}}, kept, 5, kUntouched, "", black},
        {"enemies refused", enemies, {{"status", 1005}, {"message", "忙"}}, kept, 5, kUntouched, "忙", black},
        {"neighbours", near, {{"status", 0}, {"list", rows}, {"curPage", -2147483648.0}, {"totalPage", 4294967295.0}},
         rows, -2147483647 - 1, 2147483647, "", neighbours},
        {"neighbours refused", near, {{"status", 1001}, {"message", "暂无"}}, Json::array(), 1, 1, "暂无", neighbours},
        {"neighbours otherwise", near, {{"status", 1005}, {"message", "忙"}}, kept, 5, kUntouched, "忙", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a notification is a neighbour request too, hence the comparison with
        // black.
        const bool isNeighbours = c.notification != black;
        social->xIndex = isNeighbours ? 2 : 3;
        (isNeighbours ? social->neighborList : social->blackList) = kept;
        // A stored page would be answered without a request, and reply would have nothing to
        // answer.
        social->blacklistback.reset();
        // No answer carries page 5, so an unchanged number stands out.
        social->setNowPage(5);
        const size_t alertsBefore = alerts->log.size();
        const size_t heardBefore = heard->count(neighbours) + heard->count(black);
        c.send(*social);
        reply(c.answer);
        EXPECT_EQ(social->nowTabList(), c.list);
        EXPECT_EQ(social->nowPage(), c.page);
        if (c.pages != kUntouched) {
            EXPECT_EQ(social->pageMax(), c.pages);
        }
        // A refusal other than "none" keeps the neighbours and says nothing.
        const size_t heardNow = heard->count(neighbours) + heard->count(black);
        EXPECT_EQ(heardNow, heardBefore + (c.notification.empty() ? 0 : 1));
        if (!c.notification.empty()) EXPECT_EQ(heard->log.back().name, c.notification);
        if (c.alert.empty())
            EXPECT_EQ(alerts->log.size(), alertsBefore);
        else
            EXPECT_EQ(lastAlertMsg(), c.alert);
        while (find("a.alert")) closeAlert();
    }
}

TEST_F(SocialLists, AnEnemyPageSeenIsAnsweredFromTheCacheAtOnce) {
    const Json first = page(players(2), 1, 2);
    social->xIndex = 3;
    social->getBlackListS();
    reply(first);
    // The request takes its page from this number, so it has to be set before the call.
    social->setNowPage(2);
    social->getBlackListS();
    reply(page(players(1), 2, 2));
    ASSERT_EQ(social->blacklistback->size(), 2u);

    const size_t requests = http().requests().size();
    const size_t heardBefore = heard->count(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST);
    social->setNowPage(1);
    social->getBlackListS();
    EXPECT_EQ(http().requests().size(), requests) << "no request";
    // The cached answer still notifies, so a listener redraws just as it does after a server
    // reply.
    EXPECT_EQ(heard->count(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST), heardBefore + 1);
    // Page 1 had two rows and page 2 one, so the size tells which page is held.
    EXPECT_EQ(social->blackList.size(), 2u);
    EXPECT_EQ(social->blackList[1]["ID"], 1);
    EXPECT_EQ(social->nowPage(), 1);

    // Dropped, the cache asks again.
    social->blacklistback.reset();
    social->getBlackListS();
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "1"}}});
}

TEST_F(SocialLists, TheCurrentListAndRowFollowTheIndex) {
    social->neighborList = players(2);
    social->blackList = players(3);
    struct Case {
        int32_t x, y;
        size_t size;
        Json role;
    };
    // yIndex counts from 1: 2 gives element 1, while 0, or 4 among three rows, gives a null Json.
    // With xIndex 4 or the int32 minimum the list is empty. The minimum is written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {2, 2, 2, players(2)[1]}, {3, 3, 3, players(3)[2]}, {3, 4, 3, Json()},
        {3, 0, 3, Json()},        {4, 1, 0, Json()},        {-2147483647 - 1, 1, 0, Json()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        social->xIndex = c.x;
        social->setYIndex(c.y);
        EXPECT_EQ(social->nowTabList().size(), c.size);
        EXPECT_EQ(social->nowRole(), c.role);
    }
    facade().removeProxy(FriendAndEnemyListProxy::NAME);
    // The test still holds the removed model, so it can see the lists emptied and both indexes
    // back at 1.
    EXPECT_TRUE(social->blackList.empty());
    EXPECT_TRUE(social->neighborList.empty());
    EXPECT_EQ(social->xIndex, 1);
    EXPECT_EQ(social->yIndex(), 1);
}

} // namespace
