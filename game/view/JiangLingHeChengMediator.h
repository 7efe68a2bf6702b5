#pragma once
// The fusion screen: the main general (from the detail screen's fusion terms) with
// its rank and the next, the copper cost, the gold ingots of a sure success and the
// chance; the player's other generals five to a page to choose the secondary from;
// the checks of both generals, the fusion itself, and a panel with its result. It
// builds and fills its clip when it is made, before its registration.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class ChuZhengTouXiang;
class UserInfoProxy;

class JiangLingHeChengMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingHeChengMediator";
    static constexpr int32_t PER_PAGE = 5;
    // The fusion terms with the main general's fields, set before each push.
    static inline rt::Json renderData;

    explicit JiangLingHeChengMediator(View view = nullptr);
    ~JiangLingHeChengMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t page() const { return page_; }
    int32_t lastPage() const { return last_; }
    bool gold() const { return gold_; }
    const JiangLingProxy::General& secondary() const { return secondary_; }

  private:
    void onShow() override;
    void wire();
    void drawMain();
    void fillPage();
    void showChance(std::optional<double> percent);
    std::optional<double> chance() const;

    void turn(int32_t step);
    void choose(size_t slot);
    void toggleGold();
    void fuse();
    std::optional<std::string> refusal() const;
    int64_t freeCells() const;
    void onFused(const Json& reply);
    void back();

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<rt::MovieClip> ctr_;
    std::array<std::shared_ptr<ChuZhengTouXiang>, PER_PAGE> portraits_{};
    // The candidate index each portrait shows, or -1.
    std::array<int64_t, PER_PAGE> shownAt_{};
    JiangLingProxy::Generals candidates_;
    int32_t page_ = 0;
    int32_t last_ = 0;
    JiangLingProxy::General secondary_;
    std::shared_ptr<ChuZhengTouXiang> highlighted_;
    bool gold_ = false;
    std::shared_ptr<rt::DisplayObject> chanceDigits_;
};
