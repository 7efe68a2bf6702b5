#pragma once
// A seat's three hero boards: the five latest, the five fastest and the five
// lowest-rated players who took the seat. A row's battle can be replayed; the
// boards fetched and the board selected outlive the screen across a replay, and
// only the close button forgets them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class ZuoCiProxy;

class ZuoCiHeroListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZuoCiHeroListMediator";
    static constexpr int32_t BOARDS = 3, ROWS = 5;

    // The seat whose boards are shown, set by the seat detail before the push.
    static inline int32_t zuoci = 1;
    // The boards fetched so far, by board number (null: not fetched), each a list.
    static inline rt::Json heroListArr = rt::Json::array();
    // The board selected.
    static inline int32_t zuociType = 0;

    explicit ZuoCiHeroListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The board of that number has been fetched.
    static bool fetched(int32_t board);

  private:
    void onShow() override;
    void onBoard(const rt::Json& reply);
    void onReplay(const rt::Json& reply);
    void leaveUndrawn();
    void show();
    void draw();
    void drawRow(int32_t row, const rt::Json& record);

    void close();
    void selectTab(int32_t board);
    void replay(int32_t row);
    void ask(int32_t board);

    std::shared_ptr<ZuoCiProxy> model_;
    bool drawn_ = false;
};
