#pragma once
// The arena's rankings tab: the player's own part of the ranking or the top 100 in
// twenty pages of five, the player's own row marked. Lists, the list chosen and the
// page live in the player record while the arena is open, so another tab or a
// visit and back draw them again without a request. A row visits that player's
// city; the own row goes home, leaving the arena open.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class UserInfoProxy;

class LeitaiPaihangMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "LeitaiPaihangMediator";
    static constexpr size_t ROWS = 5;
    // The visit's kind for the visited city: a ranked player, no browsing.
    static constexpr uint32_t VISIT_TYPE = 5;

    explicit LeitaiPaihangMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onOwnList();
    void show();

    // The entry behind row i of the list shown, or null.
    const Json* entry(size_t row) const;
    bool pageHeld() const;
    void draw();
    void hideRows();
    void drawRow(size_t row, const Json* e, int64_t first);

    void chooseMine();
    void chooseTop();
    void previousPage();
    void nextPage();
    void tapRow(size_t row);
    void close();

    std::shared_ptr<UserInfoProxy> user_;
};
