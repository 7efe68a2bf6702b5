#pragma once
// The card lottery: six prize cards, up to five of them discarded for a price
// that rises with each discard; the draw turns the rest face down, gathers them
// under a cloud and lays them back, the player taps one and the server names the
// prize won, which lands on that card while the other cards show the remaining
// prizes in a random order. Opened with the draw to pay out in rollId.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class SBoxItem;
class SelectBtn;
class UserInfoProxy;

class RollMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "RollMediator";
    static constexpr int CARDS = 6;
    static constexpr size_t MAX_DISCARDS = 5;
    // The draw to pay out: 0 the one just won in a campaign battle, else the id of
    // the letter that carries it.
    static inline uint32_t rollId = 0;

    explicit RollMediator(View view);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The totals of d discards: silver notes, gold ingots, and the next one's price
    // (none at five).
    struct Prices {
        uint32_t silver = 0;
        uint32_t gold = 0;
        std::optional<uint32_t> next;
    };
    static Prices pricesFor(const std::vector<uint32_t>& costs, size_t discards);

  private:
    void onShow() override;
    void onHide() override;
    void onInfo(const Json& reply);
    void buildBoard(const Json& prizes);
    void onToggle(int card);
    void drawPrices();
    void draw();
    void gathered();
    void returned();
    void tapCard(int card);
    void onResult(const Json& reply);
    void showPrize(SBoxItem& card, const Json& prize, bool withInfo) const;
    void onOk();
    void onAlertClosed(const Json& tag);
    void goBack();
    std::shared_ptr<SBoxItem> card(int n) const;
    std::shared_ptr<SelectBtn> toggle(int n) const;

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<BackageProxy> bag_;
    std::vector<uint32_t> costs_;
    std::vector<int> selects_;
    Json prizes_ = Json::array();
    std::array<rt::Point, CARDS> home_{};
    std::shared_ptr<rt::MovieClip> yun_;
    std::shared_ptr<SBoxItem> rollBox_;
    int moving_ = 0;
    int returning_ = 0;
    rt::TaskHandle cloud_;
};
