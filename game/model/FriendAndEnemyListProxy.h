#pragma once
// The social lists' model: the friend, neighbour and enemy lists and the search
// results, with the current list, row and page; and the commands that act on
// another player directly (friend request and removal, robbing, the gift box),
// which show their own outcome. Made by the first screen that needs it.
#include <cstdint>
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
    Json nowTabList = Json::array();
    int32_t xIndex = 1;  // the current list
    int32_t yIndex = 1;  // its selected row, from 1
    int32_t nowPage = 1; // its page (the friends' after a reset)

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

    void addFriendByJsidH(const Json& reply);
    void delFriendH(const Json& reply);
    void robH(const Json& reply);
    void openBoxH(const Json& reply);

  private:
    void registerSearchHandlers();
    void send(Json request, const std::string& handler);
    // The VIP level above the player's, for the limits' offers.
    int32_t nextVip() const;
    int32_t vip() const;
};
