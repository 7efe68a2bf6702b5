#pragma once
// The display tree: objects with a transform, containers with named children,
// clips with frames and labels, shapes, buttons and bitmaps, and the one stage.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Event.h"

namespace rt {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Rect united(const Rect& o) const; // an empty rect adds nothing
    bool operator==(const Rect&) const = default;
};

class DisplayObjectContainer;
class Stage;
class MovieClip;

// What an object is, for the asset catalogue and the painter.
enum class Kind { Object, Container, Clip, Text, Button, Shape, Bitmap, Stage };

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    using Ptr = std::shared_ptr<DisplayObject>;

    DisplayObject();
    ~DisplayObject() override;

    virtual Kind kind() const { return Kind::Object; }

    // Instance name (found by the parent's getChildByName) and asset class name.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& className() const { return className_; }
    void setClassName(std::string c) { className_ = std::move(c); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void moveTo(double x, double y) {
        setX(x);
        setY(y);
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    double rotation() const { return rotation_; } // degrees, kept for tweens; not drawn
    void setRotation(double v) { rotation_ = v; }
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Size as drawn in the parent's space; setting it changes the scale (keeping
    // its sign), or the box of a text field. An object without extent ignores it.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // The box the object covers before its children and content: from the asset
    // catalogue, or set in code. Part of its bounds.
    const Rect& box() const { return box_; }
    virtual void setBox(Rect r);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    // Detaches from the parent, if any.
    void removeFromParent();

    // The mask: only the parts of this object inside the mask's area show and hit.
    // An object serving as a mask never takes the pointer itself.
    void setMask(Ptr mask);
    const Ptr& mask() const { return mask_; }
    bool isMask() const { return maskUses_ > 0; }

    // Own bounds in own coordinates: the box, the content, the children (hidden
    // ones too). Rotation is kept but not applied; negative scales mirror.
    virtual Rect localBounds() const;
    // Bounds in the coordinates of targetSpace (null: the stage's / global).
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Whether a point in own coordinates lies on own content (box, fills, pixels),
    // children excluded.
    virtual bool hitsOwnContent(Point local) const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // Whether a global point lies within the object's bounds (and its mask).
    bool hitTestPoint(double gx, double gy) const;
    // Whether this object's global bounds meet another's.
    bool hitTestObject(const DisplayObject& other) const;

    // Bubbles from this object up through its ancestors when the event bubbles.
    bool dispatch(Event& e) override;
    using EventDispatcher::dispatch;

    Ptr self() { return shared_from_this(); }
    template <class T> std::shared_ptr<T> as() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    // Marks the drawn picture stale (the painter redraws only when something changed).
    static uint64_t changeCount();
    static void markChanged();

    // Lets frame-tick registries see an object die without owning it.
    struct LifeToken {
        DisplayObject* object;
    };
    std::weak_ptr<LifeToken> lifeToken() const { return life_; }

    // The code domain current when the object was made (unloading a module
    // takes its objects off the stage).
    DomainId domain() const { return domain_; }

  protected:
    friend class DisplayObjectContainer;
    // Dispatches ADDED_TO_STAGE or REMOVED_FROM_STAGE; containers pass it down.
    virtual void stageChanged(Stage* before, Stage* after);
    void listenerAdded(const std::string& type) override;
    // Brings the object's known stage up to date, notifying when it changed.
    void notifyStage();

  private:
    std::shared_ptr<LifeToken> life_;
    DomainId domain_ = currentDomain();
    Stage* knownStage_ = nullptr;
    int maskUses_ = 0;
    bool enterFrameTracked_ = false;
    std::string name_;
    std::string className_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    bool cacheAsBitmap_ = false;
    Rect box_;
    DisplayObjectContainer* parent_ = nullptr;
    Ptr mask_;
};

class DisplayObjectContainer : public DisplayObject {
  public:
    Kind kind() const override { return Kind::Container; }
    ~DisplayObjectContainer() override;

    // Adds on top (a child that has a parent is moved here first).
    Ptr addChild(Ptr child);
    Ptr addChildAt(Ptr child, int index);
    Ptr removeChild(const DisplayObject* child); // null when not a child
    Ptr removeChild(const Ptr& child) { return removeChild(child.get()); }
    Ptr removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    Ptr getChildAt(int index) const;                     // null when out of range
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    // The first direct child with this instance name, or null.
    Ptr getChildByName(std::string_view name) const;
    // Typed lookup of a direct child by name; null when absent or of another type.
    template <class T = DisplayObject> std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // Whether obj is this container or lies anywhere below it.
    bool contains(const DisplayObject* obj) const;
    const std::vector<Ptr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect localBounds() const override;
    bool hitsOwnContent(Point local) const override;

  protected:
    void stageChanged(Stage* before, Stage* after) override;

  private:
    Ptr detach(size_t index);
    std::vector<Ptr> children_;
    bool mouseChildren_ = true;
};

// Filled rectangles drawn in code (tap-catching areas, backgrounds, masks).
struct Graphics {
    struct Fill {
        Rect rect;
        uint32_t color = 0;
        double alpha = 1;
    };
    void beginFill(uint32_t color, double alpha = 1) {
        color_ = color;
        alpha_ = alpha;
    }
    void drawRect(double x, double y, double w, double h) { fills.push_back({{x, y, w, h}, color_, alpha_}); }
    void endFill() {}
    void clear() { fills.clear(); }
    Rect bounds() const;
    std::vector<Fill> fills;

  private:
    uint32_t color_ = 0;
    double alpha_ = 1;
};

// A shape never takes the pointer itself: a tap on its fills goes to its parent.
class Shape : public DisplayObject {
  public:
    Kind kind() const override { return Kind::Shape; }
    Graphics graphics;
    Rect localBounds() const override;
    bool hitsOwnContent(Point local) const override;
};

class Sprite : public DisplayObjectContainer {
  public:
    Graphics graphics;
    Rect localBounds() const override;
    bool hitsOwnContent(Point local) const override;
};

// A clip with frames. Frames count from 1. Children may exist on some frames only;
// actions can be attached to frames; a playing clip advances on each frame tick
// (whether on the stage or not) and dispatches FRAME_LABEL and LAST_FRAME.
//
// Frame rules:
// - A new clip stands stopped on frame 1. gotoAndStop/gotoAndPlay(n) clamp n to
//   1..totalFrames; a missing label changes nothing (neither frame nor playing).
// - A clip enters a frame when a goto, nextFrame/prevFrame or a tick moves it to a
//   frame other than the current one. A goto to the current frame only sets the
//   playing state: it runs no action and dispatches nothing.
// - Entering a frame, in order: timeline children are added and removed, the
//   frame's action runs once, then FRAME_LABEL (a DataEvent carrying the label as
//   std::string) when the frame has a label, then LAST_FRAME on the last frame.
//   When the action moves the clip elsewhere, the events of the left frame are
//   skipped (the frame entered by the action dispatched its own).
// - addFrameScript on the current frame does not run the action; it runs the next
//   time the clip enters that frame. Actions run in the code domain current when
//   they were attached.
// - A tick moves a playing clip to the next frame, from the last back to 1; a clip
//   of one frame never enters a frame by ticking. nextFrame/prevFrame stop the clip
//   and stay put at the ends.
class MovieClip : public Sprite {
  public:
    struct Label {
        std::string name;
        int frame = 1;
    };

    MovieClip();
    ~MovieClip() override;
    Kind kind() const override { return Kind::Clip; }

    int totalFrames() const { return totalFrames_; }
    void setTotalFrames(int n);
    int currentFrame() const { return currentFrame_; }
    // The label of the current frame or of the nearest labelled frame before it.
    std::string currentLabel() const;
    // The label on exactly the current frame, or "".
    std::string currentFrameLabel() const;
    const std::vector<Label>& labels() const { return labels_; }
    void addLabel(std::string name, int frame);
    // Frame of a label, or nullopt.
    std::optional<int> frameOf(std::string_view label) const;

    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // A missing label leaves the frame as it is.
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(std::string_view label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();
    bool isPlaying() const { return playing_; }

    // An action run whenever the clip enters the frame (replaces an earlier one).
    void addFrameScript(int frame, std::function<void()> action);
    // A child present only on frames first..last (inclusive); it is added and
    // removed as the clip moves, keeping its place in the child order.
    void addTimelineChild(Ptr child, int first, int last);

    // One frame tick: a playing clip moves to its next frame (wrapping to 1).
    void advance();

  private:
    static void dropScripts(DomainId domain);
    void enterFrame(int frame);
    void syncTimelineChildren(int from, int to);
    // Brings depth_ up to date with the children, keeping absent timeline
    // children right above the sibling they were last above.
    void reconcileDepth();
    bool isTimelineChild(const DisplayObject* obj) const;

    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = false;
    std::vector<Label> labels_;
    struct Script {
        std::function<void()> action;
        DomainId domain = 0;
    };
    std::map<int, Script> scripts_;
    struct TimelineChild {
        Ptr child;
        int first, last;
    };
    std::vector<TimelineChild> timeline_;
    // Intended order of all children, absent timeline children included.
    std::vector<std::weak_ptr<DisplayObject>> depth_;
};

// A button: a container whose children are its art, with a label for the painter.
// Its art never takes the pointer: a tap anywhere on it targets the button.
class SimpleButton : public Sprite {
  public:
    SimpleButton();
    Kind kind() const override { return Kind::Button; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    const std::string& label() const { return label_; }
    void setLabel(std::string l) { label_ = std::move(l); }

  private:
    bool enabled_ = true;
    std::string label_;
};

// Pixels are not kept: a bitmap records what was drawn into it and its size.
class BitmapData {
  public:
    BitmapData(int width, int height) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    struct Draw {
        std::string className;
        Rect source; // in the drawn object's coordinates
        Point offset;
    };
    // Draws obj, its area at source, moved by offset.
    void draw(const DisplayObject& obj, Rect source, Point offset = {});
    void draw(const DisplayObject& obj);
    const std::vector<Draw>& draws() const { return draws_; }

  private:
    int width_, height_;
    std::vector<Draw> draws_;
};

class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr) : data_(std::move(data)) {}
    Kind kind() const override { return Kind::Bitmap; }
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) { data_ = std::move(d); }
    Rect localBounds() const override;

  private:
    std::shared_ptr<BitmapData> data_;
};

class TextField;

// The one stage of the runtime: the root of what is shown.
class Stage : public DisplayObjectContainer {
  public:
    static Stage& instance();
    static std::shared_ptr<Stage> shared();
    Kind kind() const override { return Kind::Stage; }

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    void setSize(double w, double h) {
        width_ = w;
        height_ = h;
        markChanged();
    }
    int frameRate() const { return 12; }

    // Keyboard focus: an input text field, or null. A press on an input field
    // focuses it with the caret at the press; a drag from there selects.
    TextField* focus() const;
    void setFocus(TextField* field);

    // The topmost object under a global point that takes the pointer, or null:
    // visible, mouse-enabled, within its mask, children before their parents.
    DisplayObject* objectUnderPoint(double gx, double gy) const;
    // A press and release at one point: mouseDown, mouseUp and click on the object
    // under it (bubbling); a press on an input field focuses it. Returns the target.
    DisplayObject* tap(double gx, double gy);

    // The pointer as a finger on a phone, for a press, drags and the release: each
    // goes as mouseDown, mouseMove or mouseUp (bubbling, with its stage position) to
    // the object under the point, or to the stage where nothing is; moves count only
    // while the finger is down. A release on the object that took the press is a tap
    // (click). A press on an input field focuses it.
    void press(double gx, double gy);
    void move(double gx, double gy);
    void release(double gx, double gy);
    // The finger leaves off the stage: the release goes to the stage, and is no tap.
    void releaseOutside();
    // Where the finger is (its last press or move), and whether it is down.
    Point pointer() const { return pointer_; }
    bool pointerDown() const { return pointerDown_; }

    // Removes every child and the focus (between tests and module loads).
    void reset();

  private:
    Stage();
    std::shared_ptr<DisplayObject> reached(double gx, double gy);
    void focusAt(TextField* field, double gx, double gy);

    double width_ = 320, height_ = 480;
    std::weak_ptr<DisplayObject> focus_;
    Point pointer_{0, 0};
    bool pointerDown_ = false;
    std::weak_ptr<DisplayObject> pressTarget_;
};

// Finds an object by a dotted path of instance names through direct named
// children ("a.b.c": child "a" of root, its child "b", then "c"). Null when a
// step fails, for the empty path and for an empty step ("a..b").
DisplayObject* findByPath(const DisplayObject& root, std::string_view path);
// The dotted path of obj below root, or "" when it is not below root, is root
// itself, or has an unnamed object on the way.
std::string pathOf(const DisplayObject& root, const DisplayObject& obj);

// Called by the loop on each frame tick: playing clips advance (in the order they
// were made), then ENTER_FRAME is dispatched to every live object that listens for
// it (in the order they first listened). Objects made during the tick wait for the
// next one; objects removed or destroyed during it are skipped safely.
void runFrameTick();

} // namespace rt
