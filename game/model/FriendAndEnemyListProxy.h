#pragma once
// The social lists' model: the friend, neighbour and enemy lists and the search
// results, with the current list, row and page. Made by the first screen that
// needs it.
#include <cstdint>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class FriendAndEnemyListProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "FriendAndEnemyListProxy";

    FriendAndEnemyListProxy();

    Json friendList = Json::array();
    Json neighborList = Json::array();
    Json blackList = Json::array();
    Json resultList =
        Json::array(); // the entries of the search page last received (`jsid`, `mc`, `dj`, `vip`, `sex`)
    Json nowTabList = Json::array();
    int32_t xIndex = 1; // the current list
    int32_t yIndex = 1; // its selected row, from 1
    int32_t nowPage = 1;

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

  private:
    void registerSearchHandlers();
};
