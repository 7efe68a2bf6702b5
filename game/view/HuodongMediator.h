#pragma once
// An event's detail over the events panel: its title, dates, who takes part and its
// text, with the claim or the exchange it offers now. It asks the quest model for
// the event of its row and is built when the model names it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/RenwuProxy.h"
#include "view/PopUpMediator.h"

class HuodongMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "HuodongMediator";
    static constexpr int DATE_FORM = 2;

    // Into the board's clip, for the event of that row of the page.
    HuodongMediator(View board, size_t index);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    std::shared_ptr<RenwuProxy> myProxy;

  private:
    void onShow() override;
    void build();
    void claim();
    void exchange();
    void close();

    size_t index_;
    RenwuProxy::Event shown_;
};
