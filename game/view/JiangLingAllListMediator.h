#pragma once
// Another player's generals, read only: three a page with portrait, troop type,
// talent, life and experience as numbers and bars, the defender mark and the
// state; a row opens the general's info pop-up. Nothing is drawn until the
// server's list comes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class JiangLingAllListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingAllListMediator";
    static constexpr int32_t ROWS = 3;
    // The player whose generals are listed; set before the screen is pushed.
    static inline int64_t tuid = 0;

    explicit JiangLingAllListMediator(View view);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    bool built() const { return listMc_ != nullptr; }
    int32_t page() const { return page_; }
    int32_t lastPage() const { return last_; }
    const Json& generals() const { return list_; }

  private:
    void onShow() override;
    void build(const Json& reply);
    std::shared_ptr<rt::MovieClip> makeList();
    void drawPage();
    std::shared_ptr<rt::MovieClip> row(int32_t r) const;
    void tapRow(int32_t r);
    void pageBy(int32_t step);
    void backH();

    bool waiting_ = false;
    Json list_ = Json::array();
    int32_t page_ = 0;
    int32_t last_ = 0;
    std::shared_ptr<rt::MovieClip> listMc_;
    std::shared_ptr<rt::MovieClip> selected_;
};
