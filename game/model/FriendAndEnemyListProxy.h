#pragma once
// The social lists' model: the friend, neighbour and enemy lists (the enemy
// list's storage also serves a territory) and the search results, each with its
// own page, page count and selected row, with the friend and enemy page caches;
// and the commands that act on another player directly (friend request and
// removal, gifts, robbing, the gift box), which show their own outcome. Made by
// the first screen that needs it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class FriendAndEnemyListProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "FriendAndEnemyListProxy";
    // The highest VIP level: below it the limits offer the next one.
    static constexpr int kTopVip = 4;
    // The list indexes xIndex takes (4 is reserved and always empty).
    static constexpr int32_t kFriendList = 1;
    static constexpr int32_t kNeighborList = 2;
    static constexpr int32_t kBlackList = 3;
    static constexpr int32_t kResultList = 5;

    FriendAndEnemyListProxy();

    Json friendList = Json::array();
    Json neighborList = Json::array();
    Json blackList = Json::array(); // the enemies, or a territory's slots
    Json resultList =
        Json::array(); // the entries of the search page last received (`jsid`, `mc`, `dj`, `vip`, `sex`)
    int32_t xIndex = kFriendList; // the current list

    // The list xIndex names (an empty one for any other index) and its selected row
    // (null when the row is off the list).
    const Json& nowTabList() const;
    Json nowRole() const;
    // The current list's page and page count (1 for an index without a list; a
    // write there is dropped). The search list's page counts from 0.
    int32_t nowPage() const;
    void setNowPage(int32_t page);
    int32_t pageMax() const;
    void setPageMax(int32_t pageMax);
    // The current list's selected row, from 1; the search list's always reads 1.
    int32_t yIndex() const;
    void setYIndex(int32_t row);
    // A list's page and page count, whichever list is current.
    int32_t pageOf(int32_t list) const;
    int32_t pageMaxOf(int32_t list) const;

    // The friend rows by friend page, as last received; none until the first
    // friend request.
    std::optional<std::map<int32_t, Json>> friendCache;
    // The enemy list's replies by page; none: dropped.
    std::optional<std::map<int32_t, Json>> blacklistback;
    // Sets a member of a friend row of the current page, in the list and in the
    // cached page alike (the ask list clears `is_sy` so).
    void setFriendField(size_t row, const std::string& key, const Json& value);

    // Empties the lists and goes back to the friend list, its first page and row;
    // the other pages, the caches and the search memory stay.
    void resetLists();
    void onRemove() override { resetLists(); }

    // --- The friend, neighbour, enemy and territory lists (FriendAndEnemyListProxyLists.cpp) ---
    // The friends' current page; a page received before is answered from the cache
    // at once. ycfjwj 1 asks for the rows' ask state too.
    void getFriendListS(int32_t ycfjwj = 0);
    // A territory, the player's own for 0: the whole list at once into blackList.
    void getZhanListS(int64_t tuid = 0);
    // The enemy list's current page; a page received before is answered from the
    // cache at once.
    void getBlackListS();
    // The neighbours for the social screen (type 1) or the siege screen (2); sx 1
    // asks for a new set.
    void getNeighborListS(int32_t type = 1, int32_t sx = 0);
    void getFriendListH(const Json& reply);
    void getZhanListH(const Json& reply);
    void getBlackListH(const Json& reply);
    void getNeighborListH(const Json& reply);

    // --- Player search (FriendAndEnemyListProxySearch.cpp) ---
    // kind 0 by name, 1 by id; page counts from 1. An empty text, or the player's
    // own name or id, is refused with an alert and sends nothing.
    void searchFriendS(const std::string& text, int32_t kind = 0, int32_t page = 1);
    void searchFriendH(const Json& reply);
    // The text and kind of the last search sent.
    std::string ssStr;
    int32_t ssType = 0;

    // --- Commands on another player (FriendAndEnemyListProxyActions.cpp) ---
    void addFriendByJsidS(int64_t tuid);
    void delFriendS(int64_t tuid);
    // clid the gift kind (1 to 5); sltype 1 the kind chosen, 2 what a friend asked
    // for by the letter tradeid, xxid (with clid 0, its tab and page). overlay false
    // sends it without the loading overlay.
    // The ids go as the caller holds them (a letter's are texts).
    void giveGift2friendS(const Json& tuid, int32_t clid = 0, int32_t sltype = 1, const Json& tradeid = 0,
                          const Json& xxid = 0, uint32_t xxlx = 0, uint32_t page = 0, bool overlay = true);
    // Asks one friend, or several in one request, for a gift of kind clid.
    void askforGiftS(int32_t clid, int64_t tuid);
    void askforGiftS(int32_t clid, const std::vector<int64_t>& tuids);
    void robS(int64_t tuid);
    void openBoxS(int64_t tuid);

    void addFriendByJsidH(const Json& reply);
    void delFriendH(const Json& reply);
    void giveGift2friendH(const Json& reply);
    void askforGiftH(const Json& reply);
    void robH(const Json& reply);
    void openBoxH(const Json& reply);

  private:
    struct Paging {
        int32_t page = 1;
        int32_t max = 1;
        int32_t row = 1;
    };
    // By list index; 0 and 4 hold no list.
    std::array<Paging, 6> pagings_{};
    Paging* paging(int32_t list);
    const Paging* paging(int32_t list) const;
    Paging& friends() { return pagings_[kFriendList]; }
    // blackList holds a territory's slots, not enemies.
    bool territoryHeld_ = false;

    void registerListHandlers();
    void registerSearchHandlers();
    void registerActionHandlers();
    void send(Json request, const std::string& handler, bool overlay = true);
    // The server's message of a refused reply, when it carries one.
    void showMessage(const Json& reply);
    // The VIP level above the player's, for the limits' offers.
    int32_t nextVip() const;
    int32_t vip() const;
};
