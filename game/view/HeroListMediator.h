#pragma once
// A contested site's hero board: two boards of the site's players, chosen by two
// tabs, six rows each; a row leads to that player's city, the player's own row to
// the home city. The screen shows at once, with no rows until the boards come,
// and the tabs switch between the boards as they came, without a request.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class ResProxy;

class HeroListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "HeroListMediator";
    static constexpr int32_t ROWS = 6;
    // The site whose board is shown and its name, the board's title; set by the
    // detail before the push.
    static inline int32_t zydid = 0;
    static inline std::string zlmc;

    explicit HeroListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onBoards(const Json& reply);
    // 1 the first board, 2 the second.
    void showTab(int32_t tab);
    void showBoard(const Json& board);
    void drawRow(int32_t k, const Json* entry);
    void onRow(int32_t k);

    std::shared_ptr<ResProxy> res_;
    Json boards_[2];
    std::array<Json, ROWS> shown_;
};
