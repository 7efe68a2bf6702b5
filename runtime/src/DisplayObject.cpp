/*
 * Implements the base display object: its position and scale, coordinate mapping, bounds, masks,
 * event bubbling and stage notices. A transform is only a scale and a move, applied link by link
 * along the parent chain. Visible changes raise one process-wide counter, which changeCount
 * exposes. Containers set parent_ and then call notifyStage, which compares the stage now reached
 * with the one last reported.
 */
#include <algorithm>
#include <cmath>

#include "DisplayRegistry.h"
#include "rt/Display.h"

namespace rt {

namespace {

uint64_t& changes() {
    static uint64_t n = 0;
    return n;
}

// With x 10 and scaleX 2, local 5 becomes 20 in the parent; fromParent turns 20 back into 5.
Point toParent(const DisplayObject& o, Point p) {
    return {o.x() + o.scaleX() * p.x, o.y() + o.scaleY() * p.y};
}

// A scale of zero collapses the object; mapping back puts everything at its origin.
Point fromParent(const DisplayObject& o, Point p) {
    double lx = o.scaleX() == 0 ? 0 : (p.x - o.x()) / o.scaleX();
    double ly = o.scaleY() == 0 ? 0 : (p.y - o.y()) / o.scaleY();
    return {lx, ly};
}

// Accepts corners in either order, because a negative scale swaps them: x values 30 and 10 give x
// 10, width 20.
Rect spanOf(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace

// Empty rectangles are ignored rather than merged, so an object without content does not stretch
// the result towards its own position.
Rect Rect::united(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(x + width, o.x + o.width), b = std::max(y + height, o.y + o.height);
    return {l, t, r - l, b - t};
}

DisplayObject::DisplayObject() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}

// Clearing the token makes registry lookups fail from here on. The mask is still owned at this
// point, so its use count can be lowered.
DisplayObject::~DisplayObject() {
    life_->object = nullptr;
    if (mask_) mask_->maskUses_--;
}

uint64_t DisplayObject::changeCount() {
    return changes();
}
void DisplayObject::markChanged() {
    ++changes();
}

void DisplayObject::setX(double v) {
    if (x_ == v) return;
    x_ = v;
    markChanged();
}

void DisplayObject::setY(double v) {
    if (y_ == v) return;
    y_ = v;
    markChanged();
}

void DisplayObject::setScaleX(double v) {
    if (scaleX_ == v) return;
    scaleX_ = v;
    markChanged();
}

void DisplayObject::setScaleY(double v) {
    if (scaleY_ == v) return;
    scaleY_ = v;
    markChanged();
}

void DisplayObject::setAlpha(double v) {
    if (alpha_ == v) return;
    alpha_ = v;
    markChanged();
}

void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    markChanged();
}

void DisplayObject::setBox(Rect r) {
    box_ = r;
    markChanged();
}

double DisplayObject::width() const {
    return std::abs(scaleX_) * localBounds().width;
}
double DisplayObject::height() const {
    return std::abs(scaleY_) * localBounds().height;
}

// Text keeps its scale and resizes its box: at scale 2, a width of 100 gives a box 50 wide. Other
// kinds change scale and keep a flip: 40 wide at scale -1, a width of 100 gives -2.5. Setting
// width 0 loses the flip, since zero has no sign to read back.
void DisplayObject::setWidth(double w) {
    double sign = scaleX_ < 0 ? -1 : 1;
    if (kind() == Kind::Text) {
        double s = scaleX_ == 0 ? 1 : std::abs(scaleX_);
        setBox({box_.x, box_.y, w / s, box_.height});
        return;
    }
    double own = localBounds().width;
    // Content without width cannot be stretched to a size, and dividing by it would be
    // meaningless, so the scale stays.
    if (own <= 0) return;
    setScaleX(sign * w / own);
}

void DisplayObject::setHeight(double h) {
    double sign = scaleY_ < 0 ? -1 : 1;
    if (kind() == Kind::Text) {
        double s = scaleY_ == 0 ? 1 : std::abs(scaleY_);
        setBox({box_.x, box_.y, box_.width, h / s});
        return;
    }
    double own = localBounds().height;
    if (own <= 0) return;
    setScaleY(sign * h / own);
}

// Returns null unless the topmost ancestor is a Stage, so a detached tree has none; a Stage
// returns itself.
Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_)
        top = top->parent_;
    if (top->kind() != Kind::Stage) return nullptr;
    return static_cast<Stage*>(const_cast<DisplayObject*>(top));
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Each object counts how many others use it as a mask, so the old mask is released before the new
// one is counted. Null removes the mask, and an object cannot mask itself.
void DisplayObject::setMask(Ptr mask) {
    if (mask.get() == this) return;
    if (mask_) mask_->maskUses_--;
    mask_ = std::move(mask);
    if (mask_) mask_->maskUses_++;
    markChanged();
}

Rect DisplayObject::localBounds() const {
    return box_;
}

bool DisplayObject::hitsOwnContent(Point local) const {
    return localBounds().contains(local);
}

// A null targetSpace means global coordinates.
Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rect own = localBounds();
    // Mapping out and back would collapse the bounds if a scale on the way were zero.
    if (targetSpace == this) return own;
    auto map = [&](Point p) {
        Point g = localToGlobal(p);
        return targetSpace ? targetSpace->globalToLocal(g) : g;
    };
    if (own.empty()) {
        Point o = map({own.x, own.y});
        return {o.x, o.y, 0, 0};
    }
    // Two opposite corners are enough because no transform here rotates or skews.
    return spanOf(map({own.x, own.y}), map({own.x + own.width, own.y + own.height}));
}

Point DisplayObject::localToGlobal(Point p) const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        p = toParent(*o, p);
    return p;
}

Point DisplayObject::globalToLocal(Point p) const {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    // The chain was gathered from this object upwards, but undoing the transforms must begin with
    // the outermost one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = fromParent(**it, p);
    return p;
}

// Tests the bounding box, not the drawn shape; a mask must be hit as well, including any mask of
// its own.
bool DisplayObject::hitTestPoint(double gx, double gy) const {
    if (!getBounds(nullptr).contains({gx, gy})) return false;
    return !mask_ || mask_->hitTestPoint(gx, gy);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    Rect a = getBounds(nullptr), b = other.getBounds(nullptr);
    if (a.empty() || b.empty()) return false;
    // Strict comparisons mean that boxes which merely touch do not collide.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool DisplayObject::dispatch(Event& e) {
    e.setTarget(this);
    // The path is fixed before any listener runs and kept alive for the dispatch.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<DisplayObject*> path{this};
    if (auto self = weak_from_this().lock()) keep.push_back(std::move(self));
    if (e.bubbles()) {
        for (DisplayObject* o = parent_; o; o = o->parent_) {
            path.push_back(o);
            if (auto p = o->weak_from_this().lock()) keep.push_back(std::move(p));
        }
    }
    for (DisplayObject* o : path) {
        o->deliver(e);
        if (e.propagationStopped()) break;
    }
    return !e.defaultPrevented();
}

// Called by listen. The flag keeps the object from being registered twice, which would send it
// ENTER_FRAME twice a tick; runFrameTick checks hasListener, so staying registered after the
// listener goes is harmless.
void DisplayObject::listenerAdded(const std::string& type) {
    if (enterFrameTracked_ || type != ev::ENTER_FRAME) return;
    enterFrameTracked_ = true;
    detail::enterFrameObjects().add(life_);
}

void DisplayObject::stageChanged(Stage* /*before*/, Stage* after) {
    Event e(after ? ev::ADDED_TO_STAGE : ev::REMOVED_FROM_STAGE);
    dispatch(e);
}

void DisplayObject::notifyStage() {
    Stage* now = stage();
    if (now == knownStage_) return;
    Stage* before = knownStage_;
    // Stored before the notice goes out, so a listener that moves the object again triggers a
    // comparison with the new stage, not the old one.
    knownStage_ = now;
    stageChanged(before, now);
}

} // namespace rt
