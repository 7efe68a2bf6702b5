#pragma once
// One general, read only: portrait with quality and stars, talent, troop type, the
// four attributes less what the worn items add, the worn items and the two skills.
// The general is one of the player's own (from the roster), another player's (asked
// of the server and shown on the reply), or a record the opener hands over with
// initWJ (general id -1). The clip lies in the pop-up layer once there is a general.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class BaseEquipItem;

class WuJiangInfo_messageBox_Mediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "WuJiangInfo_messageBox_Mediator";

    // The display kind and the view are taken and not used: the clip always lies in
    // the pop-up layer. An owner of 0 is the player.
    explicit WuJiangInfo_messageBox_Mediator(Json gid = -1, Json tuid = 0, int kind = 0, View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The record to show, for a pop-up opened with general id -1.
    void initWJ(const Json& record);
    // The record drawn last; null before any.
    const Json& shown() const { return record_; }

  private:
    void onShow() override;
    void onReply(const Json& reply);
    void draw(const Json& record);
    void drawAttribute(const char* own, const char* share, const char* key, int slot);
    void drawItems();
    void drawSkills();
    void putOnLayer();
    void closeH();
    // Goes, saying the general is not there.
    void notFound();
    void remove();

    Json gid_;
    Json tuid_;
    Json record_;
    std::array<std::shared_ptr<BaseEquipItem>, 4> slots_{};
};
