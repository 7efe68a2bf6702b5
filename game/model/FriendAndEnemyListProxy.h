#pragma once
// The social lists' model: the friend, neighbour and enemy lists and the search
// results, with the current list, row and page; and the commands that act on
// another player directly (friend request and removal, robbing, the gift box),
// which show their own outcome. Made by the first screen that needs it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class FriendAndEnemyListProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "FriendAndEnemyListProxy";
    // The highest VIP level: below it the limits offer the next one.
    static constexpr int kTopVip = 4;

    FriendAndEnemyListProxy();

    Json friendList = Json::array();
    Json neighborList = Json::array();
    Json blackList = Json::array();
    Json resultList =
        Json::array(); // the entries of the search page last received (`jsid`, `mc`, `dj`, `vip`, `sex`)
    int32_t xIndex = 1;  // the current list: 1 friends, 2 neighbours, 3 enemies or a territory
    int32_t yIndex = 1;  // its selected row, from 1
    int32_t nowPage = 1; // the friends' page

    // The list xIndex names (an empty one for any other index) and its selected row
    // (null when yIndex is off the list).
    const Json& nowTabList() const;
    Json nowRole() const;
    // The current list's page and page count, from 1 (the friends' page count is
    // not kept: 1).
    int32_t page() const;
    void setPage(int32_t page);
    int32_t pageMax() const;

    // --- The neighbour, enemy and territory lists (FriendAndEnemyListProxyLists.cpp) ---
    // A territory, the player's own for 0: the whole list at once into blackList.
    void getZhanListS(int64_t tuid = 0);
    // The enemy list's current page; a page received before is answered from the
    // cache at once.
    void getBlackListS();
    // The neighbours for the social screen (type 1) or the siege screen (2); sx 1
    // asks for a new set.
    void getNeighborListS(int32_t type = 1, int32_t sx = 0);
    void getZhanListH(const Json& reply);
    void getBlackListH(const Json& reply);
    void getNeighborListH(const Json& reply);
    // The enemy list's replies by page; none: dropped.
    std::optional<std::map<int32_t, Json>> blacklistback;

    // Empties the lists and goes back to the first list, row and page, so that the
    // social screen starts afresh.
    void resetLists();
    void onRemove() override { resetLists(); }

    // --- Player search (FriendAndEnemyListProxySearch.cpp) ---
    // kind 0 by name, 1 by id; page counts from 1. An empty text, or the player's
    // own name or id, is refused with an alert and sends nothing.
    void searchFriendS(const std::string& text, int32_t kind = 0, int32_t page = 1);
    void searchFriendH(const Json& reply);
    int32_t searchPage = 0;    // the page of resultList, from 0
    int32_t searchPageMax = 1; // the search's page count
    // The text and kind of the last search sent.
    std::string ssStr;
    int32_t ssType = 0;

    // Commands on another player, by id.
    void addFriendByJsidS(int64_t tuid);
    void delFriendS(int64_t tuid);
    void robS(int64_t tuid);
    void openBoxS(int64_t tuid);
    // A gift to a friend: the kind chosen (sltype 1), or what a letter asked for
    // (sltype 2, clid 0, with the letter's trade, id, tab and page).
    void giveGift2friendS(const Json& tuid, int32_t clid = 0, int32_t sltype = 1, const Json& tradeid = 0,
                          const Json& xxid = 0, uint32_t xxlx = 0, uint32_t page = 0);

    void addFriendByJsidH(const Json& reply);
    void delFriendH(const Json& reply);
    void robH(const Json& reply);
    void openBoxH(const Json& reply);
    void giveGift2friendH(const Json& reply);

  private:
    struct Paging {
        int32_t page = 1;
        int32_t max = 1;
    };
    Paging neighborPages_;
    Paging blackPages_;
    Paging* currentPaging();
    const Paging* currentPaging() const;

    void registerSearchHandlers();
    void registerListHandlers();
    void send(Json request, const std::string& handler);
    // The VIP level above the player's, for the limits' offers.
    int32_t nextVip() const;
    int32_t vip() const;
};
