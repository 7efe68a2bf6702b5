#pragma once
// An item slot: the clip that shows one item in a fixed place (a general's body
// slot, a blacksmith's piece or material, a reward). It holds the record shown, the
// icon made from the record's `iconid`, the quality background `mc_bg`, the
// enhancement badge `mc_lv` and the selection frame `mc_frame`, and an optional
// picture shown while it is empty.
#include <memory>
#include <string>
#include <string_view>

#include "rt/Display.h"
#include "rt/Value.h"

class BaseEquipItem : public rt::MovieClip {
  public:
    using Json = rt::Json;

    // Hides the badge and the selection frame; the quality background shows none.
    void built();

    // The empty slot's picture, a clip of that class at (10.5, 12); it goes in only
    // while the slot is empty.
    void background(std::string_view className);
    // Shows a record (null empties the slot).
    void setItem(const Json& record);
    const Json& item() const { return record_; }
    // Empties the slot and gives the record it held.
    Json takeOff();
    void clean();
    void select();
    void unSelect();

  private:
    void placeBelowFrame(const std::shared_ptr<rt::DisplayObject>& child);
    void removeIcon();

    Json record_;
    std::shared_ptr<rt::MovieClip> icon_;
    std::string iconClass_;
    std::shared_ptr<rt::MovieClip> background_;
    std::shared_ptr<rt::MovieClip> lv_, bg_, frame_;
};
