#pragma once
// The recharge records, two to a page, with the pager; its recharge tab goes back to
// the recharge screen in its place.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class Page;
class ChongzhiProxy;

class ChongzhiJLMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ChongzhiJLMediator";
    static constexpr size_t ROWS = 2;

    explicit ChongzhiJLMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void handlePage();
    void setList(const Json& records);
    void fillRow(rt::DisplayObjectContainer& row, const Json& record);

    std::shared_ptr<ChongzhiProxy> model_;
    std::shared_ptr<Page> page_;
};
