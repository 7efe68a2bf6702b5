#pragma once
// The blacksmith's enhance tab: a piece chosen in the equipment strip (worn pieces
// too) with its enhancement level, its attribute now and one level on, the success
// rate, the copper coins and the material it takes and the gold ingots that make
// success sure; one tap enhances it and a panel shows how it went. The enhancement
// level is capped at 24, by the piece's level and by the blacksmith's level.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "rt/Event.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class BaseEquipItem;
class EquipListMediator;
class JiangLingProxy;
class UserInfoProxy;

class TieJiangPuMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "TieJiangPuMediator";
    static constexpr double TOP_LEVEL = 24;

    explicit TieJiangPuMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The last enhance information or enhance reply, and the piece the screen shows
    // (the one the enhance command names).
    Json renderData;
    Json curItem;
    // The gold-ingot guarantee is chosen.
    bool yb = false;
    // What the resources allow: 0 enough, 1 copper coins short, 2 material short.
    int32_t canQh = 0;

    // What the blacksmith's two tabs share.
    enum class Barred { No, Exclusive, Festival, Event };
    // Pieces the blacksmith will not touch, by their name.
    static Barred barred(const Json& piece);
    // Twice the blacksmith building's level.
    static double blacksmithCap();
    // Who wears the piece, or that nobody does.
    static std::string wearerOf(const Json& piece);
    // The slot's attribute of a piece: its name and the piece's value of it.
    static std::pair<std::string, std::string> attributeOf(const Json& piece);
    // The rate bar filled to percent, with its digits beside it in place of those
    // shown before; a negative percent empties the bar and removes the digits.
    static void showRate(rt::MovieClip& bar, double percent);
    // The strip the other tab handed on, moved into host and announcing its choice
    // again; else a new one in body mode, registered there (announcing none).
    static std::shared_ptr<EquipListMediator> useStrip(const std::shared_ptr<rt::MovieClip>& host);

  protected:
    void onShow() override;
    void onHide() override;

  private:
    void onChoose(const Json& piece);
    void onInfo(const Json& reply);
    void onInfoRefused();
    void onResult(const Json& reply);
    void drawPanel();
    void clearPanel();
    void tapEnhance();
    void tapGuarantee();
    void setGuarantee(bool on);
    void setInfo(const std::string& text);
    void showResult(bool success);
    void closeResult();
    void backH();
    void forgeTabH();

    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<EquipListMediator> strip_;
    std::shared_ptr<rt::MovieClip> ctr_, info_, sfyb_, cgl_;
    std::shared_ptr<BaseEquipItem> item_, material_;
    std::shared_ptr<rt::MovieClip> result_;
    rt::Listener resultTap_;
    // The piece whose information is asked for, and the info line before the asking.
    Json asked_;
    std::string lineBefore_;
};
