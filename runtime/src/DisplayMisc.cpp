/*
 * Computes bounds and hit tests for the drawable display types, translates between objects and
 * dotted name paths, and runs the frame tick. The tick works from two registries that hold weak
 * life tokens, so an object can die at any moment without unregistering. Each pass walks a
 * snapshot and locks an object before running its code.
 */
#include <algorithm>

#include "DisplayRegistry.h"
#include "rt/Display.h"

namespace rt {

Rect Graphics::bounds() const {
    Rect r;
    for (auto& f : fills)
        r = r.united(f.rect);
    return r;
}

namespace {

// Tests each fill rather than their united bounds: with fills spanning x 0 to 10 and 90 to 100, a
// point at x 50 lies inside the bounds but hits nothing.
bool onFills(const Graphics& g, Point p) {
    return std::any_of(g.fills.begin(), g.fills.end(),
                       [p](const Graphics::Fill& f) { return f.rect.contains(p); });
}

} // namespace

Rect Shape::localBounds() const {
    return box().united(graphics.bounds());
}

bool Shape::hitsOwnContent(Point local) const {
    return box().contains(local) || onFills(graphics, local);
}

Rect Sprite::localBounds() const {
    return DisplayObjectContainer::localBounds().united(graphics.bounds());
}

// Children widen localBounds but do not count here; this covers only the sprite's own box and
// fills.
bool Sprite::hitsOwnContent(Point local) const {
    return box().contains(local) || onFills(graphics, local);
}

SimpleButton::SimpleButton() {
    setMouseChildren(false);
}

// Records the class name, source and offset of the draw and keeps no reference to obj.
void BitmapData::draw(const DisplayObject& obj, Rect source, Point offset) {
    draws_.push_back({obj.className(), source, offset});
    DisplayObject::markChanged();
}

void BitmapData::draw(const DisplayObject& obj) {
    draw(obj, obj.localBounds());
}

Rect Bitmap::localBounds() const {
    Rect r = box();
    if (data_) r = r.united({0, 0, double(data_->width()), double(data_->height())});
    return r;
}

// Follows "a.b" from root to its child a, then to b; root's own name is not part of the path. An
// empty step, as in "a..b" or "a.", gives null. The first child with a matching name is taken with
// no backtracking.
DisplayObject* findByPath(const DisplayObject& root, std::string_view path) {
    if (path.empty()) return nullptr;
    const DisplayObject* at = &root;
    while (true) {
        size_t dot = path.find('.');
        std::string_view step = path.substr(0, dot);
        auto* container = dynamic_cast<const DisplayObjectContainer*>(at);
        if (step.empty() || !container) return nullptr;
        // Children are scanned in place: no owner is taken for a lookup.
        const DisplayObject* next = nullptr;
        for (auto& c : container->children()) {
            if (c->name() != step) continue;
            next = c.get();
            break;
        }
        if (!next) return nullptr;
        at = next;
        if (dot == std::string_view::npos) return const_cast<DisplayObject*>(at);
        path.remove_prefix(dot + 1);
    }
}

// Gives an empty string when obj is root itself, is not below root, or has an unnamed object on
// the way. The result leads findByPath back to obj only if no earlier sibling shares a name along
// it.
std::string pathOf(const DisplayObject& root, const DisplayObject& obj) {
    std::vector<const std::string*> names;
    const DisplayObject* o = &obj;
    for (; o && o != &root; o = o->parent()) {
        if (o->name().empty()) return {};
        names.push_back(&o->name());
    }
    if (!o || names.empty()) return {};
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '.';
        path += **it;
    }
    return path;
}

namespace detail {

void ObjectRegistry::add(std::weak_ptr<DisplayObject::LifeToken> token) {
    items_.push_back(std::move(token));
}

// Returns a copy so that objects registered during a tick cannot invalidate the caller's
// iteration.
std::vector<std::weak_ptr<DisplayObject::LifeToken>> ObjectRegistry::snapshot() {
    std::erase_if(items_, [](const auto& w) { return w.expired(); });
    return items_;
}

// Never destroyed: objects may die during static destruction.
ObjectRegistry& clips() {
    static auto* r = new ObjectRegistry;
    return *r;
}

ObjectRegistry& enterFrameObjects() {
    static auto* r = new ObjectRegistry;
    return *r;
}

DisplayObject* alive(const std::weak_ptr<DisplayObject::LifeToken>& token) {
    auto t = token.lock();
    return t ? t->object : nullptr;
}

} // namespace detail

// Clips advance before ENTER_FRAME is sent. The second snapshot is taken after the clips have run,
// so an object that starts listening during the first loop is still heard in this tick, while a
// clip made then waits for the next.
void runFrameTick() {
    for (auto& token : detail::clips().snapshot()) {
        auto* clip = static_cast<MovieClip*>(detail::alive(token));
        if (!clip || !clip->isPlaying()) continue;
        // Holds a shared owner, where there is one, in case the clip's own code drops the last
        // other reference.
        auto keep = clip->weak_from_this().lock();
        clip->advance();
    }
    for (auto& token : detail::enterFrameObjects().snapshot()) {
        auto* obj = detail::alive(token);
        if (!obj || !obj->hasListener(ev::ENTER_FRAME)) continue;
        auto keep = obj->weak_from_this().lock();
        Event e(ev::ENTER_FRAME);
        obj->dispatch(e);
    }
}

} // namespace rt
