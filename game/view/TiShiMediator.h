#pragma once
// The guide's tip runner: plays a guide script one cell at a time on whatever
// screen is up. For the current cell it finds the control that the cell's display
// path names, points the hand at it, shows the adviser's bubble, masks the screen
// so that only the target takes a tap, or plays a story scene; it moves on when the
// player presses the target, taps the bubble or the scene ends, and tells the
// guide's model when the script is over.
//
// The screens only report presses (ON_PRESS with the control, before they act) and
// redraws (RENDER_OK), and keep the instance names the paths use. The runner takes
// the taps of at most one clip (the screen or pop-up under its mask) and gives them
// back whenever its overlays come down.
#include <memory>
#include <string>
#include <vector>

#include "model/StatusProxy.h"
#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/Event.h"

namespace rt {
class Tween;
}
class GameProxy;

class TiShiMediator : public mvc::Mediator {
  public:
    static inline const std::string NAME = "TiShiMediator";

    // Where the hand waits while a bubble is up, and its place when mirrored.
    static constexpr rt::Point talkPoint{228, 440};
    static constexpr double kMirrorAbove = 246; // target x above this mirrors the hand
    static constexpr double kMirrorShift = 90;
    static constexpr double kHitRadius = 40;  // a mask tap reaches the target below this
    static constexpr double kHandSpeed = 400; // px per second
    static constexpr int kBagCellsPerPage = 20;

    // Instance names of the overlays, as they lie in a layer.
    static inline const std::string HAND = "TishiTalkPoint";
    static inline const std::string BUBBLE = "TishiTalkMc";
    static inline const std::string MASK = "TishiMasker";

    TiShiMediator();
    ~TiShiMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;
    void onRegister() override;
    void onRemove() override;

    // The object a display path names, one direct child at a time from the game
    // root (the topmost of two of one name); records the layer and the clip the
    // path names, whatever the result. An empty path gives null and records nothing.
    std::shared_ptr<rt::DisplayObject> getMcByFullName(const std::string& path);

    // ---- state, as the guide stands ----
    const GuideScript& script() const { return tishiData; }
    // The current cell, or null while no cell is current.
    const Json* currentCell() const;
    size_t step() const { return curMt; }
    size_t cell() const { return curPt; }
    bool shown() const { return done; }
    bool passThrough() const { return canClick; }
    rt::DisplayObjectContainer* lastLayer() const { return lparent.lock().get(); }
    rt::DisplayObject* lastClip() const { return curMc.lock().get(); }
    // The target point in the guide layer's coordinates.
    rt::Point targetPoint() const { return _targetPoint; }
    bool mirrored() const;
    bool travelling() const;
    const std::shared_ptr<rt::MovieClip>& hand() const { return point_; }
    const std::shared_ptr<rt::MovieClip>& bubble() const { return talk_; }
    const std::shared_ptr<rt::MovieClip>& mask() const { return masker_; }

  private:
    Json* cellAt(size_t step, size_t cell) const;
    Json* curCell() const { return cellAt(curMt, curPt); }

    void startTishi(const mvc::Notification& n);
    void showTishi();
    void showCell();
    void showBtnPoint();
    void onlyShowTalk(bool withHand);
    void gotoPoint();
    void arrive();
    void showMask();
    void raiseMask();
    void onMaskerClick(const rt::MouseEvent& e);
    std::shared_ptr<rt::DisplayObject> reachedBelowMask(const std::shared_ptr<rt::DisplayObject>& target,
                                                        rt::Point stagePoint) const;
    void next(const std::shared_ptr<rt::DisplayObject>& pressed);
    void advance();
    bool firstCellFrom(size_t step, size_t cell);
    bool testNext();
    void finishTishi();
    void removeOnlyTalk();
    void sceneClosed();
    void cleanTishi();
    void targetLeft();
    // The finder a dynamic cell names; "" when it finds nothing.
    std::string runFinder(const Json& cell);
    std::string getItemIcon(const std::string& name);

    // The layer the overlays go into: the last lookup's, else the screens layer.
    std::shared_ptr<rt::DisplayObjectContainer> overlayLayer() const;
    void putOnTop(const std::shared_ptr<rt::MovieClip>& overlay);
    // A point of the guide layer in the overlay layer's coordinates.
    rt::Point inOverlayLayer(rt::Point p) const;
    void placeHand(rt::Point at, bool playing);
    // The taps of the last lookup's clip, taken while the mask passes them on.
    void takeTaps();
    void giveTapsBack();

    std::shared_ptr<GameProxy> gameProxy;
    std::shared_ptr<StatusProxy> statusProxy;

    GuideScript tishiData;
    size_t curMt = 0, curPt = 0;
    bool done = false;
    bool canClick = false;
    std::weak_ptr<rt::DisplayObject> curTarget;
    rt::Listener targetGone_;
    rt::Rect _rect;
    rt::Point _targetPoint;
    std::weak_ptr<rt::DisplayObjectContainer> lparent;
    std::weak_ptr<rt::DisplayObject> curMc;

    std::shared_ptr<rt::MovieClip> point_;  // the hand, with mc_hand and mc_circle
    std::shared_ptr<rt::MovieClip> talk_;   // the bubble, with txt_talk
    std::shared_ptr<rt::MovieClip> masker_; // the mask
    rt::Listeners bubbleTap_, maskTap_;
    std::shared_ptr<rt::Tween> travel_;

    // The clip whose taps are taken, and what it took before.
    std::weak_ptr<rt::DisplayObject> takenFrom_;
    bool takenMouseEnabled_ = true;
    bool takenMouseChildren_ = true;
};
