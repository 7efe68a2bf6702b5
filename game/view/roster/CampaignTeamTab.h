#pragma once
// The roster's campaign-team tab: the team in its order, five rows at most, and
// the drag that reorders it. A press held for 200 ms lifts the row; the floating
// row follows the finger and the row under it lights up; letting go there swaps the
// two generals. A shorter press is a tap, which opens the row's menu.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "model/JiangLingProxy.h"
#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/Loop.h"

class CampaignTeamTab {
  public:
    static constexpr double HOLD_MS = 200;
    static constexpr double PITCH = 68;
    static constexpr double HALF = 34;
    static constexpr double TOP = 58;

    struct Hooks {
        // A tap on a row: highlight, select and open the row's menu.
        std::function<void(const std::shared_ptr<rt::MovieClip>& row)> tap;
        // Notifications to the guide.
        std::function<void(const std::string& name, std::any body)> notify;
    };

    CampaignTeamTab(std::shared_ptr<rt::DisplayObjectContainer> screen,
                    std::shared_ptr<JiangLingProxy> generals, Hooks hooks);

    // The list clip, made on first use.
    std::shared_ptr<rt::MovieClip> clip();
    // The covers of the places the level does not open yet, then the rows.
    void show(uint32_t level);
    void draw();
    // The general a row shows, or null.
    JiangLingProxy::General generalOf(const rt::DisplayObject* row) const;

    // A swap is waiting to be saved.
    bool pending = false;

  private:
    std::shared_ptr<rt::MovieClip> row(int i) const;
    void drawRow(rt::MovieClip& row, const Json& general);
    void press(const std::shared_ptr<rt::MovieClip>& row);
    void startDrag();
    void step();
    void release(const std::shared_ptr<rt::MovieClip>& at);
    void highlight(const std::shared_ptr<rt::MovieClip>& target);
    size_t teamSize() const;

    std::shared_ptr<rt::DisplayObjectContainer> screen_;
    std::shared_ptr<JiangLingProxy> generals_;
    Hooks hooks_;
    std::shared_ptr<rt::MovieClip> clip_;
    std::shared_ptr<rt::MovieClip> floating_;
    std::map<const rt::DisplayObject*, JiangLingProxy::General> bound_;
    rt::Listeners listeners_;

    // The press being tracked.
    bool pressed_ = false;
    std::shared_ptr<rt::MovieClip> source_;
    std::shared_ptr<rt::MovieClip> target_;
    double pressTime_ = 0;
    rt::TaskHandle hold_;
    rt::Listener stepping_;
};
