/*
 * Wraps the icon in a fresh sprite and positions that sprite by the align code. A new icon or a
 * new alignment places it again, while the width and height setters leave its position alone.
 */
#include "ui/wujiang/IconContainer.h"

#include <cmath>

#include "utils/CatalogueClip.h"

void IconContainer::setIcon(std::string_view name) {
    if (content_) content_->removeFromParent();
    content_.reset();
    name_ = std::string(name);
    if (name_.empty()) return;
    content_ = std::make_shared<rt::Sprite>();
    if (auto icon = catalogueClip(name_)) {
        icon->setName("icon");
        content_->addChild(icon);
    }
    addChild(content_);
    place();
}

void IconContainer::setAlign(int align) {
    align_ = align;
    place();
}

void IconContainer::place() {
    if (!content_) return;
    // Column is align % 3 and row align / 3, each times half the free space: at align 5 a 20 by 20
    // icon sits at x = 2 * 12 / 2 = 12, y = 1 * 12 / 2 = 6.
    content_->setX((align_ % 3) * (SIZE - content_->width()) / 2);
    content_->setY(std::floor(align_ / 3) * (SIZE - content_->height()) / 2);
}

void IconContainer::setIconWidth(double w) {
    if (!content_ || content_->width() == 0) return;
    content_->setWidth(w);
}

void IconContainer::setIconHeight(double h) {
    if (!content_ || content_->height() == 0) return;
    content_->setHeight(h);
}
