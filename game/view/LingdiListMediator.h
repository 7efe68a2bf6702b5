#pragma once
// A territory, the player's own or another player's: its slots six a page, each a
// conquered city (visited on a tap), an empty slot (the siege targets fill it) or
// a locked one (its territory level told). The third tab of the resource-point
// screen: its other two tabs replace it by that screen again. The list lives in
// the social lists' model, which goes when the screen is left by its tabs or close.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class FriendAndEnemyListProxy;

class LingdiListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "LingdiListMediator";
    static constexpr int32_t ROWS = 6;
    // Set by the opener before the switch; back to 0 at removal.
    static inline int32_t tuid = 0; // whose territory; 0 the player's own

    explicit LingdiListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t page() const { return page_; }
    int32_t pageCount() const { return pages_; }

  private:
    void onShow() override;
    void onHide() override;
    void build();
    void drawHeader();
    void onList();
    void refreshList();
    void drawRow(int32_t k);
    std::shared_ptr<rt::MovieClip> row(int32_t k) const;
    const rt::Json* rowRecord(int32_t k) const;

    void turn(int32_t by);
    void tapRow(int32_t k);
    void visit(const rt::Json& city);
    void openSiege();
    void close();
    void toResList(int32_t tab);
    void setFocus(bool on);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
    bool own_ = true;
    bool focus_ = true;
    int32_t page_ = 1;
    int32_t pages_ = 1;
};
