#pragma once
// The events panel of the quest board's events tab: the events the quest model
// holds, five to a page and paged without asking the server, with their claim and
// exchange marks; a row opens the event's detail. It drives the board's own clip.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class RenwuProxy;

class HuodongListMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "HuodongListMediator";
    static constexpr size_t ROWS = 5;

    // The layer that holds the board's clip.
    explicit HuodongListMediator(View boardLayer);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    std::shared_ptr<RenwuProxy> myProxy;

  private:
    void onShow() override;
    void onHide() override;
    void page(int step);
    void openEvent(size_t i);
    void drawPage();
    std::shared_ptr<rt::MovieClip> row(size_t i) const;
};
