#pragma once
// The letters screen: four tabs with their new-letter badges, two letter rows a
// page and the pager. A row's button raises its event on the row; the screen turns
// it into a letter command (or a switch to the lottery, a battle replay, another
// player's city, a general's pop-up) and redraws from every reply. The pages come
// through the city record's page cache, which the screen empties when it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class CityInfoProxy;
class FriendAndEnemyListProxy;
class UserInfoProxy;
class MsgItem;
class Page;

class RizhiMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "RizhiMediator";
    static constexpr int32_t kTabs = 4;
    // The tab to open (0 to 3; 4: the one the server chooses, with the badges) and
    // the page; set by the opener, kept by the screen.
    static inline int32_t initPage = 1;
    static inline int32_t initType = 4;

    explicit RizhiMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The current tab, 0 to 3.
    uint32_t msgType() const { return msgType_; }

  private:
    void onShow() override;
    void onHide() override;

    void build();
    void wireRow(const std::string& name);
    void onPage(const rt::Json& reply);
    void selectTab(int32_t n);
    void showBadges(const rt::Json& reply);
    void redraw(const rt::Json& reply);
    void showRows(const rt::Json& letters);

    void tapTab(int32_t n);
    void turnPage();
    void back();
    void openHelper();
    uint32_t page() const;

    // Row events (RizhiMediatorRows.cpp).
    void onRowEvent(const std::string& event, MsgItem& row);
    void press(const MsgItem& row);
    void claim(const rt::Json& letter);
    void giveAskedGift(const rt::Json& letter);
    void visitCity(const MsgItem& row);
    void showGeneral(const MsgItem& row);
    void draw(const rt::Json& letter);
    // Replies (RizhiMediatorRows.cpp): the message; false when the page stays.
    bool showOutcome(const std::string& name, const rt::Json& reply);
    void replay(const rt::Json& reply);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<Page> pager_;
    std::shared_ptr<MsgItem> rows_[2];
    uint32_t msgType_ = 0;
    bool built_ = false;
};
