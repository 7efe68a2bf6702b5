#pragma once
// The quest board: the day's quests with their claim, finish-now and re-roll, the
// activity bar and its five boxes; the events tab, which hosts the events panel in
// the board's clip; and the contest tab, which opens the contested-site list or
// tells the level it opens at. The quest data and commands are the quest model's.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class RenwuProxy;
class UserInfoProxy;

class RenwuListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "RenwuListMediator";
    // The tab the board opens on: 0 the quests, 1 the events; 2 while the locked
    // contest tab shows. The contested-site list sets it before it hands back.
    static inline uint32_t type = 0;

    static constexpr uint32_t QUEST_LEVEL = 8;   // the quests tab works from here
    static constexpr uint32_t CONTEST_LEVEL = 6; // the contest tab opens its list from here
    static constexpr uint32_t FINISH_COST = 10;  // gold ingots
    static constexpr uint32_t RELIST_COST = 10;  // silver notes
    static constexpr size_t ROWS = 3;
    static constexpr uint32_t BOXES = 5;

    explicit RenwuListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The row of the last claim or finish-now sent from the board.
    uint32_t ljwcIdx = 0;

  private:
    void onShow() override;
    void onHide() override;
    void wireRow(size_t i);
    void wireBox(uint32_t n);
    void selectTab(int frame);
    void openQuests();
    void openEvents();
    void openContest();
    void removeEventsPanel();
    void showMessage(const std::string& text);
    void drawBoxes();
    void drawBar();
    void unlockBox();
    void drawList();
    void claim(size_t i);
    void finishNow(size_t i);
    void onAlertOk(const Json& tag);
    void onAlertCancel(const Json& tag);
    void onBox(const Json& result);
    // The child of the quests frame, absent on the other frames.
    std::shared_ptr<rt::MovieClip> questPart(const std::string& name) const;
    std::shared_ptr<rt::MovieClip> box(uint32_t n) const;

    std::shared_ptr<RenwuProxy> quests_;
    std::shared_ptr<UserInfoProxy> user_;
    // The id of the quest each row shows.
    std::array<Json, ROWS> rowIds_{};
};
