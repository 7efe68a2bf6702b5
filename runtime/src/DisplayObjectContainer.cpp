/*
 * Keeps the ordered child list of a container and the parent links that go with it. Children are
 * held by shared pointer and point back with a raw parent_, so the list and that pointer must
 * change together. Adding and removing send events whose listeners may rearrange the tree, which
 * is why the code looks again at parent or index after each dispatch. Stage notices run down the
 * tree from parent to child.
 */
#include <algorithm>
#include <cmath>

#include "rt/Display.h"

namespace rt {

namespace {

// A child's bounds in its parent's space: its own bounds scaled, then moved.
Rect inParent(const DisplayObject& c) {
    Rect r = c.localBounds();
    if (r.empty()) return r;
    double x1 = c.x() + c.scaleX() * r.x, x2 = c.x() + c.scaleX() * (r.x + r.width);
    double y1 = c.y() + c.scaleY() * r.y, y2 = c.y() + c.scaleY() * (r.y + r.height);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

} // namespace

// Children may outlive the container through other owners, so their raw parent pointers are
// cleared; no events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_)
        c->parent_ = nullptr;
}

DisplayObject::Ptr DisplayObjectContainer::addChild(Ptr child) {
    return addChildAt(std::move(child), numChildren());
}

// Out-of-range indexes are clamped. Returns null when the child is refused, otherwise the child,
// even if an ADDED listener has already removed it.
DisplayObject::Ptr DisplayObjectContainer::addChildAt(Ptr child, int index) {
    if (!child || child.get() == this) return nullptr;
    // A container cannot go below itself.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this))
        return nullptr;
    // Reordering within the same parent sends no events. The index applies after the child is
    // taken out: moving A to 2 in A, B, C gives B, C, A.
    if (child->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, child);
        markChanged();
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // A removal listener may have placed it elsewhere again.
    if (child->parent_) return nullptr;
    // Clamped only now, since removal listeners may have changed the number of children.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    markChanged();
    Event added(ev::ADDED, true);
    child->dispatch(added);
    // If an ADDED listener moved the child, that later move has already handled its stage notice.
    if (child->parent_ == this) child->notifyStage();
    return child;
}

// Needs a valid index. The parent link is cleared before notifyStage, which would otherwise still
// find the old stage.
DisplayObject::Ptr DisplayObjectContainer::detach(size_t index) {
    Ptr child = children_[index];
    children_.erase(children_.begin() + static_cast<long>(index));
    child->parent_ = nullptr;
    markChanged();
    child->notifyStage();
    return child;
}

DisplayObject::Ptr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    Ptr keep = children_[static_cast<size_t>(index)];
    // Sent while the child is still attached, so that REMOVED bubbles through this container and
    // its ancestors.
    Event removed(ev::REMOVED, true);
    keep->dispatch(removed);
    // The listener may have moved it already.
    index = getChildIndex(child);
    if (index < 0) return keep;
    return detach(static_cast<size_t>(index));
}

DisplayObject::Ptr DisplayObjectContainer::removeChildAt(int index) {
    auto c = getChildAt(index);
    if (!c) return nullptr;
    return removeChild(c.get());
}

// Works from a copy because removal listeners can alter the list; children they add meanwhile
// stay.
void DisplayObjectContainer::removeChildren() {
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) removeChild(c.get());
}

DisplayObject::Ptr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    // The parent check rejects strangers without a scan, and the other methods rely on -1 for
    // them.
    if (!child || child->parent_ != this) return -1;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    Ptr c = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(c));
    // Compared after clamping: asking for index 9 when the child is already last changes nothing.
    if (from != index) markChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i < 0 || j < 0 || i == j) return;
    std::swap(children_[static_cast<size_t>(i)], children_[static_cast<size_t>(j)]);
    markChanged();
}

DisplayObject::Ptr DisplayObjectContainer::getChildByName(std::string_view name) const {
    // Unnamed children have empty names, so an empty search must not match them.
    if (name.empty()) return nullptr;
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

// An object contains itself, and addChildAt uses this test to refuse cycles.
bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r = box();
    for (auto& c : children_)
        r = r.united(inParent(*c));
    return r;
}

bool DisplayObjectContainer::hitsOwnContent(Point local) const {
    return box().contains(local);
}

// The container hears first, then its children. Those a listener took away are skipped, and
// notifyStage ignores any already told.
void DisplayObjectContainer::stageChanged(Stage* before, Stage* after) {
    // Taken first: children added by a listener below were told on their own.
    auto snapshot = children_;
    DisplayObject::stageChanged(before, after);
    for (auto& c : snapshot)
        if (c->parent_ == this) c->notifyStage();
}

} // namespace rt
