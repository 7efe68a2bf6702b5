#pragma once
// A general's equipment screen: the figure with its four body slots (helmet,
// breastplate, weapon, boots), the attribute each slot feeds, an info panel for the
// piece in hand and the equipment strip of the bag below. Putting on and taking off
// change the general's record and the bag at once; one save sends the four slots
// when the player leaves, by the back button or for the shop.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/JiangLingProxy.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class BaseEquipItem;
class EquipListMediator;

class JiangLingZhuangBeiMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingZhuangBeiMediator";
    static constexpr int32_t SLOTS = 4;
    // The shop button shows from this level on.
    static constexpr uint32_t SHOP_LEVEL = 2;

    // Set by the openers before the switch. The slot (1 to 4) selected at opening,
    // 0 none; cleared once used.
    static inline int32_t needSelect = 0;
    // The slots hold changes the server has not saved yet.
    static inline bool needSave = false;
    // The general's record and the bag as they were before the first change not
    // saved yet, wherever it was made; put back when the save is refused.
    static inline Json savedGeneral;
    static inline Json savedBag;

    explicit JiangLingZhuangBeiMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The owner an exclusive piece is made for, by the piece's name; nothing for
    // any other piece.
    static std::optional<std::string> ownerOf(const std::string& name);
    // Puts a bag piece on the general in its slot (`st`), the piece worn there going
    // back to the bag, and moves the slot's attribute. False, changing nothing, when
    // the worn piece has no room in the bag. The general picker equips this way too.
    static bool wearPiece(Json& general, const Json& item, BackageProxy& bag);
    // A change is about to be made: the first since the last save keeps the general
    // and the bag as they are, and the slots need saving.
    static void noteChange(const Json& general, const Json& bag);

  protected:
    void onShow() override;
    void onHide() override;

  private:
    enum class Leaving { None, Back, Shop };

    void drawBody();
    void drawStars();
    void drawShares();
    void drawShare(int32_t slot);
    void selectSlot(int32_t slot);
    void onToolInfo(const Json& item);
    void showInfo(const Json& item, bool fromBag);
    void hideInfo();
    void putOn();
    void wear(const Json& item, int32_t slot);
    void takeOff();
    void leave(Leaving target);
    void go();
    void onSaved();
    void onSaveRefused(const Json& reply);
    std::shared_ptr<BaseEquipItem> slotWidget(int32_t slot) const;
    void setText(const std::string& child, const std::string& text) const;

    JiangLingProxy::General general_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<EquipListMediator> strip_;
    std::array<std::shared_ptr<BaseEquipItem>, SLOTS + 1> slots_{};
    std::shared_ptr<rt::MovieClip> info_;
    // The piece in the info panel, or null.
    Json curItem_;
    // The slot selected, 0 none.
    int32_t selected_ = 0;
    Leaving leaving_ = Leaving::None;
};
