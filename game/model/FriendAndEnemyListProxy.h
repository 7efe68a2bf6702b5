#pragma once
// The social lists' model. So far only the player search is here (the recharge's
// recipient search uses it); the friend, neighbour and enemy lists and the commands
// on other players come with the social screens.
#include <cstdint>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class FriendAndEnemyListProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "FriendAndEnemyListProxy";

    FriendAndEnemyListProxy();

    // --- Player search (FriendAndEnemyListProxySearch.cpp) ---
    // kind 0 by name, 1 by id; page counts from 1. An empty text, or the player's
    // own name or id, is refused with an alert and sends nothing.
    void searchFriendS(const std::string& text, int32_t kind = 0, int32_t page = 1);
    void searchFriendH(const Json& reply);
    // The entries of the search page last received (`jsid`, `mc`, `dj`, `vip`, `sex`).
    Json resultList = Json::array();
    int32_t searchPage = 0;    // the page of resultList, from 0
    int32_t searchPageMax = 1; // the search's page count
    // The text and kind of the last search sent.
    std::string ssStr;
    int32_t ssType = 0;

  private:
    void registerSearchHandlers();
};
