#pragma once
// The military intelligence: on one tab the player's own generals that hold a
// resource point or a contested site, march to one or return home; on the other
// the marches of other players against the player's points; two entries a page.
// The entries live in the player's model: the screen counts their times there
// every second and takes out the marches that arrive, with a toast. An own march
// may be recalled, recalled at once or sped up for gold ingots; an entry opens
// its point's or site's detail, whose back comes to the same tab.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class UserInfoProxy;
class ResProxy;
class Page;

class JunQingMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JunQingMediator";
    static constexpr int32_t maxPageItems = 2;
    // Colours of the message's parts: own generals, the enemy player and the level
    // of an attacked point, levels, kinds and site names, times.
    static constexpr uint32_t wjC = 16711680, djC = 255, zyC = 3381657, baC = 0;
    // The paid recall's place in a row, and alone in the row of a returning general.
    static constexpr double FASTBACK_X = 70.85, FASTBACK_ALONE_X = 174.3;
    static constexpr int32_t FASTGO_PRICE = 10;

    // The day an entry's moment `rq` (milliseconds since the epoch, a number or a
    // text of digits) reads at the server time in seconds, by the local calendar
    // dates of both; "" when either cannot be read.
    static std::string dayText(const rt::Json& rq, double serverSeconds);
    // The local "HH:MM" of `rq`; "" when it cannot be read.
    static std::string timeText(const rt::Json& rq);
    // The gold ingots of the paid recall of an entry for that player.
    static int32_t fastBackPrice(const rt::Json& entry, const rt::Json& playerId);

    explicit JunQingMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // 0 the own tab, 1 the enemy tab.
    int32_t initType() const { return initType_; }
    // From 1; 0 while the shown list is empty.
    int32_t initPage() const { return initPage_; }
    bool loading() const { return loading_; }
    const rt::Json& dataObj() const { return dataObj_; }

  private:
    enum class Button { Info, Back, FastBack, FastGo };

    void onShow() override;
    void onHide() override;
    void build();
    void wireRow(int32_t row);
    void onList(const rt::Json& reply);
    void drawBadges(const rt::Json& reply);

    rt::Json& shownList();
    void drawTab();
    void drawTabButtons();
    void drawEntry(int32_t row, const rt::Json& entry);
    std::string ownMessage(const rt::Json& entry, rt::DisplayObjectContainer& row);
    std::string enemyMessage(const rt::Json& entry, rt::DisplayObjectContainer& row);

    void tick(double seconds);
    void announce(const rt::Json& entry);
    void closeOwnQuestion();

    void back();
    void tapTab(int32_t tab);
    void turnPage();
    void tapRow(int32_t row, Button button);
    void onAlertOk(const rt::Json& tag);
    void onRecalled();
    void onPaidRecall();
    void onSpedUp(const rt::Json& reply);
    void openDetail(const std::string& screen);
    // The shown list's entry that dataObj is, or null.
    rt::Json* entryOfDataObj();

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<ResProxy> res_;
    std::shared_ptr<Page> pager_;
    int32_t initType_ = 0;
    int32_t initPage_ = 1;
    double fwqsj_ = 0;
    rt::Json dataObj_;
    bool loading_ = false;
    bool built_ = false;
    bool askedDetail_ = false;
};
