#pragma once
// The player search of the recharge: the player chooses a search by role id or by
// name, types it, and picks one of the results, six to a page; the choice goes out
// as SEARCH_RESULT with the entry as the server sent it. One panel at a time in
// the alert layer; closing is the only way back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class FriendAndEnemyListProxy;

class SearchMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "SearchMediator";
    static inline const std::string SEARCH_RESULT = "SEARCH_RESULT";
    static constexpr int RESULT_COUNT = 6;
    enum class Kind { Id = 1, Name = 2 };

    // In the alert layer.
    SearchMediator();

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void showPanel(const std::string& className);
    std::shared_ptr<rt::MovieClip> child(const char* name) const;

    void showChoice();
    void showInput(Kind kind);
    void search();
    void showResults();
    void drawRows();
    void showPageButtons();
    void choose(int row);
    void turnPage(int32_t to);
    void sendChosen();
    void close();
    int32_t modelKind() const { return kind_ == Kind::Id ? 1 : 0; }

    int step_ = 1;
    Kind kind_ = Kind::Id;
    std::string text_;
    int32_t page_ = 1; // from 1
    int32_t pageCount_ = 1;
    int chosen_ = -1; // the row chosen on the page shown
    std::shared_ptr<FriendAndEnemyListProxy> model_;
};
