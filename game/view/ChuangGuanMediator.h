#pragma once
// The campaign screen. Its campaign tab shows either the chapter map of a
// difficulty (eight chapters) or the stage map of the run in progress (four
// stages); from it the player picks a difficulty, opens chapters with stage keys,
// enters a chapter, buys runs, opens a stage's pre-battle pop-up and leaves a run.
// Its second tab is the seat ladder, 22 pages of five rows. Both maps are named
// "SmallLevelUI", so the guide finds their controls under one path. The state is
// the campaign model's; the tab is the screen's saved status.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Event.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class ChuangGuanProxy;
class UserInfoProxy;
class XiaoGuan;
class ZuoCiProxy;

class ChuangGuanMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ChuangGuanMediator";
    // The difficulty pop-up's choice; body the difficulty.
    static inline const std::string SELECT_MODE = "SELECT_MODE";
    // Stage markers' places in `npcContainer`: row 0 for difficulties 1 to 3, row 1
    // for 4 to 6, stages 1 to 4.
    static const std::array<std::array<rt::Point, 4>, 2> POS;
    // The seat-ladder page to show when the tab is next drawn; back buttons clear it.
    static inline int32_t lastpage = 0;

    // Runs are counted, and can be left, from this player level.
    static constexpr uint32_t RUN_LEVEL = 7;
    // The seat ladder opens at this player level.
    static constexpr uint32_t LADDER_LEVEL = 18;
    static constexpr int32_t PAGES = 22;
    static constexpr int32_t ROWS = 5;
    static constexpr int32_t NO_SEAT = 109;
    // Seats up to this one are closed: no war merit is shown for them.
    static constexpr int32_t CLOSED_SEATS = 72;

    explicit ChuangGuanMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // 0 the campaign tab, 1 the seat ladder.
    int type() const { return type_; }
    int shownDifficulty() const { return shownNd_; }
    int32_t page() const { return page_; }

  private:
    void onShow() override;
    void onHide() override;

    // The campaign tab.
    void showCampaignTab();
    void drawFromModel();
    void clearClips();
    std::shared_ptr<rt::MovieClip> makeMap(const std::string& className);
    void drawChapterMap(int difficulty);
    void showDifficulty(int difficulty);
    void showRunCounter();
    void playStoryScene();
    void drawStageMap(int chapter, int stage);
    void placeStageMarkers(int row);
    void showBossDrop(int row);

    void tapChapter(const std::shared_ptr<rt::DisplayObject>& marker);
    void tapStage(const std::shared_ptr<rt::DisplayObject>& marker);
    void tapBadge();
    void tapBack();
    void tapFinish();

    void onCampaignInfo(const Json& reply);
    void onEnterChapter(const Json& reply);
    void onRunsBought(const Json& reply);
    void onRunLeft(const Json& reply);
    void onSelectMode(int difficulty);
    void onToolUsed(const Json& message);
    void onAlertOk(const Json& tag);

    // The seat-ladder tab.
    void openLadder();
    void drawLadder();
    void drawLadderPage(int32_t p);
    void drawLadderRow(int32_t row, int32_t number);
    int32_t firstLadderPage() const;
    void tapLadderRow(int32_t row);
    void tapNextSeat();
    void turnPage(int32_t by);
    void tapLadderBack();
    void openRules();
    void backToCampaign();
    void openSeat(int32_t seat);

    // Helpers.
    bool hasStageKey() const;
    uint32_t level() const;
    int32_t seat() const;

    int type_ = 0;
    int shownNd_ = 1;   // the shown difficulty
    int shownDg_ = 0;   // the chapter on the stage map
    int shownXg_ = 0;   // the stage on the stage map
    int tappedDg_ = 0;  // the chapter last tapped on the chapter map
    int32_t price_ = 0; // gold ingots of the last purchase offer
    int32_t page_ = 1;

    std::shared_ptr<ChuangGuanProxy> model_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<ZuoCiProxy> zuoci_;

    // The tabs shown: a map (the screen's clip) and the ladder, which lies over a
    // map it was opened from; null when not shown.
    std::shared_ptr<rt::MovieClip> chapterMap_, stageMap_, ladder_;
    std::array<std::shared_ptr<XiaoGuan>, 4> markers_{};
    std::array<rt::Listener, 5> rowTaps_{};
};
