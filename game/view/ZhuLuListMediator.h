#pragma once
// The contested-site list, a tab of the quest board: the day's seven sites with
// their pictures, names and opening hours, the one whose hour it is (in UTC+8 on
// the server clock) marked as in progress. A tile asks for its site's detail and
// opens it once the detail has come; the rules panel is made once and reused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "view/FullScreenMediator.h"

class GameProxy;
class ResProxy;

class ZhuLuListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhuLuListMediator";
    static constexpr int32_t TILES = 7;

    explicit ZhuLuListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void build();
    void drawTile(int32_t i);
    void wireTile(int32_t i);
    void markHours();
    void openSite(int32_t i);
    void onInfo(const Json& reply);
    void openRules();
    void closeRules();
    void toBoard(uint32_t tab);

    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<ResProxy> res_;
    // The sites the tiles show, the first seven of the login's list.
    std::vector<Json> sites_;
    std::shared_ptr<rt::MovieClip> rules_;
    // A detail was asked for from here and has not come yet.
    bool asked_ = false;
};
