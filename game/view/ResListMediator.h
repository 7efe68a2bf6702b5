#pragma once
// The resource points of one player, the player's own or another's: a tab of the
// free points and a tab of the occupied ones, nine tiles each, and a tab to the
// territory list. The occupied tab pages through the territory's slots: the
// points, then the open empty slots up to the territory building's level, then
// the locked ones up to the slot limit. A point's tile asks for its detail and
// opens it. The lists live in the resource-point model; the statics carry the
// tab, the owner and the page across the detail and back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class ResProxy;
class UserInfoProxy;
class CityInfoProxy;
class GameProxy;

class ResListMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ResListMediator";
    static constexpr int32_t TILES = 9;
    // The refresh costs these.
    static constexpr uint32_t REFRESH_INGOTS = 5;
    // The other-resources button shows from this level.
    static constexpr uint32_t OTHER_RESOURCES_LEVEL = 6;
    // Holders' names are cut to this width.
    static constexpr int NAME_WIDTH = 10;
    // Below this many seconds held a point is protected.
    static constexpr double PROTECTED_SECONDS = 28800;

    // Set by the openers before the switch; kept until the game module goes.
    static inline int32_t tab = 0;     // 1: the free points; any other value the occupied ones (stored as 2)
    static inline int32_t tuid = 0;    // whose points; 0 the player's own; back to 0 at removal
    static inline rt::Json userInfo;   // {name, level, sex, lddj} of that player
    static inline int32_t temPage = 0; // the occupied tab's page to reopen after a detail

    explicit ResListMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    bool shown() const { return shown_; }
    int32_t currentTab() const { return current_; }
    int32_t page() const { return page_; }

  private:
    // What a tile stands for.
    enum class Slot { None, Point, Open, Locked };
    struct Tile {
        Slot slot = Slot::None;
        rt::Json point;
        int64_t index = -1; // the territory slot, on the occupied tab
    };

    void onShow() override;
    void onHide() override;
    void build();
    void wire();
    void wireTile(int32_t i);
    void drawHeader();

    void onList(const rt::Json& reply, bool done);
    void redraw();
    void selectTab();
    void drawFree();
    void drawOccupied();
    void drawPoint(int32_t i, const rt::Json& point);
    void drawOpen(int32_t i, int64_t slot);
    void drawLocked(int32_t i, int64_t slot);
    void hideTile(int32_t i);
    std::shared_ptr<rt::MovieClip> tile(int32_t i) const;
    void showMarks(rt::DisplayObjectContainer& t, bool picture, bool open, bool locked);

    void tapFree();
    void tapOccupied();
    void tapTerritory();
    void tapRefresh();
    void turn(int32_t by);
    void back();
    void openOtherResources();
    void goNeighbours();
    void tapTile(int32_t i, rt::Event& e);
    void onAlertOk(const rt::Json& tag);
    void onRefreshed();
    void onDetail(const rt::Json& reply);

    int32_t lastPage() const;
    int64_t openSlots() const;
    uint32_t playerLevel() const;

    std::shared_ptr<ResProxy> res_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<GameProxy> game_;
    bool own_ = true;
    rt::Json owner_; // the owner id the list requests carry
    int32_t current_ = 1;
    int32_t page_ = 0;
    bool shown_ = false;
    bool askedDetail_ = false;
    std::array<Tile, TILES> tiles_{};
    std::shared_ptr<rt::MovieClip> tip_;
};
