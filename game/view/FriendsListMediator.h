#pragma once
// The social screen: the friend, neighbour and enemy lists on three tabs, six rows
// a page, a fresh set of neighbours on request and a player search by name or id
// from the neighbours tab; a row visits that player's city. The lists and pages
// live in the social lists' model; the statics keep the tab to open and what
// still has to be fetched in this opening.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class FriendAndEnemyListProxy;

class FriendsListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "FriendsListMediator";
    static constexpr int32_t ROWS = 6;
    // The widest search text (characters above code 255 count 2).
    static constexpr int SEARCH_WIDTH = 24;

    // The tab to open: 0 friends, 1 neighbours, 2 enemies.
    static inline int32_t defTab = 1;
    // That tab's list has not come yet in this opening: showing it asks.
    static inline bool firstFriend = true;
    static inline bool firstNeighbor = true;
    static inline bool firstBlack = true;

    explicit FriendsListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // Redraws the current tab from the model.
    void refreshView();
    int32_t tab() const { return tab_; }

  private:
    void onShow() override;
    void onHide() override;
    void switchTab(int32_t tab);
    void onList(const std::string& name);
    void drawRow(int32_t k, const rt::Json& record);
    void ask();
    void turn(int32_t by);
    void close();
    void tapRow(int32_t k);
    // The search: the kind first, then the text.
    void openSearchType();
    void chooseKind(int32_t kind);
    void search();
    void closeInput();
    void setFocus(bool on);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
    int32_t tab_ = 1;
    std::shared_ptr<rt::MovieClip> typePanel_;
    std::shared_ptr<rt::MovieClip> inputPanel_;
};
