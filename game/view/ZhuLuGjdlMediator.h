#pragma once
// Every army marching to a contested site: whose general it is, the place and the
// time left, the first six shown. The screen counts the times down and, while
// fewer than six armies are listed, asks the server again without the loading
// overlay about every six seconds; one request is out at a time, and the seconds
// that pass meanwhile count towards the next one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class ResProxy;

class ZhuLuGjdlMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhuLuGjdlMediator";
    static constexpr int32_t ROWS = 6;
    // Seconds counted past which a short list is asked for again.
    static constexpr double POLL_AFTER = 5;
    // The site's detail record, set by the detail before the push.
    static inline Json zydInfo;

    explicit ZhuLuGjdlMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    bool requesting() const { return requesting_; }
    double requestInterval() const { return requestInterval_; }
    double allPassTime() const { return allPassTime_; }

  private:
    void onShow() override;
    void ask(bool silent);
    void onList(const Json& reply);
    void redraw();
    void drawRow(int32_t k, const Json* entry);
    void tick(double seconds);
    void back();

    std::shared_ptr<ResProxy> res_;
    Json list_ = Json::array();
    bool requesting_ = false;
    double requestInterval_ = 0;
    double allPassTime_ = 0;
    bool shown_ = false;
};
