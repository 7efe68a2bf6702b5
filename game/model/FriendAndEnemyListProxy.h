#pragma once
// The social lists' model: the friend, neighbour and enemy lists and the search
// results, with the current list, row and page. Made by the first screen that
// needs it.
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class FriendAndEnemyListProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "FriendAndEnemyListProxy";

    FriendAndEnemyListProxy() : mvc::Proxy(NAME) {}

    Json friendList = Json::array();
    Json neighborList = Json::array();
    Json blackList = Json::array();
    Json resultList = Json::array();
    Json nowTabList = Json::array();
    int32_t xIndex = 1; // the current list
    int32_t yIndex = 1; // its selected row, from 1
    int32_t nowPage = 1;

    // Empties the lists and goes back to the first list, row and page, so that the
    // social screen starts afresh.
    void resetLists();
    void onRemove() override { resetLists(); }
};
