#pragma once
// The invitation screen of a seasoning: the player's friends that can be invited,
// five a page as the seasoning model pages them, each with its invitation state
// and an invite button, and one button for all friends of the page that can be
// invited. Invited friends are marked in the model's page, so the marks hold when
// the player pages away and back. Back asks for the seasoning information again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class JiangLingLiLianProxy;

class JiangLingYaoQingMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingYaoQingMediator";
    static constexpr int32_t ROWS = 5;

    explicit JiangLingYaoQingMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t page() const { return page_; }
    int32_t pageCount() const { return pageCount_; }

  private:
    void onShow() override;
    void fill();
    void drawRow(int32_t i);

    void inviteRow(int32_t i);
    void inviteAll();
    void turn(int32_t step);
    void back();
    void markInvited();
    void goBack();

    std::shared_ptr<JiangLingLiLianProxy> model_;
    int32_t page_ = 1;
    int32_t pageCount_ = 1;
    int32_t total_ = 0;
    std::optional<int32_t> invitedRow_; // none after an invitation of all
};
