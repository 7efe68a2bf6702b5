/*
 * Drives a card clip by switching the visibility of its named children: a status becomes a set of
 * visible faces, and `show` applies them one by one, skipping a part the art lacks. An icon comes
 * from the catalogue and goes through putCardIcon into the `_container` inside `_icon`. Text and
 * icon name are stored before any drawing, so the getters answer even when there is nothing to
 * draw on.
 */
#include "ui/roll/SBoxItem.h"

#include <algorithm>

#include "rt/TextField.h"
#include "rt/Value.h"
#include "utils/CatalogueClip.h"

namespace {

struct Faces {
    bool on, over, off, cancel, content;
};

Faces facesOf(int state) {
    switch (state) {
    case SBoxItem::STATUS_ON:
        return {true, false, false, false, true};
    case SBoxItem::STATUS_CANCEL:
        return {true, false, false, true, true};
    case SBoxItem::STATUS_ON_OVER:
        return {false, true, false, false, true};
    default:
        // Any other state also counts as face down, with icon and text hidden.
        return {false, false, true, false, false};
    }
}

} // namespace

void putCardIcon(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::DisplayObject>& icon) {
    while (holder.numChildren() > 1)
        holder.removeChildAt(holder.numChildren() - 1);
    if (!icon) return;
    // Measured once the old icons are gone, so that they can't widen the area the new one is
    // fitted to.
    const rt::Rect area = holder.localBounds();
    const rt::Rect b = icon->localBounds();
    double scale = 1;
    // An empty side keeps scale 1 and avoids dividing by 0. A 100 by 50 icon in a 50 by 50 area
    // gets min(1, 0.5, 1) = 0.5.
    if (b.width > 0 && b.height > 0 && area.width > 0 && area.height > 0)
        scale = std::min({1.0, area.width / b.width, area.height / b.height});
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    // Subtracting b.x * scale cancels the icon's own offset from its origin.
    icon->moveTo(area.x + (area.width - b.width * scale) / 2 - b.x * scale,
                 area.y + (area.height - b.height * scale) / 2 - b.y * scale);
    holder.addChild(icon);
}

void SBoxItem::show(std::string_view child, bool shown) const {
    if (auto part = getChildByName(child)) part->setVisible(shown);
}

void SBoxItem::setStatus(int state) {
    status_ = state;
    const Faces f = facesOf(state);
    show("_on", f.on);
    show("_over", f.over);
    show("_off", f.off);
    show("_cancel", f.cancel);
    show("_icon", f.content);
    show("_txt", f.content);
}

void SBoxItem::setText(const std::string& text) {
    itemName_ = text;
    // By now itemName() is already empty, though the field keeps its old text.
    if (text.empty()) return;
    if (auto field = child<rt::TextField>("_txt")) field->setText(text);
}

void SBoxItem::setIcon(const std::string& className, int quality) {
    iconName_ = className;
    iconLevel_ = quality;
    if (className.empty()) return;
    auto area = child<rt::DisplayObjectContainer>("_icon");
    if (!area) return;
    if (auto holder = area->child<rt::DisplayObjectContainer>("_container"))
        putCardIcon(*holder, catalogueClip(className));
    if (auto bg = area->child<rt::MovieClip>("_bg")) bg->gotoAndStop(rt::addSat(quality, 1));
}
