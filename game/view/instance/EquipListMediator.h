#pragma once
// The equipment strip: the equipment of one body slot kind at a time (helmet,
// breastplate, weapon, boots), five a page in an item grid, laid along the lower
// edge of its host's clip. In body mode the pieces the player's generals wear come
// first, each marked with its wearer's name `gname`. The host hears the grid's
// UPDATE_TOOL_INFO and keeps the strip in step with five notifications of its own.
// Registered under one name, so one strip at a time; the blacksmith's two tabs hand
// it on to each other.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/BackageProxy.h"
#include "view/PopUpMediator.h"

class JiangLingProxy;
class GridViewMediator;

class EquipListMediator : public PopUpMediator, public EquipStripItems {
  public:
    static inline const std::string NAME = "EquipListMediator";
    // From the general's equipment screen. Body: the piece just taken off (its
    // `st` and `wid`), the piece just put on, and the slot number tapped.
    static inline const std::string TAKEN_OFF = "卸下装备";
    static inline const std::string PUT_ON = "穿上装备";
    static inline const std::string SLOT_TAPPED = "点击身上";
    // From the blacksmith. Body: the `wid` of the piece just enhanced (or whose
    // forging failed), and of the piece just forged.
    static inline const std::string ENHANCED = "强化装备";
    static inline const std::string FORGED = "锻造装备";

    static constexpr int32_t PER_PAGE = 5;
    static constexpr int32_t TABS = 4;

    // The strip's clip goes into host at registration.
    explicit EquipListMediator(View host, bool body = false);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The current tab's pieces, worn ones first.
    const Json& backageArray() const override { return backageArray_; }

    // The current tab's piece of that `wid`, or null.
    Json listed(const Json& wid) const;

    // Announces the piece chosen in the grid again (as a repeated tap), or that
    // nothing is chosen.
    void reSelect();
    // The grid's choice goes back to the piece the host shows: quietly when this
    // page lists it, else to none, announced.
    void showChosen(const Json& piece);
    // The clip moves into another host, keeping its place.
    void changeParent(const std::shared_ptr<rt::DisplayObjectContainer>& host);

    const bool body;
    int32_t curTab = 1;
    int32_t curPage = 0;
    int32_t pageCount = 0;
    int32_t itemCount = 0;
    // The tab controls at their slot kinds 1 to 4 (0 holds none).
    std::array<std::shared_ptr<rt::MovieClip>, TABS + 1> tabArray{};
    std::shared_ptr<GridViewMediator> grid;

  protected:
    void onShow() override;
    void onHide() override;

  private:
    Json buildList(int32_t tab) const;
    void switchTab(int32_t tab);
    void refresh();
    void paging();
    void redraw(bool announce);
    void turnPage(int32_t step);
    static int32_t slotOf(const Json& value);

    Json backageArray_ = Json::array();
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<JiangLingProxy> generals_;
};
