#pragma once
// The general detail screen: one of the player's generals at a time, paged through
// the roster: portrait, troop type, rank, talent, the four attributes with what the
// worn equipment adds, the equipment slots and the two skill icons. From it the
// player opens the equipment screen at a slot, the skill menu and windows,
// seasoning (after a cool-down check), fusion, and dismissal, which for a general
// of colour 2 and above is extraction (an orange one asks for a typed code).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "view/FullScreenMediator.h"

class UserInfoProxy;
class BackageProxy;
class JiangLingLiLianProxy;
class SkillsTab;
class SkillIcon;

class JiangLingInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingInfoMediator";
    // Each digit of an extraction code, 0 to 9.
    static std::function<int32_t()> drawDigit;

    explicit JiangLingInfoMediator(View view = nullptr);
    ~JiangLingInfoMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    bool extraction() const { return extraction_; }
    bool counting() const { return counting_; }
    int32_t secondsLeft() const { return secondsLeft_; }

  private:
    void onShow() override;
    void onHide() override;
    void wire();
    void addSkillIcons();

    JiangLingProxy::General shown() const;
    Json shownGid() const;
    void draw();
    void drawAttribute(const char* text, const char* attribute, int slot);
    void drawTalent();
    void page(int32_t step);
    void tapSlot(int slot);
    void back();
    std::shared_ptr<mvc::Mediator> keepAlive();

    void season();
    void onColdTime(const Json& reply);
    void openColdMenu();
    void onSecond(const Json& elapsed);
    void askClear();
    void fuse();
    void onFusionInfo(const Json& reply);
    void dismiss();
    void extract();
    void openCode();
    void checkCode();
    void closeCode();
    void onAlertOk(const Json& tag);
    void onFired(const Json& body);
    void closeAll();

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<JiangLingLiLianProxy> seasoning_;
    JiangLingProxy::Generals list_;
    std::unique_ptr<SkillsTab> skills_;
    std::vector<std::shared_ptr<SkillIcon>> icons_;
    uint32_t level_ = 0;
    bool extraction_ = false;

    int32_t secondsLeft_ = 0;
    Json price_;
    bool counting_ = false;
    std::shared_ptr<rt::MovieClip> coldMenu_;
    std::shared_ptr<rt::MovieClip> codeWin_;
    std::string code_;
};
