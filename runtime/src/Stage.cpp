/*
 * Finds which object lies under a point, turns pointer input into mouse events for it, and keeps
 * the text focus. The hit test walks children from front to back. press(), move() and release()
 * share the pointer state, and a click follows only when the release lands on the pressed object.
 * Listeners may remove objects or move the focus, so shared pointers are held across dispatches
 * and the stage and focus are checked again after them.
 */
#include "rt/Display.h"
#include "rt/TextField.h"

namespace rt {

namespace {

// What takes the pointer at a point below obj. `hit` tells whether anything
// visible lies there at all, so that a tap on a shape goes to its container.
struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;
};

bool takesNoPointer(const DisplayObject& o) {
    return o.kind() == Kind::Shape || o.kind() == Kind::Bitmap;
}

// Answers for obj and all below it: a target to take the pointer, a bare hit that blocks what lies
// behind, or neither. A hidden object, one serving as a mask, or a point outside its mask rules
// out the whole subtree.
Hit hitBelow(DisplayObject& obj, Point global) {
    if (!obj.visible() || obj.isMask()) return {};
    if (obj.mask() && !obj.mask()->hitTestPoint(global.x, global.y)) return {};
    bool own = false;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj)) {
        // Later children are drawn over earlier ones, so the walk runs backwards and stops at the
        // front-most hit.
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Hit h = hitBelow(**it, global);
            // When the container keeps the mouse from its children, a child's target is not
            // returned but counts as the container's own content.
            if (h.target && c->mouseChildren()) return h;
            if (h.hit || h.target) {
                own = true;
                break;
            }
        }
    }
    own = own || obj.hitsOwnContent(obj.globalToLocal(global));
    // A shape or bitmap reports the hit without a target, which its container then takes as its
    // own.
    if (takesNoPointer(obj)) return {own, nullptr};
    if (own && obj.mouseEnabled()) return {true, &obj};
    // An object with the mouse off reports no hit at all, so the search goes on to what lies
    // behind it.
    return {};
}

} // namespace

Stage::Stage() {}

Stage& Stage::instance() {
    return *shared();
}

std::shared_ptr<Stage> Stage::shared() {
    // Never destroyed: the launcher and every module load share it to the end.
    static auto* stage = new std::shared_ptr<Stage>(new Stage());
    return *stage;
}

TextField* Stage::focus() const {
    auto f = focus_.lock();
    // A field taken off this stage no longer counts as focused, even while something else keeps it
    // alive.
    if (!f || f->stage() != this) return nullptr;
    return static_cast<TextField*>(f.get());
}

void Stage::setFocus(TextField* field) {
    TextField* old = focus();
    if (old == field) return;
    std::shared_ptr<DisplayObject> next;
    if (field) next = static_cast<DisplayObject*>(field)->weak_from_this().lock();
    // The new focus is in place before any listener runs, so a FOCUS_OUT listener already sees it.
    focus_ = next;
    if (field) field->restartBlink();
    if (old) {
        auto keep = static_cast<DisplayObject*>(old)->weak_from_this().lock();
        old->setComposition(""); // what was composed there is left behind
        Event out(ev::FOCUS_OUT, true);
        static_cast<DisplayObject*>(old)->dispatch(out);
    }
    // A FOCUS_OUT listener may have moved the focus elsewhere; then this field gets no FOCUS_IN.
    if (next && focus_.lock() == next) {
        Event in(ev::FOCUS_IN, true);
        next->dispatch(in);
    }
}

DisplayObject* Stage::objectUnderPoint(double gx, double gy) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitBelow(**it, {gx, gy});
        if (h.target) return h.target;
        // Something visible that takes no pointer still covers what is behind it, so the search
        // ends.
        if (h.hit) return nullptr;
    }
    return nullptr;
}

DisplayObject* Stage::tap(double gx, double gy) {
    DisplayObject* target = objectUnderPoint(gx, gy);
    if (!target) return nullptr;
    auto keep = target->weak_from_this().lock();
    MouseEvent down(ev::MOUSE_DOWN, gx, gy);
    target->dispatch(down);
    if (target->kind() == Kind::Text && static_cast<TextField*>(target)->isInput() && target->stage() == this)
        focusAt(static_cast<TextField*>(target), gx, gy);
    // A listener that takes the target off the stage ends the tap: no further event reaches it.
    if (target->stage() != this) return target;
    MouseEvent up(ev::MOUSE_UP, gx, gy);
    target->dispatch(up);
    if (target->stage() != this) return target;
    MouseEvent click(ev::CLICK, gx, gy);
    target->dispatch(click);
    return target;
}

std::shared_ptr<DisplayObject> Stage::reached(double gx, double gy) {
    DisplayObject* o = objectUnderPoint(gx, gy);
    // Where nothing takes the point, the stage itself gets the event.
    if (!o) return shared();
    return o->weak_from_this().lock();
}

void Stage::press(double gx, double gy) {
    auto target = reached(gx, gy);
    // The press is recorded before listeners run, so a reset() or releaseOutside() called from one
    // is not overwritten afterwards.
    pointer_ = {gx, gy};
    pointerDown_ = true;
    pressTarget_ = target;
    MouseEvent down(ev::MOUSE_DOWN, gx, gy);
    target->dispatch(down);
    if (target->kind() != Kind::Text || target->stage() != this) return;
    auto* field = static_cast<TextField*>(target.get());
    if (field->isInput()) focusAt(field, gx, gy);
}

void Stage::focusAt(TextField* field, double gx, double gy) {
    setFocus(field);
    // A focus listener may have passed the focus on; the caret is placed only if this field kept
    // it.
    if (focus() != field) return;
    const Point p = field->globalToLocal({gx, gy});
    field->placeCaretAt(p.x, p.y);
}

void Stage::move(double gx, double gy) {
    if (!pointerDown_) return;
    pointer_ = {gx, gy};
    // A drag from a press in the focused field selects.
    if (TextField* f = focus(); f && pressTarget_.lock().get() == f) {
        const Point p = f->globalToLocal({gx, gy});
        // Extending leaves the anchor where the press put it and moves only the caret.
        f->placeCaretAt(p.x, p.y, true);
    }
    MouseEvent moved(ev::MOUSE_MOVE, gx, gy);
    reached(gx, gy)->dispatch(moved);
}

void Stage::release(double gx, double gy) {
    if (!pointerDown_) return;
    pointerDown_ = false;
    pointer_ = {gx, gy};
    auto target = reached(gx, gy);
    MouseEvent up(ev::MOUSE_UP, gx, gy);
    target->dispatch(up);
    // No click after a drag to another object, nor when the MOUSE_UP listener removed the target.
    if (target != pressTarget_.lock() || target->stage() != this) return;
    MouseEvent click(ev::CLICK, gx, gy);
    target->dispatch(click);
}

void Stage::releaseOutside() {
    if (!pointerDown_) return;
    pointerDown_ = false;
    // No position is known outside, so the last one inside is used; the stage hears the release
    // and no click follows.
    MouseEvent up(ev::MOUSE_UP, pointer_.x, pointer_.y);
    shared()->dispatch(up);
}

void Stage::reset() {
    // Focus and press are dropped silently: no FOCUS_OUT or MOUSE_UP is sent.
    focus_.reset();
    pointerDown_ = false;
    pressTarget_.reset();
    removeChildren();
}

} // namespace rt
