#pragma once
// The friends to ask for a building material the player lacks, opened by the
// building-upgrade pop-up: six friends a page from the social lists' model, an
// ask button on each friend who may be asked, a mark on the friends added today,
// and one button that asks every friend of the page. An ask the server took
// clears the friends it named, in the cached page too, so paging back keeps them
// cleared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class FriendAndEnemyListProxy;

class AskforGiftMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "AskforGiftMediator";
    static constexpr int32_t ROWS = 6;
    // `is_sy` of a friend row.
    static constexpr int32_t ASKABLE = 1;
    static constexpr int32_t NEW_FRIEND = 2;

    // The gift kind of the missing material, and the layer to draw on.
    AskforGiftMediator(int32_t clid, View view);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // Redraws the page from the model.
    void refreshView();

    int32_t clid() const { return clid_; }

  private:
    void onShow() override;
    void onHide() override;
    void drawRow(int32_t k, const rt::Json& friendRow, bool asking);
    void tapRow(int32_t k);
    void askPage();
    void turn(int32_t by);
    void close();
    void onAsked();

    std::shared_ptr<FriendAndEnemyListProxy> social_;
    int32_t clid_;
    // The row asked alone; -1 after an ask of the whole page.
    int32_t asked_ = -1;
};
