#pragma once
// The invited-friends screen of a seasoning: the friends invited for it and how
// many times each has helped, five a page, paged without a request. Back asks for
// the seasoning information again and goes when it comes.
#include <cstdint>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class JiangLingLiLianProxy;

class JiangLingTongYiMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingTongYiMediator";
    static constexpr int32_t ROWS = 5;

    explicit JiangLingTongYiMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t page() const { return page_; }
    int32_t lastPage() const { return last_; }

  private:
    void onShow() override;
    void fill();
    void drawRow(int32_t i);
    void turn(int32_t step);
    void back();

    std::shared_ptr<JiangLingLiLianProxy> model_;
    int32_t page_ = 0;
    int32_t last_ = 0;
    size_t count_ = 0;
};
