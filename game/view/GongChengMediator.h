#pragma once
// The siege targets: players whose city the player may conquer for an empty
// territory slot, on two tabs, the neighbours the server picks (renewed on
// request) and the enemy list (paged by the server, marked where it may be
// robbed). A tap visits the player's city, where the attack starts. The lists
// and their pages live in the social lists' model; the statics keep the tab and
// what still has to be fetched while the screen comes and goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class FriendAndEnemyListProxy;

class GongChengMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "GongChengMediator";
    static constexpr int32_t ROWS = 6;
    // Names are cut to this width.
    static constexpr int NAME_WIDTH = 9;

    static inline int32_t nowTab = 0; // 0 the neighbours, 1 the enemies
    // That tab still has to fetch its list in this life of the screen.
    static inline bool firstOccupy = true;
    static inline bool firstEnemy = true;

    explicit GongChengMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onHide() override;
    void switchTab(int32_t tab);
    void onList();
    void refreshView();
    void drawRow(int32_t k, const rt::Json& list);
    void ask();
    void turn(int32_t by);
    void refresh();
    void close();
    void tapRow(int32_t k);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
};
